/*
 * Writes media files with known contents through FFmpeg and reads a picture's number back. write()
 * sets up the encoders and the container, then makes pictures and tone blocks in time order and
 * passes each through encode() to the muxer; in its other mode it writes a single subtitle packet.
 * drawPicture() stamps the frame number into a band of black and white cells, and stampOf()
 * recovers it from a YUYV picture. The two share the cell count, bit order and band height, so a
 * change to one needs the same change in the other.
 */
#include "TestMedia.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace nk::engine::media {

namespace {

// The band: a white guard cell, kStampBits cells (most significant bit first,
// white for 1), a black guard cell; an eighth of the picture high.
constexpr int kCells = TestMedia::kStampBits + 2;
// The ends of the usual 8-bit video luma range. stampOf() takes 160 and above as white and 90 and
// below as black, which leaves room for coding and scaling losses.
constexpr uint8_t kWhite = 235, kBlack = 16;

QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Owns what write() allocates, so that each early return frees it. The streams belong to the
// format context and are not freed on their own.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    ~Output() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The file is closed while the context that holds its pointer still exists.
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

// Sends one frame and writes out the packets that are ready. A null frame flushes the encoder,
// after which it takes no more frames.
bool encode(Output& o, AVCodecContext* ctx, AVStream* stream, const AVFrame* frame, QString* error) {
    if (const int rc = avcodec_send_frame(ctx, frame); rc < 0) {
        *error = QStringLiteral("encoding: %1").arg(avError(rc));
        return false;
    }
    for (;;) {
        const int rc = avcodec_receive_packet(ctx, o.packet);
        // EAGAIN means the encoder wants another frame first, EOF that a flush has handed out
        // everything; both are the normal end.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) {
            *error = QStringLiteral("encoding: %1").arg(avError(rc));
            return false;
        }
        // Encoder ticks become stream ticks: at 25 fps frame 50 is 2 s, which is 25600 in a
        // 1/12800 time base.
        av_packet_rescale_ts(o.packet, ctx->time_base, stream->time_base);
        o.packet->stream_index = stream->index;
        if (const int w = av_interleaved_write_frame(o.format, o.packet); w < 0) {
            *error = QStringLiteral("writing: %1").arg(avError(w));
            return false;
        }
    }
}

void drawPicture(AVFrame* f, int n, int fps) {
    const int w = f->width, h = f->height;
    // An eighth of the height, but at least 8 rows: 240 gives 30, while 48 gives 8 instead of 6.
    const int band = std::max(8, h / 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t value;
            if (y < band) {
                const int cell = x * kCells / w;
                // Cell 1 shows the highest bit and cell kStampBits bit 0. The last cell fails both
                // tests and stays black as the closing guard.
                const bool white = cell == 0 || (cell <= TestMedia::kStampBits && ((n >> (TestMedia::kStampBits - cell)) & 1));
                value = white ? kWhite : kBlack;
            } else {
                // Diagonal stripes that move a little every frame.
                value = uint8_t(64 + ((x + y + n * 8) / 16 % 2) * 96 + (y * 32 / h));
            }
            f->data[0][y * f->linesize[0] + x] = value;
        }
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            // A chroma row covers two luma rows, hence y * 2. Inside the band chroma is 128,
            // neutral grey, so that the stamp has no colour.
            const bool band_ = y * 2 < band;
            f->data[1][y * f->linesize[1] + x] = band_ ? 128 : uint8_t(128 + 60 * std::sin((x + n) * 0.05));
            f->data[2][y * f->linesize[2] + x] = band_ ? 128 : uint8_t(128 + 60 * std::cos((y + n * 2.0 / fps * 10) * 0.05));
        }
}

}  // namespace

