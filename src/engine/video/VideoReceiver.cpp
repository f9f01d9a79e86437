/*
 * Turns the video packets of many senders into pictures on a decoding thread. push() queues a
 * packet, run() passes it to decode(), and the finished picture waits in m_pictures until take()
 * collects it. The queue, the pictures, the counters and the reset generation are shared under
 * m_mutex, while m_streams and m_refusals are used here by the decoding thread alone. Other
 * threads therefore leave notes for it: trimQueue() marks streams in m_queuedNeedsKey, and reset()
 * raises m_resetGeneration. A stream that loses a picture shows nothing more until its next key
 * frame.
 */
#include "VideoReceiver.h"

#include "engine/EngineLog.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/VideoPacket.h"
#include "engine/protocol/VpxFrameHeader.h"

#include <QtEndian>
#include <chrono>
#include <libyuv/convert_from.h>

namespace nk::engine::video {

namespace {

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Each kind of refusal of a sender's stream is logged on its own.
enum class Refusal { Unreadable = 1, Size, Lost, Undecodable };

RefusalLog::Key refusalKey(int64_t sender, uint16_t channel, Refusal kind) {
    // The kind fits in the low 8 bits below the channel, so keys cannot collide: channel 2 with
    // Lost (3) gives 515.
    return {sender, (int64_t(channel) << 8) | int64_t(kind)};
}

}  // namespace

VideoReceiver::Limit VideoReceiver::limitFor(uint16_t channel, int64_t sender) {
    using nk::proto::VideoPacket;
    if (channel == nk::proto::op::kChannelVideo) {
        // A media item's pictures come as its pseudo-participant's camera.
        if (sender >= nk::proto::op::kLodUserId) return {VideoPacket::kMaxMediaSide, VideoPacket::kMaxMediaSide};
        return {VideoPacket::kMaxCameraWidth, VideoPacket::kMaxCameraHeight};
    }
    return {VideoPacket::kMaxSide, VideoPacket::kMaxSide};
}

// An empty result means the picture is accepted. The announced size is held against the channel's
// limit first, and then every size the frame declares must equal the announced one, so the limit
// covers what the decoder will be told as well.
QString VideoReceiver::sizeRefusal(uint16_t channel, int64_t sender, const nk::proto::VideoPacket& packet) {
    using nk::proto::VpxFrameHeader;
    const Limit limit = limitFor(channel, sender);
    if (packet.width > limit.width || packet.height > limit.height)
        return QStringLiteral("a %1 x %2 picture, past the channel's %3 x %4")
            .arg(packet.width).arg(packet.height).arg(limit.width).arg(limit.height);
    QString error;
    const auto codec = packet.codec == nk::proto::VideoPacket::kCodecVp8 ? VpxFrameHeader::Codec::Vp8 : VpxFrameHeader::Codec::Vp9;
    const std::optional<VpxFrameHeader> header =
        VpxFrameHeader::read(codec, reinterpret_cast<const uint8_t*>(packet.payload), size_t(packet.payloadBytes), &error);
    if (!header) return error;
    for (const VpxFrameHeader::Size& size : header->sizes)
        if (size.width != packet.width || size.height != packet.height)
            return QStringLiteral("a frame of %1 x %2 in a %3 x %4 packet").arg(size.width).arg(size.height).arg(packet.width).arg(packet.height);
    return {};
}

VideoReceiver::VideoReceiver(AskKey askKey) : m_askKey(std::move(askKey)) {
    // Last in construction, because run() uses the members at once.
    startThread("video decoding");
}

VideoReceiver::~VideoReceiver() { stopThread(); }

void VideoReceiver::push(uint16_t channel, const QByteArray& body) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({channel, body});
        m_queueBytes += body.size();
        if (m_queueBytes > kQueueBytes) trimQueue();
    }
    m_wake.notify_one();
}

// Runs under the caller's lock on m_mutex. Packets go from the oldest on, whoever sent them, until
// the rest fits; a single packet larger than kQueueBytes is dropped too.
void VideoReceiver::trimQueue() {
    while (m_queueBytes > kQueueBytes && !m_queue.empty()) {
        const Packet& oldest = m_queue.front();
        // Later pictures of this stream build on the dropped one. The stream itself belongs to the
        // decoding thread, so the need for a key frame is noted here and picked up in decode().
        if (oldest.body.size() >= 8) m_queuedNeedsKey[{qFromBigEndian<qint64>(oldest.body.constData()), oldest.channel}] = true;
        m_queueBytes -= oldest.body.size();
        m_queue.pop_front();
        ++m_dropped;
    }
}

