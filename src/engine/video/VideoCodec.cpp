/*
 * Wraps libvpx encoding and decoding and works out the bit rates for streams. An encoder is opened
 * for one size, its picture is filled through input(), and encode() passes the coded frames to a
 * callback before it returns. A decoder is opened for one codec and decode() returns a view of its
 * picture. Both own a heap-allocated codec context whose null pointer means closed, and reopening
 * always closes first.
 */
#include "VideoCodec.h"

#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>

namespace nk::engine::video {

namespace {

// Scales linearly with pixels per second, rounds and then clamps. A camera at 1280 x 720 and 30
// fps has six times the base rate's pixels, so 650 becomes 3900; one at 160 x 120 and 15 fps comes
// to 41 and is raised to 100.
int scaled(int base, double baseRate, int width, int height, int fps) {
    const double rate = double(std::max(1, width)) * double(std::max(1, height)) * double(std::max(1, fps));
    return std::clamp(int(base * rate / baseRate + 0.5), 100, 6000);
}

// Reads its text out of the context, so it must be called before the context is deleted.
QString vpxError(vpx_codec_ctx_t* codec, const char* what) {
    const char* detail = codec ? vpx_codec_error_detail(codec) : nullptr;
    return QStringLiteral("%1: %2%3")
        .arg(QLatin1String(what), QString::fromUtf8(codec ? vpx_codec_error(codec) : "no codec"),
             detail ? QStringLiteral(" (%1)").arg(QString::fromUtf8(detail)) : QString());
}

}  // namespace

int targetKbps(StreamKind kind, int width, int height, int fps) {
    return kind == StreamKind::Camera ? scaled(650, 640.0 * 480 * 15, width, height, fps)
                                      : scaled(2500, 1920.0 * 1080 * 5, width, height, fps);
}

int floorKbps(StreamKind kind, int width, int height, int fps) {
    // The 60 takes over for targets below 300. As a target is at least 100, the floor always stays
    // below it.
    return std::max(60, targetKbps(kind, width, height, fps) / 5);
}

VideoEncoder::~VideoEncoder() { close(); }

// libvpx frees its own state in vpx_codec_destroy, while the context struct was allocated here and
// is deleted separately. Clearing the pointers lets open() and the destructor call this on an
// encoder that is already closed.
void VideoEncoder::close() {
    if (m_codec) {
        vpx_codec_destroy(m_codec);
        delete m_codec;
        m_codec = nullptr;
    }
    if (m_image) {
        vpx_img_free(m_image);
        m_image = nullptr;
    }
}

bool VideoEncoder::open(StreamKind kind, int width, int height, int fps, int kbps, QString* error) {
    // Done before anything can fail, so a failed open leaves the encoder closed rather than
    // running with its old settings.
    close();
    vpx_codec_iface_t* iface = kind == StreamKind::Camera ? vpx_codec_vp8_cx() : vpx_codec_vp9_cx();
    vpx_codec_enc_cfg_t cfg;
    if (vpx_codec_enc_config_default(iface, &cfg, 0) != VPX_CODEC_OK) {
        if (error) *error = QStringLiteral("no default encoder configuration");
        return false;
    }
    // The rate becomes the denominator of the time base, which must not be 0.
    fps = std::max(1, fps);
    cfg.g_w = unsigned(width);
    cfg.g_h = unsigned(height);
    // One tick is one picture, which is why encode() advances m_pts by 1 and passes a duration of
    // 1.
    cfg.g_timebase = {1, fps};
    // The comparison is strict: a share of exactly 1280 x 720 gets 2 threads, one of 1920 x 1080
    // gets 4.
    cfg.g_threads = kind == StreamKind::Camera ? 1 : (width * height > 1280 * 720 ? 4 : 2);
    // No lookahead: the encoder holds no pictures back, so each one comes out of the encode() call
    // that put it in.
    cfg.g_lag_in_frames = 0;
    cfg.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
    cfg.g_pass = VPX_RC_ONE_PASS;
    cfg.rc_end_usage = VPX_CBR;
    cfg.rc_target_bitrate = unsigned(kbps);
    cfg.rc_min_quantizer = kind == StreamKind::Camera ? 4 : 2;
    cfg.rc_max_quantizer = kind == StreamKind::Camera ? 40 : 24;
    cfg.rc_undershoot_pct = 50;
    cfg.rc_overshoot_pct = 50;
    // The three buffer sizes are in milliseconds of data at the target rate, so they scale along
    // when setKbps() changes it.
    cfg.rc_buf_initial_sz = 500;
    cfg.rc_buf_optimal_sz = 600;
    cfg.rc_buf_sz = 1000;
    // Keeps the encoder from skipping pictures to hold its rate; congestion has to be answered
    // with a lower rate instead.
    cfg.rc_dropframe_thresh = 0;
    // Key frames come when the engine asks (a new receiver, a lost picture)
    // and at its own period; the encoder adds none.
    cfg.kf_mode = VPX_KF_DISABLED;
    auto* codec = new vpx_codec_ctx_t{};
    if (vpx_codec_enc_init(codec, iface, &cfg, 0) != VPX_CODEC_OK) {
        if (error) *error = vpxError(codec, "encoder refused its settings");
        delete codec;
        return false;
    }
    if (kind == StreamKind::Camera) {
        vpx_codec_control(codec, VP8E_SET_CPUUSED, 8);
        vpx_codec_control(codec, VP8E_SET_NOISE_SENSITIVITY, 0);
        // A percentage of the average picture's share of the rate. At 650 kbit/s and 15 fps that
        // share is about 43 kbit, so a key frame may take up to about 650 kbit.
        vpx_codec_control(codec, VP8E_SET_MAX_INTRA_BITRATE_PCT, 1500);
    } else {
        vpx_codec_control(codec, VP8E_SET_CPUUSED, 8);
        vpx_codec_control(codec, VP9E_SET_TUNE_CONTENT, int(VP9E_CONTENT_SCREEN));
        vpx_codec_control(codec, VP9E_SET_AQ_MODE, 3);
        vpx_codec_control(codec, VP8E_SET_STATIC_THRESHOLD, 1);
        vpx_codec_control(codec, VP8E_SET_MAX_INTRA_BITRATE_PCT, 3000);
        // The value is a base-2 logarithm: 2 asks for four tile columns, which the threads can
        // code side by side.
        vpx_codec_control(codec, VP9E_SET_TILE_COLUMNS, width >= 1280 ? 2 : 0);
        vpx_codec_control(codec, VP9E_SET_ROW_MT, 1);
    }
    m_image = vpx_img_alloc(nullptr, VPX_IMG_FMT_I420, unsigned(width), unsigned(height), 32);
    // The codec is still only a local here, so it has to be destroyed by hand; close() would not
    // find it.
    if (!m_image) {
        vpx_codec_destroy(codec);
        delete codec;
        if (error) *error = QStringLiteral("no memory for a %1 x %2 picture").arg(width).arg(height);
        return false;
    }
    // The members are set only once both the codec and the picture exist, so isOpen() also implies
    // a usable input().
    m_codec = codec;
    m_kind = kind;
    m_width = width;
    m_height = height;
    m_kbps = kbps;
    m_pts = 0;
    return true;
}

// The view points into m_image and is dangling after close() or another open(). While the encoder
// is closed its planes are null, which callers can test.
I420View VideoEncoder::input() const {
    I420View view;
    if (!m_image) return view;
    view.y = m_image->planes[VPX_PLANE_Y];
    view.u = m_image->planes[VPX_PLANE_U];
    view.v = m_image->planes[VPX_PLANE_V];
    view.strideY = m_image->stride[VPX_PLANE_Y];
    view.strideU = m_image->stride[VPX_PLANE_U];
    view.strideV = m_image->stride[VPX_PLANE_V];
    view.width = m_width;
    view.height = m_height;
    return view;
}

bool VideoEncoder::encode(bool forceKey, const Output& out, QString* error) {
    if (!m_codec) {
        if (error) *error = QStringLiteral("encoder not open");
        return false;
    }
    // The first picture is a key frame whatever the caller says.
    const vpx_enc_frame_flags_t flags = forceKey || m_pts == 0 ? VPX_EFLAG_FORCE_KF : 0;
    if (vpx_codec_encode(m_codec, m_image, m_pts++, 1, flags, VPX_DL_REALTIME) != VPX_CODEC_OK) {
        if (error) *error = vpxError(m_codec, "encoding failed");
        return false;
    }
    vpx_codec_iter_t iter = nullptr;
    // One call may yield several packets, and those that are not coded frames are skipped. The
    // bytes belong to libvpx, so `out` must use or copy them before the next encode.
    while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(m_codec, &iter)) {
        if (pkt->kind != VPX_CODEC_CX_FRAME_PKT) continue;
        out(static_cast<const uint8_t*>(pkt->data.frame.buf), pkt->data.frame.sz, (pkt->data.frame.flags & VPX_FRAME_IS_KEY) != 0);
    }
    return true;
}

