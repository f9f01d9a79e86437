#pragma once
// A desktop for the scripted participant to share: each capture request
// answers a new frame (3 bytes per pixel, blue first, bottom row first) with a
// block moving over a gradient, at the rate it announces.

#include <cstdint>
#include <string>

class SyntheticDesktop {
public:
    SyntheticDesktop(int32_t width, int32_t height, int32_t fps) : m_width(width), m_height(height), m_fps(fps) {}

    int32_t fps() const { return m_fps; }
    bool capture(std::string& data, int32_t& width, int32_t& height);

private:
    int32_t m_width;
    int32_t m_height;
    int32_t m_fps;
    uint64_t m_frame = 0;
};
