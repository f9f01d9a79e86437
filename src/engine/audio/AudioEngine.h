#pragma once
// The engine's sound: a thread of its own ("nk.audio", a QThread with an
// event loop) polls the audio device every few milliseconds. Captured
// blocks take the microphone volume, are measured for the microphone's
// level, pass the echo canceller (my speaker's mix as the far end) and, while
// I send, are encoded two at a time into Opus packets handed to `send`.
// Received packets wait in their sender's jitter buffer; each block the
// speaker wants is the mix of every sender and a local stream.
//
// Threads: the setters, the level and status takers and the stream calls
// are the heartbeat's; receive() is the relay link's I/O thread's; `send` is
// called on the audio thread. The thread starts with the first device use and
// ends with the object. It asks for real-time scheduling as it starts
// (platform/RealtimeScheduling.h) and logs what it got.

#include "AudioDevice.h"
#include "AudioLevel.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace nk::engine::audio {

class AudioWorker;

class AudioEngine {
public:
    // One audio body (AudioPacket::encode) for the relay.
    using Send = std::function<void(const QByteArray& body)>;

    AudioEngine(AudioDeviceOptions options, Send send);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    bool inputAvailable() const { return m_inputAvailable; }
    bool outputAvailable() const { return m_outputAvailable; }

    // The microphone captures (and is measured) while capturing; what it
    // captures goes to the relay while sending as well.
    void setMicrophone(bool capturing, bool sending);
    void setSpeaker(bool playing);
    void setSpeakerMute(bool mute) { m_speakerMute = mute; }
    void setMicVolume(int volume) { m_micVolume = volume; }
    void setSpeakerVolume(int volume) { m_speakerVolume = volume; }
    // Every sender's buffered sound goes; the next packets start afresh.
    void clearPlayBuffer() { m_clearRequested = true; }

    // A relayed audio body; malformed ones are counted and dropped.
    void receive(const QByteArray& relayed);

    struct Levels {
        std::uint16_t mic = 0;
        std::uint16_t speaker = 0;
        std::map<std::int64_t, std::uint16_t> voices;
    };
    // The levels since the last take.
    Levels takeLevels();

    // A local file or URL decoded into my speaker's mix. Status changes
    // (the AudioStreamStatus values) queue for takeStreamStatuses().
    void playStream(const QString& source);
    void stopStream();
    std::vector<int> takeStreamStatuses();

    std::uint64_t packetsSent() const { return m_packetsSent; }
    std::uint64_t malformedReceived() const { return m_malformed; }

private:
    friend class AudioWorker;
    void ensureThread();

    AudioDeviceOptions m_options;
    Send m_send;
    bool m_inputAvailable = false;
    bool m_outputAvailable = false;

    std::atomic<bool> m_capturing{false};
    std::atomic<bool> m_sending{false};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_speakerMute{false};
    std::atomic<int> m_micVolume{32768};
    std::atomic<int> m_speakerVolume{32768};
    std::atomic<bool> m_clearRequested{false};
    std::atomic<std::uint64_t> m_packetsSent{0};
    std::atomic<std::uint64_t> m_malformed{0};

    std::mutex m_mutex;  // what follows
    std::vector<QByteArray> m_inbound;
    LevelMeter m_micMeter;
    LevelMeter m_speakerMeter;
    std::map<std::int64_t, LevelMeter> m_voiceMeters;
    std::vector<int> m_streamStatuses;
    QString m_streamRequest;
    bool m_streamStopRequested = false;

    QThread* m_thread = nullptr;
    AudioWorker* m_worker = nullptr;
};

}  // namespace nk::engine::audio