void VideoEncoder::setKbps(int kbps) {
    if (!m_codec || kbps == m_kbps || kbps <= 0) return;
    // Starts from the configuration in use so that only the rate changes.
    vpx_codec_enc_cfg_t cfg = *m_codec->config.enc;
    cfg.rc_target_bitrate = unsigned(kbps);
    // m_kbps keeps the old value when libvpx refuses, so asking for the same rate again makes
    // another attempt.
    if (vpx_codec_enc_config_set(m_codec, &cfg) == VPX_CODEC_OK) m_kbps = kbps;
}

VideoDecoder::~VideoDecoder() { close(); }

void VideoDecoder::close() {
    if (!m_codec) return;
    vpx_codec_destroy(m_codec);
    delete m_codec;
    m_codec = nullptr;
}

bool VideoDecoder::open(Codec codec, QString* error) {
    close();
    auto* ctx = new vpx_codec_ctx_t{};
    vpx_codec_dec_cfg_t cfg{};
    cfg.threads = 1;
    if (vpx_codec_dec_init(ctx, codec == Codec::Vp8 ? vpx_codec_vp8_dx() : vpx_codec_vp9_dx(), &cfg, 0) != VPX_CODEC_OK) {
        if (error) *error = vpxError(ctx, "decoder would not start");
        delete ctx;
        return false;
    }
    m_codec = ctx;
    m_codecKind = codec;
    return true;
}

