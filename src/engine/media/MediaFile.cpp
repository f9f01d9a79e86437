/*
 * Opens a media file through FFmpeg and hands its content out piece by piece as decoded pictures
 * and mono 16-bit sound. After open() has chosen at most one video and one audio stream, read()
 * drives everything: it asks receive() for finished output and calls sendPacket() only when
 * neither decoder has any to give. Sound passes through convertSound() on the way. Both streams
 * decode into the same m_frame, so a result has to be used before the next read(). seek() resets
 * the decoders and flags, and receive() then discards what lies before the target.
 */
#include "MediaFile.h"

#include "engine/EngineLog.h"
#include "engine/audio/AudioFormat.h"
#include "engine/protocol/VideoPacket.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace nk::engine::media {

namespace {

QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// After this many packets in a row that give nothing, the streams are taken as undecodable.
constexpr int kMaxBadPackets = 64;

}  // namespace

// Owns the FFmpeg objects apart from m_frame. Pointers stay null until open() gets that far, and
// the free functions used in the destructor accept null, so a file abandoned halfway through
// open() is released correctly.
struct MediaFile::Ctx {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    // What the resampler was set up for.
    int swrRate = 0;
    // -1 matches no sample format. These three fields mean something only while swr is set.
    int swrFormat = -1;
    AVChannelLayout swrLayout{};

    ~Ctx() {
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }
};

MediaFile::MediaFile() : m_ctx(std::make_unique<Ctx>()) {}

MediaFile::~MediaFile() { av_frame_free(&m_frame); }

namespace {

// A decoder for the best stream of `type`, or -1 when there is none we can open.
int openStream(AVFormatContext* format, AVMediaType type, AVCodecContext** out) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (index < 0 || !codec) return -1;
    const AVStream* stream = format->streams[index];
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) return -1;  // a cover picture, not a video
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return -1;
    ctx->thread_count = 1;  // one core: the decoder keeps to the media thread
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return -1;
    }
    if (type == AVMEDIA_TYPE_VIDEO &&
        (ctx->width <= 0 || ctx->height <= 0 || uint32_t(ctx->width) > nk::proto::VideoPacket::kMaxSide ||
         uint32_t(ctx->height) > nk::proto::VideoPacket::kMaxSide)) {
        avcodec_free_context(&ctx);
        return -1;
    }
    // convertSound() falls back on this channel count when a frame carries no layout of its own,
    // so it must be positive.
    if (type == AVMEDIA_TYPE_AUDIO && (ctx->sample_rate <= 0 || ctx->ch_layout.nb_channels <= 0)) {
        avcodec_free_context(&ctx);
        return -1;
    }
    *out = ctx;
    return index;
}

}  // namespace

// Returns null with *error filled in when the file cannot be used; error must not be null. One
// decodable stream is enough, the other index then stays -1.
std::unique_ptr<MediaFile> MediaFile::open(const std::string& path, QString* error) {
    // FFmpeg's own lines about broken input would go to standard error; what
    // matters reaches the engine log as the error of the item.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
    std::unique_ptr<MediaFile> file(new MediaFile);
    Ctx& c = *file->m_ctx;
    if (const int rc = avformat_open_input(&c.format, path.c_str(), nullptr, nullptr); rc < 0) {
        *error = QStringLiteral("cannot be opened as media: %1").arg(avError(rc));
        return nullptr;
    }
    if (const int rc = avformat_find_stream_info(c.format, nullptr); rc < 0) {
        *error = QStringLiteral("its streams cannot be read: %1").arg(avError(rc));
        return nullptr;
    }
    file->m_video = openStream(c.format, AVMEDIA_TYPE_VIDEO, &c.video);
    file->m_audio = openStream(c.format, AVMEDIA_TYPE_AUDIO, &c.audio);
    if (file->m_video < 0 && file->m_audio < 0) {
        *error = QStringLiteral("holds no picture or sound stream we can decode");
        return nullptr;
    }
    c.packet = av_packet_alloc();
    file->m_frame = av_frame_alloc();
    if (!c.packet || !file->m_frame) {
        *error = QStringLiteral("out of memory");
        return nullptr;
    }
    // The container's duration is in microseconds: 2500000 becomes 2500 ms. An unknown duration is
    // negative and counts as 0, which sends the loop below to the streams.
    int64_t duration = c.format->duration > 0 ? av_rescale(c.format->duration, 1000, AV_TIME_BASE) : 0;
    for (int index : {file->m_video, file->m_audio}) {
        if (index < 0 || duration > 0) continue;
        const AVStream* s = c.format->streams[index];
        // Stream durations count in the stream's own time base: 180000 at 1/90000 is 2000 ms.
        // Video is asked first, and the first positive value wins.
        if (s->duration > 0) duration = av_rescale_q(s->duration, s->time_base, AVRational{1, 1000});
    }
    file->m_durationMs = uint32_t(std::clamp<int64_t>(duration, 0, UINT32_MAX));
    if (file->m_video >= 0) {
        const AVRational rate = av_guess_frame_rate(c.format, c.format->streams[file->m_video], nullptr);
        // The clamp keeps the frame arithmetic in receive() within bounds: half a frame is then
        // between 4 and 500 ms. Without a usable rate m_fps keeps its initial value.
        if (rate.num > 0 && rate.den > 0) file->m_fps = std::clamp(av_q2d(rate), 1.0, 120.0);
    }
    return file;
}

