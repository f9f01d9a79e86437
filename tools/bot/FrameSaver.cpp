/*
 * Turns raw pictures into top-down R, G, B bytes and writes them as PPM. Each save method first
 * checks the buffer against the claimed size, since the conversions index it without checks of
 * their own, then converts and ends in write(). Numbered pictures pass through keepNumbered(),
 * which also deletes an older one. Only saveCamera() changes a member, m_firstSaved.
 */
#include "FrameSaver.h"

#include "SyntheticCamera.h"

#include <cstdio>

namespace {

constexpr int32_t kMaxSide = 8192;

// The side limit keeps the product small: 8192 x 8192 x 4 is 268435456, far inside int64_t.
bool sizeFits(int32_t width, int32_t height, int64_t bytesPerPixel, int64_t length) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           int64_t(width) * height * bytesPerPixel <= length;
}

uint8_t clamp255(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

std::vector<uint8_t> FrameSaver::rgbOfYuyv(const uint8_t* yuyv, int32_t width, int32_t height) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* line = yuyv + size_t(row) * size_t(width) * 2;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* pair = line + size_t(x / 2) * 4;
            const int c = 298 * (line[size_t(x) * 2] - 16);
            const int u = pair[1] - 128;
            // With an odd width the last pixel has no V: at width 5, x = 4 starts its pair at byte
            // 8 of a 10-byte row, so pair[3] would be byte 11. Zero leaves V neutral.
            const int v = x / 2 * 2 + 1 < width ? pair[3] - 128 : 0;
            uint8_t* out = rgb.data() + (size_t(row) * size_t(width) + size_t(x)) * 3;
            // Fixed point with 8 fraction bits, 128 added to round: Y 235 without colour gives c =
            // 65262, and 65390 >> 8 = 255. Strong colours overshoot, hence the clamp: (81, 90,
            // 240) yields -1 for blue.
            out[0] = clamp255((c + 409 * v + 128) >> 8);
            out[1] = clamp255((c - 100 * u - 208 * v + 128) >> 8);
            out[2] = clamp255((c + 516 * u + 128) >> 8);
        }
    }
    return rgb;
}

void FrameSaver::saveCamera(int64_t userId, int32_t width, int32_t height, uint32_t format, const uint8_t* data,
                            int64_t length) {
    if (!data) return;
    const std::string name = "camera-" + std::to_string(userId) + ".ppm";
    if (format == 22 && sizeFits(width, height, 2, length)) {
        const std::vector<uint8_t> rgb = rgbOfYuyv(data, width, height);
        write(name, width, height, rgb);
        if (const int64_t n = SyntheticCamera::frameNumber(data, width, height); n >= 0) {
            const std::string prefix = "camera-" + std::to_string(userId) + "-";
            // The entry holds write()'s result, so after a failed write the participant's next
            // numbered frame is tried as the first.
            if (!m_firstSaved[userId]) m_firstSaved[userId] = write(prefix + "first-" + std::to_string(n) + ".ppm", width, height, rgb);
            keepNumbered(prefix, uint64_t(n), width, height, rgb);
        }
    } else if (format == 2 && sizeFits(width, height, 4, length)) {
        std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
            rgb[i * 3] = data[i * 4 + 2];
            rgb[i * 3 + 1] = data[i * 4 + 1];
            rgb[i * 3 + 2] = data[i * 4];
        }
        write(name, width, height, rgb);
    }
}

void FrameSaver::saveDesktop(const uint8_t* data, int64_t length, int32_t width, int32_t height) {
    if (data && sizeFits(width, height, 2, length)) write("desktop.ppm", width, height, rgbOfYuyv(data, width, height));
}

void FrameSaver::keepNumbered(const std::string& prefix, uint64_t n, int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
    write(prefix + std::to_string(n) + ".ppm", width, height, rgb);
    // Counts back by number: n = 30 deletes 6 and leaves 7 to 30 of an unbroken run. The test
    // keeps the unsigned subtraction from wrapping.
    if (n >= kNumbered) std::remove((m_folder + "/" + prefix + std::to_string(n - kNumbered) + ".ppm").c_str());
}

void FrameSaver::saveSentCamera(uint64_t n, int32_t width, int32_t height, const std::vector<uint8_t>& yuyv) {
    if (!sizeFits(width, height, 2, int64_t(yuyv.size()))) return;
    // The same 16 bits the picture itself carries: frame 65537 becomes sent-1.ppm.
    keepNumbered("sent-", n & 0xffff, width, height, rgbOfYuyv(yuyv.data(), width, height));
}

void FrameSaver::saveSentDesktop(const std::string& bgr, int32_t width, int32_t height) {
    if (!sizeFits(width, height, 3, int64_t(bgr.size()))) return;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t x = 0; x < width; ++x) {
            // Source row 0 is the bottom one: at height 240, output row 0 reads row 239.
            const auto* p = reinterpret_cast<const uint8_t*>(bgr.data()) + (size_t(height - 1 - row) * size_t(width) + size_t(x)) * 3;
            uint8_t* q = rgb.data() + (size_t(row) * size_t(width) + size_t(x)) * 3;
            q[0] = p[2], q[1] = p[1], q[2] = p[0];
        }
    write("sent-desktop.ppm", width, height, rgb);
}

bool FrameSaver::write(const std::string& name, int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
    const std::string path = m_folder + "/" + name;
    const std::string partial = path + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    // fclose() comes first in the test so that the file is closed even after a short fwrite(); it
    // can also report buffered bytes that failed to reach the disk.
    if (std::fclose(file) != 0 || !written) {
        std::remove(partial.c_str());
        return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}
