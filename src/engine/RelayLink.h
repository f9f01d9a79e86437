#pragma once
// The engine's connection to the relay, run by its own I/O thread: connects,
// writes queued frames, reads and splits frames, and sends a keep-alive every
// second so the relay knows the engine is alive even while its caller is busy.
// The keep-alive asks for the relay's pong (a negative "seq", which the link
// takes itself unless it names how far the relay got with my requests,
// "handled", which goes on to the heartbeat); a relay that sends nothing for kSilentRelayMs counts as a
// lost link (Closed), also when the connection stays open.
// The heartbeat takes what arrived with take(). send() and take() hold the
// caller only for a short mutex; stop() wakes the I/O thread and joins
// it, so it waits for a host-name lookup in progress (a connect or a read in
// progress is woken at once).
//
// send() and take() are safe from any thread; start() and stop() are called
// by the owner's thread (the heartbeat's). Both queues, what waits to be
// written and what waits for the heartbeat, have a byte budget that drops
// the oldest media frames, never a control message.
//
// Each connection begins with its hello: until greet() hands it over the
// link writes nothing but its keep-alive (the relay closes a connection on a
// request or a media frame before the hello), and what is sent meanwhile
// waits behind it. Media frames go only once the relay answered the hello
// (openMedia()); until then they are dropped, as stale sound and pictures
// are of no use to anyone, and a video channel that lost pictures so is asked
// for a key frame when the media open.

#include "MediaQueue.h"
#include "engine/protocol/Frame.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace nk::engine {

class RelayLink {
public:
    struct Inbound {
        enum class Kind { Connected, Failed, Frame, Closed };
        Kind kind = Kind::Frame;
        nk::proto::Frame frame;
        QString reason;  // Failed, Closed
    };
    // Received media frames count with their bytes; everything else is kept.
    struct InboundMeasure {
        static qsizetype bytes(const Inbound& in) { return in.frame.media.size() + qsizetype(sizeof(Inbound)); }
        static bool isMedia(const Inbound& in) {
            return in.kind == Inbound::Kind::Frame && in.frame.kind == nk::proto::FrameKind::Media;
        }
        static bool isAudio(const Inbound& in) { return isMedia(in) && in.frame.channel == nk::proto::kAudioChannel; }
        // Others' pictures: the sender's id (i64, big-endian), then the video packet.
        static std::optional<VideoStream> videoStream(const Inbound& in) {
            if (!isMedia(in) || !isVideoChannel(in.frame.channel) || in.frame.media.size() < 8 ||
                !isVideoPacket(in.frame.media.constData() + 8, in.frame.media.size() - 8))
                return std::nullopt;
            std::int64_t sender = 0;
            for (int i = 0; i < 8; ++i) sender = (sender << 8) | std::uint8_t(in.frame.media[i]);
            return VideoStream{sender, in.frame.channel};
        }
        static bool isKeyFrame(const Inbound& in) {
            return in.frame.media.size() > 8 && nk::proto::VideoPacket::isKey(in.frame.media.constData() + 8, in.frame.media.size() - 8);
        }
    };

    RelayLink();
    ~RelayLink();
    RelayLink(const RelayLink&) = delete;
    RelayLink& operator=(const RelayLink&) = delete;

    // Media frames of `channel` go to `tap` on the I/O thread as they are
    // read, without waiting for the heartbeat (the sound, which has a clock
    // of its own). Set before the first start(); the tap must be safe to call
    // from the I/O thread and outlive every start().
    void setMediaTap(std::uint16_t channel, std::function<void(const QByteArray& body)> tap);

    void start(const QString& host, quint16 port);
    void stop();
    bool running() const { return m_thread.joinable(); }

    void send(const QByteArray& frame);
    // The hello of the connection start() made: written before anything else.
    void greet(const QByteArray& hello);
    // The relay answered the hello: media frames go from now on, until the connection ends.
    void openMedia();
    // Called, with the link's lock held, when the pictures of one of my video
    // channels waited too long to be written and were dropped up to a key
    // frame that is not queued yet. Set before the first start().
    void setKeyWanted(std::function<void(std::uint16_t channel)> keyWanted);
    // The bytes written to and read from the socket since start().
    uint64_t bytesSent() const { return m_bytesSent.load(); }
    uint64_t bytesReceived() const { return m_bytesReceived.load(); }
    // The bytes that wait to be written to the relay.
    qsizetype queuedBytes() const;
    std::deque<Inbound> take();

    // The log line of a queue that dropped `count` media frames.
    static void reportDropped(std::uint64_t count, const char* queue);

    static constexpr int kKeepAliveMs = 1000;
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kSilentRelayMs = 10000;
    // kSilentRelayMs, or a shorter limit from NK_RELAY_SILENCE_MS (tests).
    static int silentRelayMs();

private:
    void run(QString host, quint16 port);
    int connectSocket(const QString& host, quint16 port, QString* error);
    void serve(int fd);
    void push(Inbound inbound);
    void wake();
    // What the current connection lets out (see the top of this file).
    enum class Gate { Hello, Control, Open };
    void closeGate();

    std::vector<std::pair<std::uint16_t, std::function<void(const QByteArray&)>>> m_taps;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<uint64_t> m_bytesSent{0};
    std::atomic<uint64_t> m_bytesReceived{0};
    int m_wakeFds[2] = {-1, -1};
    mutable std::mutex m_mutex;
    MediaQueue<QByteArray, WireFrameMeasure> m_outbox;
    Gate m_gate = Gate::Hello;
    QByteArray m_hello;
    // The media frames dropped before the hello was answered, and my video
    // channels among them, which start again from a key frame.
    std::set<std::uint16_t> m_keyOnOpen;
    std::uint64_t m_shutOut = 0;
    std::function<void(std::uint16_t channel)> m_keyWanted;
    MediaQueue<Inbound, InboundMeasure> m_inbox;
};

}  // namespace nk::engine