int MediaFile::width() const { return m_ctx->video ? m_ctx->video->width : 0; }
int MediaFile::height() const { return m_ctx->video ? m_ctx->video->height : 0; }

// Gives text such as "h264 1920x1080, aac 48000 Hz"; a stream that was not opened is left out.
QString MediaFile::describe() const {
    QStringList parts;
    if (m_ctx->video)
        parts << QStringLiteral("%1 %2x%3").arg(QLatin1String(avcodec_get_name(m_ctx->video->codec_id))).arg(width()).arg(height());
    if (m_ctx->audio)
        parts << QStringLiteral("%1 %2 Hz").arg(QLatin1String(avcodec_get_name(m_ctx->audio->codec_id))).arg(m_ctx->audio->sample_rate);
    return parts.join(QStringLiteral(", "));
}

// Moves to the target in two stages: the demuxer goes to a point at or before it, then receive()
// drops output up to m_dropBeforeMs. A failed move to 0 is tolerated; any other failure returns
// before the decoders and flags are touched.
bool MediaFile::seek(uint32_t ms, QString* error) {
    Ctx& c = *m_ctx;
    const int rc = av_seek_frame(c.format, -1, av_rescale(ms, AV_TIME_BASE, 1000), AVSEEK_FLAG_BACKWARD);
    if (rc < 0 && ms > 0) {
        *error = QStringLiteral("cannot move to %1 ms: %2").arg(ms).arg(avError(rc));
        return false;
    }
    // The decoders still hold frames from the old position, and after the end of the file they
    // accept no packets until flushed.
    if (c.video) avcodec_flush_buffers(c.video);
    if (c.audio) avcodec_flush_buffers(c.audio);
    // The resampler can hold back samples too; freeing it keeps old sound out of the new position,
    // and convertSound() builds another.
    swr_free(&c.swr);
    m_dropBeforeMs = ms;
    m_nextSoundMs = -1;
    m_demuxEnded = m_videoDrained = m_audioDrained = false;
    m_badPackets = 0;
    return true;
}

