/*
 * Runs sound capture, coding, mixing and playback on one thread, steered by calls from other
 * threads. The AudioEngine methods only set flags or leave requests and packets behind; every tick
 * of AudioWorker collects these first, then captures, then renders. Microphone blocks pass volume,
 * meter and echo canceller, are gathered into frames, encoded and given to the send callback.
 * Relayed packets pass from the inbound queue through the mixer to the device. Levels and stream
 * statuses go back through engine members under m_mutex, where they gather until taken.
 */
#include "AudioEngine.h"

#include "AudioMixer.h"
#include "AudioPacket.h"
#include "EchoCanceller.h"
#include "OpusCodec.h"
#include "StreamSource.h"
#include "engine/EngineLog.h"
#include "engine/protocol/AudioTrace.h"
#include "platform/RealtimeScheduling.h"
#include "LqRoutine/IAudioEvent.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <chrono>

namespace nk::engine::audio {

namespace {

// Half of a 10 ms block, so a completed block waits about one tick at most before it is read.
constexpr int kTickMs = 5;
// What the audio thread asks for: real-time priority 10 (below the sound
// servers', which RealtimeKit grants up to 20 by default), else nice -11.
constexpr int kRealtimePriority = 10;
constexpr int kNiceLevel = -11;
// While DTX holds a silence, one packet in this many is still sent, so the
// receivers know the sender is there.
constexpr int kDtxKeepAlive = 20;

std::int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The audio thread's half: every object here is made, used and destroyed on it.
class AudioWorker : public QObject {
public:
    explicit AudioWorker(AudioEngine& engine) : m_engine(engine) {}

    void start() {
        // An ordinary thread waits behind every busy process for the CPU, and
        // its sound comes late; QThread's priorities change nothing under
        // Linux's default policy.
        const nk::ThreadPriority priority = nk::raiseThreadPriority(kRealtimePriority, kNiceLevel);
        EngineLog::write(priority.kind == nk::ThreadPriority::Kind::Realtime ? EngineLog::Info : EngineLog::Warning,
                         QStringLiteral("audio thread: %1").arg(priority.description));
        m_device = makeAudioDevice(m_engine.m_options);
        // This callback locks m_mutex, which is not recursive, so the stream must not be called
        // while the worker holds that mutex; takeRequests() releases it first.
        m_stream = std::make_unique<StreamSource>([this](bool playing) {
            std::lock_guard<std::mutex> lock(m_engine.m_mutex);
            m_engine.m_streamStatuses.push_back(playing ? AUDIO_STREAM_PLAYING : AUDIO_STREAM_STOPPED);
        });
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(kTickMs);
        connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer->start();
    }

    void finish() {
        // The timer stops first, so no tick can run once the stream and the device are gone.
        if (m_timer) m_timer->stop();
        m_stream.reset();
        if (m_device) {
            m_device->stopInput();
            m_device->stopOutput();
        }
        m_device.reset();
    }

private:
    void tick() {
        const std::int64_t now = steadyMs();
        takeRequests(now);
        capture();
        render(now);
    }

