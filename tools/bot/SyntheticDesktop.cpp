/*
 * Fills the caller's string with a picture computed from m_frame, which advances only when a
 * capture succeeds.
 */
#include "SyntheticDesktop.h"

bool SyntheticDesktop::capture(std::string& data, int32_t& width, int32_t& height) {
    if (m_width <= 0 || m_height <= 0) return false;
    data.assign(size_t(m_width) * size_t(m_height) * 3, '\0');
    // 10 pixels a capture: at width 320, m_frame 32 starts again at 0. Near the right edge the
    // block is cut off, not wrapped.
    const int32_t blockX = int32_t((m_frame * 10) % uint64_t(m_width));
    for (int32_t row = 0; row < m_height; ++row) {
        for (int32_t x = 0; x < m_width; ++x) {
            char* p = &data[(size_t(row) * size_t(m_width) + size_t(x)) * 3];
            const bool block = x >= blockX && x < blockX + 40 && row >= m_height / 3 && row < 2 * m_height / 3;
            p[0] = char(block ? 255 : (x * 255) / m_width);
            p[1] = char(block ? 255 : (row * 255) / m_height);
            p[2] = char(block ? 255 : 64);
        }
    }
    ++m_frame;
    width = m_width;
    height = m_height;
    return true;
}