// Resamples the sound in m_frame into m_sound as mono at audio::kSampleRate, so the size of
// m_sound is also its number of sample frames. False means that this frame gave no usable sound.
bool MediaFile::convertSound() {
    Ctx& c = *m_ctx;
    const AVFrame* f = m_frame;
    // A channel layout may own memory, so this copy has to be released on each way out.
    AVChannelLayout in{};
    if (f->ch_layout.nb_channels > 0) av_channel_layout_copy(&in, &f->ch_layout);
    else av_channel_layout_default(&in, c.audio->ch_layout.nb_channels);
    // Only the number of channels is known here, so the default layout for that number is taken,
    // for example stereo for 2.
    if (in.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int n = in.nb_channels;
        av_channel_layout_uninit(&in);
        av_channel_layout_default(&in, n);
    }
    // The resampler carries state from one frame to the next, so it is rebuilt only when the rate,
    // format or layout changes in mid-stream.
    const bool same = c.swr && c.swrRate == f->sample_rate && c.swrFormat == f->format && av_channel_layout_compare(&c.swrLayout, &in) == 0;
    if (!same) {
        swr_free(&c.swr);
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (swr_alloc_set_opts2(&c.swr, &mono, AV_SAMPLE_FMT_S16, audio::kSampleRate, &in, AVSampleFormat(f->format), f->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(c.swr) < 0) {
            swr_free(&c.swr);
            av_channel_layout_uninit(&in);
            return false;
        }
        c.swrRate = f->sample_rate;
        c.swrFormat = f->format;
        av_channel_layout_uninit(&c.swrLayout);
        av_channel_layout_copy(&c.swrLayout, &in);
    }
    av_channel_layout_uninit(&in);
    // This is an upper bound that includes samples held back from earlier calls; the buffer is cut
    // to the real count after the conversion.
    const int capacity = swr_get_out_samples(c.swr, f->nb_samples);
    if (capacity <= 0) return false;
    m_sound.resize(size_t(capacity));
    uint8_t* out[] = {reinterpret_cast<uint8_t*>(m_sound.data())};
    const int made = swr_convert(c.swr, out, capacity, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    if (made < 0) return false;
    m_sound.resize(size_t(made));
    return true;
}

// True means that *out is set and the piece is ready. False means nothing more for now: the
// decoder wants a packet, has run dry (which sets its drained flag) or has reported an error.
bool MediaFile::receive(int stream, Read* out) {
    Ctx& c = *m_ctx;
    AVCodecContext* ctx = stream == m_video ? c.video : c.audio;
    bool& drained = stream == m_video ? m_videoDrained : m_audioDrained;
    const AVRational tb = c.format->streams[stream]->time_base;
    for (;;) {
        av_frame_unref(m_frame);
        const int rc = avcodec_receive_frame(ctx, m_frame);
        if (rc == AVERROR(EAGAIN)) return false;
        if (rc == AVERROR_EOF) {
            drained = true;
            return false;
        }
        if (rc < 0) {
            EngineLog::write(EngineLog::Warning, QStringLiteral("media: a frame cannot be decoded: %1").arg(avError(rc)));
            return false;
        }
        // A decoded frame of either stream ends the run of refused packets that sendPacket()
        // counts.
        m_badPackets = 0;
        const int64_t pts = m_frame->best_effort_timestamp;
        const bool timed = pts != AV_NOPTS_VALUE;
        const int64_t ms = timed ? av_rescale_q(pts, tb, AVRational{1, 1000}) : -1;
        if (stream == m_video) {
            // A picture shows until the next one: keep the one that covers the target.
            const int64_t halfFrame = int64_t(500 / m_fps);
            const int64_t at = timed ? ms : m_pictureMs + int64_t(1000 / m_fps);
            // With 25 fps halfFrame is 20, so for a target of 1000 ms a picture at 979 is dropped
            // and one at 980 is returned.
            if (at + halfFrame < m_dropBeforeMs) continue;
            m_pictureMs = std::max<int64_t>(at, 0);
            *out = Read::Picture;
            return true;
        }
        if (!convertSound()) {
            EngineLog::write(EngineLog::Warning, QStringLiteral("media: sound of this kind cannot be resampled"));
            continue;
        }
        int64_t at = timed ? ms : (m_nextSoundMs >= 0 ? m_nextSoundMs : 0);
        // Taken before the cut below, so it marks the end of the whole piece: 20 ms of sound
        // starting at 990 gives 1010, even if its first 10 ms are removed.
        m_nextSoundMs = at + int64_t(m_sound.size()) * 1000 / audio::kSampleRate;
        if (at < m_dropBeforeMs) {
            // For a piece at 990 and a target of 1000 this removes 10 ms of samples. The minimum
            // covers a piece that ends before the target: it is emptied and skipped.
            const int64_t drop = std::min<int64_t>(int64_t(m_sound.size()), (m_dropBeforeMs - at) * audio::kSampleRate / 1000);
            m_sound.erase(m_sound.begin(), m_sound.begin() + drop);
            at = m_dropBeforeMs;
        }
        if (m_sound.empty()) continue;
        m_soundMs = at;
        *out = Read::Sound;
        return true;
    }
}

// Moves the file on by one packet, or starts the draining of the decoders at its end. False sets
// *error and makes read() report Read::Error.
bool MediaFile::sendPacket(QString* error) {
    Ctx& c = *m_ctx;
    if (m_demuxEnded) {
        // Both decoders were flushed: whatever they still hold has come out.
        m_videoDrained = m_audioDrained = true;
        return true;
    }
    const int rc = av_read_frame(c.format, c.packet);
    // A read error with the input at its end also counts as the end, so a file that is cut short
    // still plays out what was decoded.
    if (rc == AVERROR_EOF || (rc < 0 && avio_feof(c.format->pb))) {
        m_demuxEnded = true;
        // A null packet tells a decoder that no more input follows, so it gives out the frames it
        // was still holding back.
        if (c.video) avcodec_send_packet(c.video, nullptr);
        if (c.audio) avcodec_send_packet(c.audio, nullptr);
        return true;
    }
    if (rc < 0) {
        *error = QStringLiteral("the file cannot be read on: %1").arg(avError(rc));
        return false;
    }
    AVCodecContext* ctx = c.packet->stream_index == m_video ? c.video : c.packet->stream_index == m_audio ? c.audio : nullptr;
    if (ctx) {
        const int sent = avcodec_send_packet(ctx, c.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            if (m_badPackets == 0)
                EngineLog::write(EngineLog::Warning, QStringLiteral("media: a packet cannot be decoded: %1").arg(avError(sent)));
            ++m_badPackets;
        }
    }
    // The packet is reused for the next read, so its data is released here, also for packets of
    // streams that nobody decodes.
    av_packet_unref(c.packet);
    if (m_badPackets >= kMaxBadPackets) {
        *error = QStringLiteral("%1 packets in a row cannot be decoded").arg(m_badPackets);
        return false;
    }
    return true;
}

// Takes finished output before feeding more input, video ahead of audio. The end is reported once
// both streams are drained, a missing stream counting as drained.
MediaFile::Read MediaFile::read(QString* error) {
    for (;;) {
        Read out = Read::End;
        if (m_video >= 0 && !m_videoDrained && receive(m_video, &out)) return out;
        if (m_audio >= 0 && !m_audioDrained && receive(m_audio, &out)) return out;
        if ((m_video < 0 || m_videoDrained) && (m_audio < 0 || m_audioDrained)) return Read::End;
        if (!sendPacket(error)) return Read::Error;
    }
}

}  // namespace nk::engine::media