    void takeRequests(std::int64_t now) {
        std::vector<QByteArray> inbound;
        QString streamRequest;
        bool streamStop = false;
        {
            std::lock_guard<std::mutex> lock(m_engine.m_mutex);
            // Swapping the whole queue out keeps the lock short: parsing happens after it is
            // released, and receive() does not wait for it.
            inbound.swap(m_engine.m_inbound);
            streamRequest = std::exchange(m_engine.m_streamRequest, QString());
            streamStop = std::exchange(m_engine.m_streamStopRequested, false);
        }
        // Clearing comes before the pushes below, so packets collected in this same tick survive
        // it.
        if (m_engine.m_clearRequested.exchange(false)) m_mixer.clear();
        if (streamStop) m_stream->stop();
        if (!streamRequest.isEmpty()) m_stream->play(streamRequest);

        // Read once, so the packet loop and the switching of the output act on the same value
        // throughout the tick.
        const bool playing = m_engine.m_playing;
        for (const QByteArray& body : inbound) {
            AudioPacket packet;
            QString error;
            if (!AudioPacket::parse(body, &packet, &error)) {
                // Logs the 1st, 101st, 201st malformed packet and so on, so a bad stream does not
                // flood the log.
                if (m_engine.m_malformed++ % 100 == 0)
                    EngineLog::write(EngineLog::Warning, QStringLiteral("audio from the relay dropped: %1").arg(error));
                continue;
            }
            if (playing) m_mixer.push(packet.sender, packet.sequence, packet.payload, now);
        }

        const bool capturing = m_engine.m_capturing;
        // The flag keeps the result of the start: if the device refuses, it stays false and the
        // next tick tries again.
        if (capturing && !m_inputOn) m_inputOn = m_device->startInput();
        if (!capturing && m_inputOn) {
            m_device->stopInput();
            m_inputOn = false;
        }
        if (playing && !m_outputOn) {
            m_outputOn = m_device->startOutput();
            nk::proto::AudioTrace::stamp("open", 0);
        }
        if (!playing && m_outputOn) {
            m_device->stopOutput();
            m_outputOn = false;
            // Drops what the mixer still holds, so old speech is not heard when the speaker is
            // turned on again.
            m_mixer.clear();
        }
    }

    void capture() {
        std::int16_t block[kBlockSamples];
        LevelMeter mic;
        while (m_inputOn && m_device->readBlock(block)) {
            // Volume comes before the meter, so the level shown follows the microphone setting.
            applyVolume(block, kBlockSamples, m_engine.m_micVolume);
            mic.add(block, kBlockSamples);
            m_canceller.nearEnd(block, m_device->echoDelayMs());
            // Blocks are still read, metered and given to the canceller while nothing is sent. The
            // half-filled frame is dropped, so sending later starts with fresh sound.
            if (!m_engine.m_sending) {
                m_frameFill = 0;
                continue;
            }
            // There is no bounds check here: kFrameSamples must be a whole multiple of
            // kBlockSamples, or the last copy would run past m_frame.
            std::copy_n(block, kBlockSamples, m_frame + m_frameFill);
            m_frameFill += kBlockSamples;
            if (m_frameFill < kFrameSamples) continue;
            m_frameFill = 0;
            nk::proto::AudioTrace::stamp("capture", m_sequence);
            const QByteArray packet = m_encoder.encode(m_frame);
            // The number is used up even if the packet is then withheld. The timestamp is derived
            // from it, so it keeps pace with captured time across a silence: sequence 3 stands at
            // 3 * kFrameSamples, wrapping at 32 bits.
            const std::uint32_t sequence = m_sequence++;
            if (packet.isEmpty()) continue;
            // In a run of DTX packets, numbers 0, 20, 40 go out and those between are held back.
            // Any ordinary packet resets the count, so the first packet of the next silence is
            // sent at once.
            if (OpusFrameEncoder::isDtx(packet) && m_dtxRun++ % kDtxKeepAlive != 0) continue;
            if (!OpusFrameEncoder::isDtx(packet)) m_dtxRun = 0;
            m_engine.m_send(AudioPacket::encode(sequence, sequence * std::uint32_t(kFrameSamples), packet));
            ++m_engine.m_packetsSent;
        }
        // The blocks were measured in a local meter, so the lock is taken once a tick instead of
        // once a block.
        std::lock_guard<std::mutex> lock(m_engine.m_mutex);
        m_engine.m_micMeter.merge(mic);
    }

    void render(std::int64_t now) {
        if (!m_outputOn) return;
        std::int16_t out[kBlockSamples];
        std::int16_t extra[kBlockSamples];
        LevelMeter speaker;
        for (int n = m_device->blocksWanted(); n > 0; --n) {
            const bool streaming = m_stream->nextBlock(extra);
            m_mixer.mix(out, m_engine.m_speakerVolume, m_engine.m_speakerMute, streaming ? extra : nullptr, now);
            // The canceller hears the finished mix, stream included and after speaker volume and
            // mute, because that is the sound that can return through the microphone.
            m_canceller.farEnd(out);
            speaker.add(out, kBlockSamples);
            m_device->writeBlock(out);
        }
        std::map<std::int64_t, LevelMeter> voices = m_mixer.takeLevels();
        std::lock_guard<std::mutex> lock(m_engine.m_mutex);
        m_engine.m_speakerMeter.merge(speaker);
        for (auto& [sender, meter] : voices) m_engine.m_voiceMeters[sender].merge(meter);
    }