std::deque<VideoReceiver::Picture> VideoReceiver::take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::deque<Picture> out;
    out.swap(m_pictures);
    return out;
}

// Leaves the streams and their decoders to the decoding thread, which may be using them right now.
// The counters go on.
void VideoReceiver::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_queueBytes = 0;
    m_pictures.clear();
    m_queuedNeedsKey.clear();
    ++m_resetGeneration;
    m_wake.notify_one();
}

void VideoReceiver::drain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

uint64_t VideoReceiver::decoded() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_decoded;
}

uint64_t VideoReceiver::dropped() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

void VideoReceiver::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty() || m_seenGeneration != m_resetGeneration; });
        if (m_stopping) return;
        // Comes before the queue so that packets pushed after a reset never meet a decoder from
        // before it.
        if (m_seenGeneration != m_resetGeneration) {
            // Noted before unlocking: another reset during the clearing then makes the generations
            // differ again, and `continue` goes back to see it.
            m_seenGeneration = m_resetGeneration;
            lock.unlock();
            m_streams.clear();
            m_refusals.clear();
            lock.lock();
            continue;
        }
        Packet packet = std::move(m_queue.front());
        m_queue.pop_front();
        // Counted from the moved packet, as the queue entry is already gone.
        m_queueBytes -= packet.body.size();
        m_busy = true;
        // Decoding runs unlocked so that push() and take() never wait for it; m_busy keeps drain()
        // waiting meanwhile.
        lock.unlock();
        decode(packet);
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) m_idle.notify_all();
    }
}

void VideoReceiver::needKey(Stream& stream, int64_t sender, uint16_t channel) {
    // Set before the early return: the stream must wait for a key frame even when it is too soon
    // to ask for one again.
    stream.awaitingKey = true;
    const int64_t now = steadyMs();
    // Limits requests per stream to one in kAskAgainMs. Each picture dropped while waiting comes
    // through here, so a request that got no answer is repeated after that time.
    if (stream.askedOnce && now - stream.askedAtMs < kAskAgainMs) return;
    stream.askedOnce = true;
    stream.askedAtMs = now;
    if (m_askKey) m_askKey(sender, channel);
}

