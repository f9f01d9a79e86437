/*
 * Hands pictures from the offering thread to the encoding thread through a single slot. offer()
 * fills m_waiting under m_mutex and wakes run(), which takes the picture out, then converts and
 * sends it with the mutex released. m_hasWaiting and m_busy together tell drain() when nothing is
 * left.
 */
#include "ShareEncoder.h"

#include "engine/protocol/VideoPacket.h"

#include <libyuv/convert.h>

namespace nk::engine::video {

ShareEncoder::ShareEncoder(uint16_t channel, VideoSender::Send send, VideoSender::Backlog backlog)
    : m_sender(StreamKind::Screen, channel, std::move(send), std::move(backlog)) {
    // Started in the body because run() uses members that are constructed after the base class.
    startThread("share encoding");
}

ShareEncoder::~ShareEncoder() { stopThread(); }

bool ShareEncoder::offer(std::string bgr, int width, int height, int fps) {
    const int even = width & ~1;
    // The byte count uses the full width, since rows keep their odd column: a width of 1367 is
    // coded as 1366 but still has 4101 bytes per row.
    if (even < 2 || height <= 0 || uint32_t(even) > nk::proto::VideoPacket::kMaxSide ||
        uint32_t(height) > nk::proto::VideoPacket::kMaxSide || uint64_t(width) * uint64_t(height) * 3 > bgr.size())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting = std::move(bgr);
        m_width = width;
        m_height = height;
        m_fps = fps;
        m_hasWaiting = true;
    }
    m_wake.notify_one();
    return true;
}

void ShareEncoder::drain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_hasWaiting && !m_busy; });
}

void ShareEncoder::run() {
    std::string picture;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_hasWaiting; });
        // A picture still waiting at this point is not coded.
        if (m_stopping) return;
        picture.swap(m_waiting);
        const int width = m_width, height = m_height, fps = m_fps;
        m_hasWaiting = false;
        m_busy = true;
        lock.unlock();
        const int even = width & ~1;
        // A view without planes means there is nothing to convert into, and the picture is
        // skipped.
        const I420View in = m_sender.prepare(even, height, fps);
        // Bottom row first: a negative height turns the picture upright.
        if (in.y && libyuv::RGB24ToI420(reinterpret_cast<const uint8_t*>(picture.data()), width * 3, in.y, in.strideY, in.u,
                                        in.strideU, in.v, in.strideV, even, -height) == 0)
            m_sender.send();
        lock.lock();
        m_busy = false;
        if (!m_hasWaiting) m_idle.notify_all();
    }
}

}  // namespace nk::engine::video
