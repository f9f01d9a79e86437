#pragma once
// Writes the last received camera frame of each participant and the last
// received shared-desktop frame as binary PPM files (P6) into one folder:
// camera-<user id>.ppm and desktop.ppm. Each file is written beside its name
// and renamed over it, so a reader never sees half a picture. Camera frames
// that carry the bot camera's frame number (SyntheticCamera::frameNumber) are
// also kept as camera-<user id>-<number>.ppm, the last kNumbered of each
// participant, and the first one of each participant as
// camera-<user id>-first-<number>.ppm, so that tests can match them with what was
// sent. What the bot sends goes into the folder of --save-sent: its camera's
// frames as sent-<number>.ppm (the last kNumbered) and its shared desktop's
// last frame as sent-desktop.ppm. Plain C++.

#include <cstdint>
#include <map>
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

    // What this bot's camera sent: frame `n`, packed 4:2:2. Any thread.
    void saveSentCamera(uint64_t n, int32_t width, int32_t height, const std::vector<uint8_t>& yuyv);
    // What this bot's desktop share sent: 3 bytes per pixel, blue first, bottom row first.
    void saveSentDesktop(const std::string& bgr, int32_t width, int32_t height);

    static constexpr uint64_t kNumbered = 24;

    // Studio-range BT.601 of a packed 4:2:2 frame, as R, G, B bytes.
    static std::vector<uint8_t> rgbOfYuyv(const uint8_t* yuyv, int32_t width, int32_t height);

private:
    bool write(const std::string& name, int32_t width, int32_t height, const std::vector<uint8_t>& rgb);

    void keepNumbered(const std::string& prefix, uint64_t n, int32_t width, int32_t height, const std::vector<uint8_t>& rgb);

    std::string m_folder;
    std::map<int64_t, bool> m_firstSaved;
};
