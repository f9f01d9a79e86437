#pragma once
// The project's own test media, written with libavformat so that nothing is
// shipped: a moving pattern (MPEG-4 Part 2 pictures) and a sine tone (16-bit
// PCM, 44.1 kHz stereo, so that playing resamples it) in Matroska. Each
// picture carries its frame number in a band of cells along its top
// (stampOf() reads it back from a received picture, after coding and
// scaling), so that a receiver knows which moment of the file it shows.
//
// Pure functions; any thread.

#include <QString>
#include <cstdint>

namespace nk::engine::media {

struct TestMedia {
    int width = 640;
    int height = 480;
    int fps = 25;
    double seconds = 4;
    double toneHz = 440;
    bool picture = true;
    bool sound = true;
    int quality = 3;  // the pictures' MPEG-4 quantizer, 2 (best) to 31 (smallest)
    // A file whose one stream is a subtitle stream: nothing we can play.
    bool subtitlesOnly = false;

    // Writes the file (the format follows from the extension: ".mkv"); false with `error`.
    bool write(const QString& path, QString* error) const;

    // The frame number stamped in a packed YUV 4:2:2 picture, or -1 when it carries none.
    static int stampOf(const uint8_t* yuyv, int width, int height);
    static constexpr int kStampBits = 12;
};

}  // namespace nk::engine::media
