#pragma once
// The presenter's side of a shared media file, on a thread of the engine's
// own ("media decoding"): it opens the file (MediaFile), paces its pictures
// and sound by their timestamps against a play clock, scales each picture
// to the play parameters and codes it (VP8, as a camera's) for the media
// pseudo-participant's video stream, and codes the sound, at 48 kHz, in
// 20 ms Opus frames for its audio stream.
//
// At most a few pictures (kMaxPictures) and a fraction of a second of sound
// wait at any time, so memory stays flat whatever the file's length.
//
// Commands (probe, play, skip, pause, stop, setPlayParam, requestKey) are
// safe from any thread and return at once; the thread carries them out in
// order. What the heartbeat must hear of (a file probed or failed, an item
// played to its end or begun again) queues for takeEvents(). `sendVideo` and `sendAudio`
// are called on the media thread.

#include "engine/WorkerThread.h"
#include "engine/protocol/VideoPacket.h"
#include "engine/video/VideoSender.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SwsContext;

namespace nk::engine::audio {
class OpusFrameEncoder;
}

namespace nk::engine::media {

class MediaFile;

class MediaPlayer : private nk::engine::WorkerThread {
public:
    struct Event {
        enum class Kind { Probed, Failed, Ended, Looped };  // Looped: a pass ended and the next began
        Kind kind = Kind::Probed;
        std::string key;           // the probe's token, or the item's id
        uint32_t durationMs = 0;   // Probed
        QString error;             // Failed: why, without the path
        uint32_t atMs = 0;         // Looped: where the next pass began (past 0 after a stall)
        int timesLeft = 0;         // Looped: the passes left, that one included
        uint64_t play = 0;         // the play() it belongs to; 0 for a probe
    };
    using SendAudio = std::function<void(const QByteArray& body)>;  // one audio body (AudioPacket::encode)
    using ClockMs = std::function<int64_t()>;                        // monotonic milliseconds

    static constexpr size_t kMaxPictures = 6;
    static constexpr int64_t kSoundLeadMs = 60;
    // A play clock that ran on this long while the thread stood still (the
    // process stopped, say) is caught up by a seek to where it stands, so
    // that what it missed is neither burst out nor played late.
    static constexpr int64_t kStallMs = 1000;
    // Larger play parameters are refused: the pictures that wait stay a few megabytes.
    static constexpr int kMaxSide = int(nk::proto::VideoPacket::kMaxMediaSide);
    static constexpr int kMaxFps = 60;  // sound is coded this far ahead of the clock

    MediaPlayer(video::VideoSender::Send sendVideo, video::VideoSender::Backlog backlog, SendAudio sendAudio, ClockMs clock = {});
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Opens the file to learn its length: Probed (with it) or Failed, under `token`.
    void probe(const std::string& token, const std::string& path);
    // Plays the file from `fromMs`, `times` times over (at least once); any item playing stops first.
    void play(const std::string& id, const std::string& path, uint32_t fromMs, int times);
    void skip(uint32_t ms);
    void pause();
    void stop();
    // The pictures' size (width rounded down to even) and rate; from the next picture on.
    void setPlayParam(int width, int height, int fps);
    void requestKey() { m_sender.requestKey(); }
    void congested() { m_sender.congested(); }

    // What happened since the last call; an earlier play()'s passes and
    // failures that a later play() or stop() overtook are dropped.
    std::vector<Event> takeEvents();
    // The item started and not stopped (playing or paused); empty for none.
    std::string current() const;
    // Where the decoder stands: the time of the last picture or sound sent, in ms.
    uint32_t position() const { return m_position.load(); }
    uint64_t picturesSent() const { return m_picturesSent.load(); }
    uint64_t soundFramesSent() const { return m_soundSent.load(); }
    // Waits until every command given so far was carried out (tests).
    void sync();

private:
    struct Command {
        enum class Kind { Probe, Play, Skip, Pause, Stop, Params };
        explicit Command(Kind k, std::string key_ = {}, std::string path_ = {})
            : kind(k), key(std::move(key_)), path(std::move(path_)) {}
        Kind kind;
        std::string key;
        std::string path;
        uint32_t ms = 0;
        int times = 1;
        int width = 0, height = 0, fps = 0;
        uint64_t play = 0;
    };
    struct Picture {
        int64_t ms = 0;
        std::vector<uint8_t> i420;  // m_width x m_height
    };
    void push(Command command);
    void run() override;
    void apply(const Command& c);
    // One step of playing; the milliseconds until the next thing is due.
    int64_t step();
    bool fill(int64_t now);
    void startAt(uint32_t ms);
    // The clock stands at `ms` of the pass: passes it went beyond end, the
    // next begins where the clock says, or the last ends.
    void catchUp(int64_t ms);
    void fail(const QString& error);
    void finish();
    // A pass ended and the next began at `ms`.
    void looped(uint32_t ms);
    void sendPicture(const Picture& p);
    void sendSound();
    int64_t clockMs() const;
    void event(Event e);

    video::VideoSender m_sender;
    SendAudio m_sendAudio;
    ClockMs m_clock;

    std::condition_variable m_idle;
    std::deque<Command> m_commands;
    std::vector<Event> m_events;
    std::string m_current;
    uint64_t m_play = 0;  // the latest play() or stop()
    bool m_busy = false;

    // Media thread only.
    std::unique_ptr<MediaFile> m_file;
    std::string m_id;
    uint64_t m_playing = 0;  // the play() of m_id
    std::string m_path;
    int m_timesLeft = 0;
    int64_t m_lastStepWall = 0;
    bool m_paused = false;
    bool m_fileEnded = false;
    int64_t m_anchorMedia = 0;  // the media time at m_anchorWall
    int64_t m_anchorWall = 0;
    int m_width = 640, m_height = 360, m_fps = 25;
    SwsContext* m_sws = nullptr;
    std::deque<Picture> m_pictures;
    std::vector<std::vector<uint8_t>> m_spare;  // picture buffers to reuse
    std::deque<int16_t> m_sound;
    int64_t m_soundMs = 0;  // the time of m_sound's first sample
    std::unique_ptr<audio::OpusFrameEncoder> m_opus;
    uint32_t m_audioSequence = 0;

    std::atomic<uint32_t> m_position{0};
    std::atomic<uint64_t> m_picturesSent{0};
    std::atomic<uint64_t> m_soundSent{0};
};

}  // namespace nk::engine::media