// The container follows from the file name. Returns false with `error` set on failure, so `error`
// must not be null.
bool TestMedia::write(const QString& path, QString* error) const {
    Output o;
    const QByteArray file = path.toLocal8Bit();
    if (const int rc = avformat_alloc_output_context2(&o.format, nullptr, nullptr, file.constData()); rc < 0 || !o.format) {
        *error = QStringLiteral("no container for this name: %1").arg(avError(rc));
        return false;
    }
    o.packet = av_packet_alloc();
    o.frame = av_frame_alloc();
    // Some containers keep the codec headers in the file header instead of the packets. The
    // encoders have to know this before they are opened.
    const bool globalHeader = o.format->oformat->flags & AVFMT_GLOBALHEADER;
    // Makes a file with neither pictures nor sound, which MediaFile::open() refuses. No encoder is
    // involved, so the stream's parameters are filled in by hand.
    if (subtitlesOnly) {
        AVStream* s = avformat_new_stream(o.format, nullptr);
        s->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
        s->codecpar->codec_id = AV_CODEC_ID_SUBRIP;
        s->time_base = {1, 1000};
    }
    if (picture && !subtitlesOnly) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!codec) {
            *error = QStringLiteral("no MPEG-4 encoder");
            return false;
        }
        o.video = avcodec_alloc_context3(codec);
        o.video->width = width;
        o.video->height = height;
        o.video->time_base = {1, fps};
        o.video->framerate = {fps, 1};
        o.video->pix_fmt = AV_PIX_FMT_YUV420P;
        o.video->gop_size = std::max(1, fps / 2);  // a key frame every half second
        // Without B-frames the packets leave the encoder in presentation order.
        o.video->max_b_frames = 0;
        // Fixed quantiser instead of a bit rate: 2 is the finest and 31 the coarsest, and values
        // outside are pulled in.
        o.video->flags |= AV_CODEC_FLAG_QSCALE;
        o.video->global_quality = FF_QP2LAMBDA * std::clamp(quality, 2, 31);
        if (globalHeader) o.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int rc = avcodec_open2(o.video, codec, nullptr); rc < 0) {
            *error = QStringLiteral("MPEG-4 encoder: %1").arg(avError(rc));
            return false;
        }
        o.videoStream = avformat_new_stream(o.format, nullptr);
        // Copied after the encoder was opened, so that headers it produced on opening reach the
        // stream.
        avcodec_parameters_from_context(o.videoStream->codecpar, o.video);
        o.videoStream->time_base = o.video->time_base;
    }
    if (sound && !subtitlesOnly) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        o.audio = avcodec_alloc_context3(codec);
        o.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        // Stereo at 44100 Hz differs from the engine's 48 kHz mono, so reading the file back
        // exercises the resampler.
        o.audio->sample_rate = 44100;
        av_channel_layout_default(&o.audio->ch_layout, 2);
        o.audio->time_base = {1, 44100};
        if (globalHeader) o.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int rc = avcodec_open2(o.audio, codec, nullptr); rc < 0) {
            *error = QStringLiteral("PCM encoder: %1").arg(avError(rc));
            return false;
        }
        o.audioStream = avformat_new_stream(o.format, nullptr);
        avcodec_parameters_from_context(o.audioStream->codecpar, o.audio);
        o.audioStream->time_base = o.audio->time_base;
    }
    if (const int rc = avio_open(&o.format->pb, file.constData(), AVIO_FLAG_WRITE); rc < 0) {
        *error = QStringLiteral("cannot be written: %1").arg(avError(rc));
        return false;
    }
    // The muxer may replace the streams' time bases here, so packets are rescaled to the values
    // that stand afterwards.
    if (const int rc = avformat_write_header(o.format, nullptr); rc < 0) {
        *error = QStringLiteral("header: %1").arg(avError(rc));
        return false;
    }
    if (subtitlesOnly) {
        static const char kLine[] = "one line of text";
        if (av_new_packet(o.packet, int(sizeof kLine - 1)) < 0) {
            *error = QStringLiteral("out of memory");
            return false;
        }
        // The 16 characters go in without the closing zero byte.
        memcpy(o.packet->data, kLine, sizeof kLine - 1);
        o.packet->pts = o.packet->dts = 0;
        o.packet->duration = 1000;
        o.packet->stream_index = 0;
        av_packet_rescale_ts(o.packet, AVRational{1, 1000}, o.format->streams[0]->time_base);
        if (const int rc = av_interleaved_write_frame(o.format, o.packet); rc < 0) {
            *error = QStringLiteral("writing: %1").arg(avError(rc));
            return false;
        }
    }
    // Both counts are rounded: 1.5 s at 25 fps gives 38 pictures and 66150 samples. With subtitles
    // only both are 0, and the loop and flushes below are skipped.
    const int frames = o.video ? int(std::lround(seconds * fps)) : 0;
    const int64_t samples = o.audio ? int64_t(std::llround(seconds * 44100)) : 0;
    constexpr int kBlock = 1024;
    int n = 0;
    int64_t s = 0;
    double phase = 0;
    while (n < frames || s < samples) {
        // Whichever stream is behind goes next, so that the file interleaves.
        const bool videoNext = n < frames && (s >= samples || double(n) / fps <= double(s) / 44100);
        // Drops the last buffer before a new one is allocated; the encoder may still hold a
        // reference to the old one, so it is not drawn over.
        av_frame_unref(o.frame);
        if (videoNext) {
            o.frame->format = AV_PIX_FMT_YUV420P;
            o.frame->width = width;
            o.frame->height = height;
            if (av_frame_get_buffer(o.frame, 0) < 0) {
                *error = QStringLiteral("out of memory");
                return false;
            }
            drawPicture(o.frame, n, fps);
            // The time base is 1/fps, so the timestamp is the same number that was just stamped
            // into the picture.
            o.frame->pts = n++;
            if (!encode(o, o.video, o.videoStream, o.frame, error)) return false;
        } else {
            // The last block is what remains: one second is 43 blocks of 1024 and one of 68.
            const int count = int(std::min<int64_t>(kBlock, samples - s));
            o.frame->format = AV_SAMPLE_FMT_S16;
            o.frame->sample_rate = 44100;
            av_channel_layout_default(&o.frame->ch_layout, 2);
            o.frame->nb_samples = count;
            if (av_frame_get_buffer(o.frame, 0) < 0) {
                *error = QStringLiteral("out of memory");
                return false;
            }
            auto* out = reinterpret_cast<int16_t*>(o.frame->data[0]);
            for (int i = 0; i < count; ++i) {
                // Half of full scale, the same in both channels. The phase carries over from block
                // to block, so the tone has no jump at their edges.
                const auto v = int16_t(std::lround(std::sin(phase) * 16384));
                out[2 * i] = out[2 * i + 1] = v;
                phase += 2 * M_PI * toneHz / 44100;
                if (phase > 2 * M_PI) phase -= 2 * M_PI;
            }
            o.frame->pts = s;
            s += count;
            if (!encode(o, o.audio, o.audioStream, o.frame, error)) return false;
        }
    }
    // The encoders may still hold packets, which have to be written before the trailer.
    if (o.video && !encode(o, o.video, o.videoStream, nullptr, error)) return false;
    if (o.audio && !encode(o, o.audio, o.audioStream, nullptr, error)) return false;
    if (const int rc = av_write_trailer(o.format); rc < 0) {
        *error = QStringLiteral("trailer: %1").arg(avError(rc));
        return false;
    }
    return true;
}

