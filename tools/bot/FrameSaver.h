#pragma once
// Writes the last received camera frame of each participant and the last
// received shared-desktop frame as binary PPM files (P6) into one folder:
// camera-<user id>.ppm and desktop.ppm. Each file is written beside its name
// and renamed over it, so a reader never sees half a picture. Plain C++.

#include <cstdint>
#include <string>
#include <vector>

class FrameSaver {
public:
    explicit FrameSaver(std::string folder) : m_folder(std::move(folder)) {}

    // Packed YUV 4:2:2 (format 22) or BGRA (format 2); other formats and
    // frames shorter than their size are skipped.
    void saveCamera(int64_t userId, int32_t width, int32_t height, uint32_t format, const uint8_t* data, int64_t length);
    // Packed YUV 4:2:2.
    void saveDesktop(const uint8_t* data, int64_t length, int32_t width, int32_t height);

    // Studio-range BT.601 of a packed 4:2:2 frame, as R, G, B bytes.
    static std::vector<uint8_t> rgbOfYuyv(const uint8_t* yuyv, int32_t width, int32_t height);

private:
    bool write(const std::string& name, int32_t width, int32_t height, const std::vector<uint8_t>& rgb);

    std::string m_folder;
};
