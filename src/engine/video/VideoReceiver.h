#pragma once
// The pictures others send me, decoded on a thread of the engine's own
// ("video decoding"), never on the heartbeat: one decoder per stream (a
// sender's camera, the desktop share), each picture turned into the packed
// YUV 4:2:2 the client reads. The heartbeat takes the pictures and hands them
// to the client.
//
// Before a decoder sees a packet, the frame's own headers are read: a picture
// whose declared size differs from its packet's, or whose packet is larger
// than its stream may carry (limitFor), is refused, so a decoder never
// allocates more than the stream's limit.
//
// A packet that cannot be read, decoded or is refused is dropped, logged at
// most once per 5 s per sender and channel with a count (RefusalLog); the
// stream then drops its pictures up to the next key frame and asks for one
// (`askKey`, from the decoding thread), at most once a second. A delta whose
// sequence number does not follow the stream's last picture (pictures lost on
// the way) is treated the same, so no delta is decoded on missing references. Pictures the
// heartbeat has not taken yet are kept up to kKeptPictures per stream, the
// oldest going first; packets that wait to be decoded past kQueueBytes go
// from the oldest, each stream's up to its next key frame, which it asks for.
// Each stream decodes into a small pool of buffers (VideoPicturePool) that
// the pictures share with whoever holds them.

#include "engine/WorkerThread.h"
#include "VideoCodec.h"
#include "engine/RefusalLog.h"
#include "engine/protocol/VideoPacket.h"

#include "LqRoutine/VideoFrame.h"
#include "LqRoutine/VideoPicture.h"

#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace nk::engine::video {

class VideoReceiver : private nk::engine::WorkerThread {
public:
    struct Picture {
        uint16_t channel = 0;
        int64_t sender = 0;
        int width = 0;
        int height = 0;
        uint32_t sequence = 0;
        // Packed 4:2:2, width * height * 2 bytes, in a buffer of the
        // stream's pool: held, it is not written again.
        std::shared_ptr<const VideoPicture> picture;
        size_t bytes() const { return picture ? picture->bytes.size() : 0; }
    };
    using AskKey = std::function<void(int64_t sender, uint16_t channel)>;

    static constexpr size_t kKeptPictures = 3;
    static constexpr qsizetype kQueueBytes = 8 * 1024 * 1024;
    static constexpr int64_t kAskAgainMs = 1000;

    explicit VideoReceiver(AskKey askKey);
    ~VideoReceiver();
    VideoReceiver(const VideoReceiver&) = delete;
    VideoReceiver& operator=(const VideoReceiver&) = delete;

    // A relayed media body: the sender's id (i64) and one video packet. Any thread.
    void push(uint16_t channel, const QByteArray& body);
    // The decoded pictures, oldest first. Any thread.
    std::deque<Picture> take();
    // Every stream and picture goes (leaving, a new connection). Any thread.
    void reset();
    // Waits until every packet pushed so far is decoded or dropped (tests, benchmarks).
    void drain();

    uint64_t decoded() const;
    uint64_t dropped() const;

    // The largest picture a stream may carry: a camera, a media item's
    // pictures (its pseudo-participant's on the video channel), a desktop share.
    struct Limit {
        uint32_t width;
        uint32_t height;
    };
    static Limit limitFor(uint16_t channel, int64_t sender);
    // Why `sender`'s packet on `channel` may not reach a decoder; empty when it may.
    static QString sizeRefusal(uint16_t channel, int64_t sender, const nk::proto::VideoPacket& packet);

private:
    struct Packet {
        uint16_t channel;
        QByteArray body;
    };
    struct Stream {
        VideoDecoder decoder;
        bool awaitingKey = true;
        uint32_t lastSequence = 0;  // of the last picture decoded
        bool askedOnce = false;
        int64_t askedAtMs = 0;
        VideoPicturePool pool;
    };
    void run() override;
    void decode(const Packet& packet);
    void needKey(Stream& stream, int64_t sender, uint16_t channel);
    void trimQueue();

    AskKey m_askKey;
    std::condition_variable m_idle;
    std::deque<Packet> m_queue;
    qsizetype m_queueBytes = 0;
    std::deque<Picture> m_pictures;
    bool m_busy = false;
    uint64_t m_resetGeneration = 0;
    uint64_t m_decoded = 0;
    uint64_t m_dropped = 0;
    std::map<std::pair<int64_t, uint16_t>, bool> m_queuedNeedsKey;  // streams trimmed in the queue
    // Decoding thread only.
    std::map<std::pair<int64_t, uint16_t>, Stream> m_streams;
    uint64_t m_seenGeneration = 0;
    RefusalLog m_refusals;
};

}  // namespace nk::engine::video
