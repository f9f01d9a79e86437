#pragma once
// A local media file read with FFmpeg (libavformat, libavcodec,
// libswresample): its first video stream's pictures and its first sound
// stream's samples, in presentation order, the sound resampled to the
// engine's 48 kHz mono. Only the streams it can decode count; a file with
// neither fails to open.
//
// Memory stays flat whatever the file's length: it holds one packet and one
// decoded frame of each stream at a time, and read() hands out one at a time.
//
// Not thread-safe; the media player's thread owns it.

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFrame;

namespace nk::engine::media {

class MediaFile {
public:
    enum class Read { Picture, Sound, End, Error };

    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    // The file at `path`, or null with `error` set (it cannot be read, is no
    // media file FFmpeg knows, or holds no stream we can decode). The error
    // never names the path.
    static std::unique_ptr<MediaFile> open(const std::string& path, QString* error);

    uint32_t durationMs() const { return m_durationMs; }
    bool hasPicture() const { return m_video >= 0; }
    bool hasSound() const { return m_audio >= 0; }
    int width() const;
    int height() const;
    // Frames a second of the picture stream as the file gives it (25 when it gives none).
    double frameRate() const { return m_fps; }
    // What stands in the file, for the log: "mpeg4 640x480, pcm_s16le 44100 Hz".
    QString describe() const;

    // The next picture or block of sound at `ms` or later: reading goes on
    // from the key frame before it and drops what comes earlier.
    bool seek(uint32_t ms, QString* error);
    // Decodes on until a picture or a block of sound comes out, the end, or
    // an error (a packet that cannot be read or decoded is logged and
    // skipped; only a broken demuxer is an error).
    Read read(QString* error);
    // After Read::Picture: the picture (valid until the next read) and its time.
    const AVFrame* picture() const { return m_frame; }
    int64_t pictureMs() const { return m_pictureMs; }
    // After Read::Sound: 48 kHz mono samples starting at soundMs().
    const std::vector<int16_t>& sound() const { return m_sound; }
    int64_t soundMs() const { return m_soundMs; }

private:
    struct Ctx;
    MediaFile();
    bool receive(int stream, Read* out);
    bool sendPacket(QString* error);
    bool convertSound();

    std::unique_ptr<Ctx> m_ctx;
    int m_video = -1;
    int m_audio = -1;
    uint32_t m_durationMs = 0;
    double m_fps = 25;
    AVFrame* m_frame = nullptr;
    int64_t m_pictureMs = 0;
    std::vector<int16_t> m_sound;
    int64_t m_soundMs = 0;
    int64_t m_dropBeforeMs = 0;
    int64_t m_nextSoundMs = -1;  // where the resampler's output continues
    bool m_demuxEnded = false;
    bool m_videoDrained = false;
    bool m_audioDrained = false;
    int m_badPackets = 0;
};

}  // namespace nk::engine::media