bool VideoDecoder::decode(const uint8_t* data, size_t bytes, I420View* picture, QString* error) {
    if (!m_codec) {
        if (error) *error = QStringLiteral("decoder not open");
        return false;
    }
    // The upper bound keeps the cast to unsigned below from cutting the size short.
    if (!data || bytes == 0 || bytes > 0x7fffffff) {
        if (error) *error = QStringLiteral("empty frame");
        return false;
    }
    if (vpx_codec_decode(m_codec, data, unsigned(bytes), nullptr, 0) != VPX_CODEC_OK) {
        if (error) *error = vpxError(m_codec, "corrupt frame");
        return false;
    }
    vpx_codec_iter_t iter = nullptr;
    // If the decoder gives several pictures for one packet, the last one is kept.
    const vpx_image_t* img = nullptr;
    while (const vpx_image_t* next = vpx_codec_get_frame(m_codec, &iter)) img = next;
    // I420View implies chroma planes halved both ways; another layout would be read with the wrong
    // plane sizes.
    if (!img || img->fmt != VPX_IMG_FMT_I420) {
        if (error) *error = img ? QStringLiteral("picture not in I420") : QStringLiteral("frame shows no picture");
        return false;
    }
    picture->y = img->planes[VPX_PLANE_Y];
    picture->u = img->planes[VPX_PLANE_U];
    picture->v = img->planes[VPX_PLANE_V];
    picture->strideY = img->stride[VPX_PLANE_Y];
    picture->strideU = img->stride[VPX_PLANE_U];
    picture->strideV = img->stride[VPX_PLANE_V];
    // The displayed size, not the allocated one, which may be padded. The receiver compares it
    // with the size in the packet.
    picture->width = int(img->d_w);
    picture->height = int(img->d_h);
    return true;
}

}  // namespace nk::engine::video