// Returns the frame number, or -1 when no stamp can be read. Rows must follow each other without
// padding, 2 bytes a pixel with luma first. Cells are found in proportion to the width, so the
// picture may have been scaled since it was drawn.
int TestMedia::stampOf(const uint8_t* yuyv, int width, int height) {
    if (!yuyv || width < kCells * 2 || height < 16) return -1;
    const int band = std::max(8, height / 8);
    auto lumaAt = [&](int cell) {
        // The middle of the cell: with cells 20 pixels wide, cell 3 is read around x = 70. The
        // mean of 5 x 3 pixels evens out coding noise.
        const int cx = (2 * cell + 1) * width / (2 * kCells), cy = band / 2;
        int sum = 0, count = 0;
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x, ++count) sum += yuyv[(size_t(y) * width + x) * 2];
        return sum / count;
    };
    // The guards must be white on the left and black on the right, so a picture of one even shade
    // is turned down.
    if (lumaAt(0) < 160 || lumaAt(kCells - 1) > 90) return -1;
    int n = 0;
    for (int cell = 1; cell <= kStampBits; ++cell) {
        const int y = lumaAt(cell);
        if (y > 90 && y < 160) return -1;  // neither: no stamp here
        // The highest bit comes first: white, black, white builds up 1, 2, 5.
        n = (n << 1) | (y >= 160 ? 1 : 0);
    }
    return n;
}

}  // namespace nk::engine::media