void VideoReceiver::decode(const Packet& packet) {
    // Takes m_mutex itself, so it must not be called with the lock held.
    auto drop = [this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_dropped;
    };
    if (packet.body.size() < 8) {
        EngineLog::write(EngineLog::Warning, QStringLiteral("video packet on channel %1 without a sender dropped").arg(packet.channel));
        drop();
        return;
    }
    const int64_t sender = qFromBigEndian<qint64>(packet.body.constData());
    const std::pair<int64_t, uint16_t> id{sender, packet.channel};
    QString error;
    // The sender id takes the first 8 bytes: of a 30-byte body, 22 remain for the 17-byte header
    // and 5 bytes of payload.
    const std::optional<nk::proto::VideoPacket> p = nk::proto::VideoPacket::read(packet.body.constData() + 8, packet.body.size() - 8, &error);
    Stream& stream = m_streams[id];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Erasing uses the note up, so it affects the stream once; a key frame in this very packet
        // already satisfies it.
        if (m_queuedNeedsKey.erase(id)) stream.awaitingKey = true;
    }
    if (!p) {
        m_refusals.refuse(refusalKey(sender, packet.channel, Refusal::Unreadable), QStringLiteral("video packet from user %1 on channel %2 dropped: %3; waiting for a key frame")
                                                        .arg(sender).arg(packet.channel).arg(error));
        needKey(stream, sender, packet.channel);
        drop();
        return;
    }
    // What the frame itself declares, read before any decoder allocates for it.
    if (const QString refusal = sizeRefusal(packet.channel, sender, *p); !refusal.isEmpty()) {
        m_refusals.refuse(refusalKey(sender, packet.channel, Refusal::Size), QStringLiteral("video picture %1 from user %2 on channel %3 refused: %4; waiting for a key frame")
                                                        .arg(p->sequence).arg(sender).arg(packet.channel).arg(refusal));
        needKey(stream, sender, packet.channel);
        drop();
        return;
    }
    // Not logged, since the refusal that started the wait was. Asking again here is what repeats a
    // lost request.
    if (stream.awaitingKey && !p->key) {
        needKey(stream, sender, packet.channel);
        drop();
        return;
    }
    // A key frame may carry any sequence number because it needs no earlier picture. With 41
    // decoded last, a delta frame 43 is refused and 42 is reported lost.
    if (!p->key && p->sequence != stream.lastSequence + 1) {
        m_refusals.refuse(refusalKey(sender, packet.channel, Refusal::Lost), QStringLiteral("video from user %1 on channel %2 lost pictures %3 to %4; waiting for a key frame")
                                                        .arg(sender).arg(packet.channel).arg(stream.lastSequence + 1).arg(p->sequence - 1));
        needKey(stream, sender, packet.channel);
        drop();
        return;
    }
    const auto codec = p->codec == nk::proto::VideoPacket::kCodecVp8 ? VideoDecoder::Codec::Vp8 : VideoDecoder::Codec::Vp9;
    // Opened at the first picture, after an undecodable one, and when the sender changes codec.
    if (!stream.decoder.isOpen() || stream.decoder.codec() != codec) {
        if (!stream.decoder.open(codec, &error)) {
            EngineLog::write(EngineLog::Warning, QStringLiteral("no video decoder for user %1: %2").arg(sender).arg(error));
            drop();
            return;
        }
    }
    I420View picture;
    // The size is compared again after decoding because a frame that takes its size from a
    // reference declares none, so sizeRefusal() could not check it.
    if (!stream.decoder.decode(reinterpret_cast<const uint8_t*>(p->payload), size_t(p->payloadBytes), &picture, &error) ||
        picture.width != int(p->width) || picture.height != int(p->height)) {
        // Still empty when decoding succeeded and only the size was wrong.
        if (error.isEmpty())
            error = QStringLiteral("a %1 x %2 picture in a %3 x %4 packet").arg(picture.width).arg(picture.height).arg(p->width).arg(p->height);
        m_refusals.refuse(refusalKey(sender, packet.channel, Refusal::Undecodable), QStringLiteral("video picture %1 from user %2 on channel %3 dropped: %4; waiting for a key frame")
                                                        .arg(p->sequence).arg(sender).arg(packet.channel).arg(error));
        // The decoder's references may be broken: it starts afresh at the key frame.
        stream.decoder.close();
        needKey(stream, sender, packet.channel);
        drop();
        return;
    }
    // Recorded before the output buffer is acquired: the decoder already holds this picture as a
    // reference, so running out of memory below loses one picture without breaking the stream.
    stream.awaitingKey = false;
    stream.lastSequence = p->sequence;
    Picture out;
    out.channel = packet.channel;
    out.sender = sender;
    out.width = picture.width;
    out.height = picture.height;
    out.sequence = p->sequence;
    // Into a buffer of the stream's pool that nobody holds any more.
    std::shared_ptr<VideoPicture> buffer = stream.pool.acquire(size_t(picture.width) * size_t(picture.height) * 2);
    if (!buffer) {
        EngineLog::write(EngineLog::Warning, QStringLiteral("video picture %1 from user %2 dropped: no memory").arg(p->sequence).arg(sender));
        drop();
        return;
    }
    buffer->width = picture.width;
    buffer->height = picture.height;
    buffer->format = LQ_VIDEO_FORMAT_YUYV422;
    libyuv::I420ToYUY2(picture.y, picture.strideY, picture.u, picture.strideU, picture.v, picture.strideV,
                       buffer->bytes.data(), picture.width * 2, picture.width, picture.height);
    out.picture = std::move(buffer);
    std::lock_guard<std::mutex> lock(m_mutex);
    // A reset came while this picture was being decoded. It belongs to the old state and must not
    // appear after take() was meant to start empty.
    if (m_seenGeneration != m_resetGeneration) return;
    ++m_decoded;
    // The limit is per sender and channel, so a busy stream cannot push out another's pictures.
    // The first match from the front is the stream's oldest, and removing one per added picture is
    // enough to hold the limit.
    size_t kept = 0;
    for (auto it = m_pictures.rbegin(); it != m_pictures.rend(); ++it)
        if (it->sender == sender && it->channel == packet.channel) ++kept;
    if (kept >= kKeptPictures)
        for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it)
            if (it->sender == sender && it->channel == packet.channel) {
                m_pictures.erase(it);
                break;
            }
    m_pictures.push_back(std::move(out));
}

}  // namespace nk::engine::video