    AudioEngine& m_engine;
    std::unique_ptr<AudioDevice> m_device;
    std::unique_ptr<StreamSource> m_stream;
    QTimer* m_timer = nullptr;
    EchoCanceller m_canceller;
    OpusFrameEncoder m_encoder;
    AudioMixer m_mixer;
    bool m_inputOn = false;
    bool m_outputOn = false;
    std::int16_t m_frame[kFrameSamples] = {};
    int m_frameFill = 0;
    std::uint32_t m_sequence = 0;
    int m_dtxRun = 0;
};

// The synthetic backend needs no hardware, so both directions count as available; otherwise the
// system must have a default device at this moment.
AudioEngine::AudioEngine(AudioDeviceOptions options, Send send) : m_options(std::move(options)), m_send(std::move(send)) {
    if (m_options.backend == QLatin1String("synthetic")) {
        m_inputAvailable = m_outputAvailable = true;
    } else {
        m_inputAvailable = !QMediaDevices::defaultAudioInput().isNull();
        m_outputAvailable = !QMediaDevices::defaultAudioOutput().isNull();
    }
}

AudioEngine::~AudioEngine() {
    if (!m_thread) return;
    // The worker's device has to be destroyed on its own thread, so this waits for finish() to run
    // there before ending the event loop. Calling it from the audio thread itself would deadlock.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->finish(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void AudioEngine::ensureThread() {
    if (m_thread) return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("nk.audio"));
    m_worker = new AudioWorker(*this);
    m_worker->moveToThread(m_thread);
    // The worker is deleted as its thread finishes, which is why the destructor deletes only the
    // thread.
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Queued, so the caller does not wait for the device to be made; the call runs once the new
    // thread's event loop does.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->start(); }, Qt::QueuedConnection);
}

void AudioEngine::setMicrophone(bool capturing, bool sending) {
    if (capturing) ensureThread();
    m_capturing = capturing;
    // Sending implies capturing: setMicrophone(false, true) turns both off.
    m_sending = capturing && sending;
}

void AudioEngine::setSpeaker(bool playing) {
    if (playing) ensureThread();
    m_playing = playing;
}

void AudioEngine::receive(const QByteArray& relayed) {
    if (!m_playing) return;
    if (std::uint32_t sequence = 0; nk::proto::AudioTrace::enabled() && nk::proto::AudioTrace::sequenceOf(relayed, true, &sequence))
        nk::proto::AudioTrace::stamp("receipt", sequence);
    std::lock_guard<std::mutex> lock(m_mutex);
    // A stalled audio thread must not let the queue grow without bound.
    if (m_inbound.size() >= 4096) return;
    m_inbound.push_back(relayed);
}

AudioEngine::Levels AudioEngine::takeLevels() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Levels levels;
    levels.mic = m_micMeter.take();
    levels.speaker = m_speakerMeter.take();
    for (auto& [sender, meter] : m_voiceMeters) levels.voices[sender] = meter.take();
    // Emptying the map makes a sender who has gone quiet vanish from the next result instead of
    // staying listed.
    m_voiceMeters.clear();
    return levels;
}

void AudioEngine::playStream(const QString& source) {
    ensureThread();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The later call wins within a tick: this cancels a waiting stop, and stopStream() cancels a
    // waiting request. A stop followed by a play before the next tick reaches the worker as the
    // play alone.
    m_streamRequest = source;
    m_streamStopRequested = false;
}

void AudioEngine::stopStream() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streamRequest.clear();
    m_streamStopRequested = true;
}

std::vector<int> AudioEngine::takeStreamStatuses() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Hands the list over and leaves an empty one, so each status is reported once, in the order
    // it occurred.
    return std::exchange(m_streamStatuses, {});
}

}  // namespace nk::engine::audio
