/*
 * Holds the single open page and the state of its step animation, and tells the sink when to
 * redraw and when to tick. Both OpenFile forms check their input and then meet in open, which
 * replaces the page only after image and configuration have both been accepted. An animation
 * starts in GotoAnimation and advances by the host's calls to callOnTimer; no timer is owned here.
 * Draw hands the renderer pointers into the open page, with a generation number that tells it when
 * its texture is out of date.
 */
#include "PagePlayer.h"

#include "AnimationConfig.h"
#include "PageImage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

namespace nk::swfview {

namespace {

void log(const QString& line) { std::fprintf(stderr, "SwfView: %s\n", line.toUtf8().constData()); }

// At most limit + 1 bytes, so that a file over the limit is told apart
// without reading it all; an empty array (and *ok false) when unreadable.
QByteArray readBounded(const char* path, qsizetype limit, bool* ok) {
    QFile file(QString::fromUtf8(path));
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok) return {};
    return file.read(limit + 1);
}

}  // namespace

void PagePlayer::setSwfPlayerSink(SwfPlayerSink* sink) { m_sink = sink; }

int PagePlayer::isFileOpened() { return m_page ? 1 : 0; }

// The result is false in each case, so an OpenFile can log and answer 0 in one statement. The page
// already open is left as it is.
bool PagePlayer::refuse(const QString& reason) {
    log(QStringLiteral("open refused: ") + reason);
    return false;
}

int PagePlayer::OpenFile(const unsigned char* swfBuffer, int swfSize, const unsigned char* xmlBuffer, int xmlSize,
                         int pageId) {
    if (!swfBuffer) return refuse(QStringLiteral("no page data"));
    // Lengths are checked before the copies below, because QByteArray takes a negative length to
    // mean a zero-terminated string and would look for the end itself.
    if (swfSize <= 0) return refuse(QStringLiteral("page data length %1").arg(swfSize));
    if (swfSize > kMaxPageBytes) return refuse(QStringLiteral("page data of %1 bytes exceeds %2").arg(swfSize).arg(kMaxPageBytes));
    if (xmlSize < 0) return refuse(QStringLiteral("configuration length %1").arg(xmlSize));
    if (xmlSize > 0 && !xmlBuffer) return refuse(QStringLiteral("no configuration bytes for length %1").arg(xmlSize));
    if (xmlSize > kMaxConfigBytes)
        return refuse(QStringLiteral("configuration of %1 bytes exceeds %2").arg(xmlSize).arg(kMaxConfigBytes));
    // Copies: the caller's buffers are read during this call only.
    const QByteArray data(reinterpret_cast<const char*>(swfBuffer), swfSize);
    const QByteArray config = xmlSize > 0 ? QByteArray(reinterpret_cast<const char*>(xmlBuffer), xmlSize) : QByteArray();
    return open(data, config, pageId) ? 1 : 0;
}

int PagePlayer::OpenFile(const char* path, const char* xmlUrl, int pageId) {
    if (!path) return refuse(QStringLiteral("no page path"));
    bool ok = false;
    const QByteArray data = readBounded(path, kMaxPageBytes, &ok);
    if (!ok) return refuse(QStringLiteral("page file cannot be read"));
    if (data.size() > kMaxPageBytes) return refuse(QStringLiteral("page file exceeds %1 bytes").arg(kMaxPageBytes));
    if (data.isEmpty()) return refuse(QStringLiteral("page file is empty"));
    QByteArray config;
    // A null xmlUrl leaves the configuration empty, which gives a page without steps; an empty
    // configuration file does the same.
    if (xmlUrl) {
        config = readBounded(xmlUrl, kMaxConfigBytes, &ok);
        if (!ok) return refuse(QStringLiteral("configuration file cannot be read"));
        if (config.size() > kMaxConfigBytes)
            return refuse(QStringLiteral("configuration file exceeds %1 bytes").arg(kMaxConfigBytes));
    }
    return open(data, config, pageId) ? 1 : 0;
}

bool PagePlayer::open(const QByteArray& data, const QByteArray& config, int pageId) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    uchar length[8];
    // The length goes in first so that the border between the two parts counts. Without it, data
    // "ab" with configuration "c" would hash the same bytes as data "a" with configuration "bc".
    qToBigEndian<quint64>(quint64(data.size()), length);
    hash.addData(QByteArrayView(length, 8));
    hash.addData(data);
    hash.addData(config);
    const QByteArray digest = hash.result();

    // The page already open: its step stays, so that a redraw of the page
    // (an erased annotation, a highlighter stroke) keeps the step shown.
    if (m_page && m_page->id == pageId && m_page->digest == digest) {
        // m_sink is tested anew for the second event, so a sink cleared during NeedDraw is not
        // called again.
        if (m_sink) m_sink->NeedDraw(this);
        if (m_sink) m_sink->OnOpenComplete(this, pageId);
        return true;
    }

    QString error;
    QImage image = PageImage::decode(data, &error);
    if (image.isNull()) return refuse(error);
    std::optional<QList<QRect>> steps = AnimationConfig::parse(config, image.size(), &error);
    if (!steps) return refuse(error);

    // Nothing can be refused from here on. Stopping first ends the earlier page's timer, and a
    // tick that still arrives finds no animation and does not move the new page.
    stopAnimation();
    m_page = Page{pageId, digest, std::move(image), std::move(*steps)};
    // The renderer compares this number with the one kept beside its texture and uploads the image
    // again when they differ.
    ++m_generation;
    m_step = 0;
    m_from = 0;
    if (m_sink) m_sink->NeedDraw(this);
    if (m_sink) m_sink->OnOpenComplete(this, pageId);
    return true;
}

void PagePlayer::CloseFile() {
    if (!m_page) return;
    stopAnimation();
    m_page.reset();
    ++m_generation;
    m_step = 0;
    m_from = 0;
    if (m_sink) m_sink->NeedDraw(this);
}

// Reads and decodes nothing: the page, its step and a running animation stay, and the sink gets
// the two events of a successful open again.
int PagePlayer::ReOpenFile() {
    if (!m_page) return 0;
    if (m_sink) m_sink->NeedDraw(this);
    if (m_sink) m_sink->OnOpenComplete(this, m_page->id);
    return 1;
}

// Linear between m_from and m_step: going from step 1 to 2, after 2 of 5 ticks, gives 1 + 1 * 2 /
// 5 = 1.4. With no animation running, m_from and m_tick play no part.
double PagePlayer::position() const {
    if (!m_animating) return m_step;
    return m_from + (m_step - m_from) * double(m_tick) / kAnimationTicks;
}

void PagePlayer::Draw(void*) {
    if (m_sink) m_sink->OnBeginDraw(this);
    PageRenderer::Frame frame;
    // Filled after OnBeginDraw, so the frame shows whatever state the sink left there. The
    // pointers are borrowed from m_page for this one draw; without a page they are null and only
    // the background is drawn.
    frame.image = m_page ? &m_page->image : nullptr;
    frame.generation = m_generation;
    frame.steps = m_page ? &m_page->steps : nullptr;
    frame.position = position();
    frame.viewport = m_viewport;
    frame.background = m_background;
    if (!m_renderer.draw(frame)) {
        // Static, so the message comes once per process and not once per frame.
        static bool logged = false;
        if (!logged) log(QStringLiteral("Draw without a current OpenGL context draws nothing"));
        logged = true;
    }
    // Sent even when the renderer drew nothing, so a sink can pair it with OnBeginDraw.
    if (m_sink) m_sink->OnEndDraw(this);
}

void PagePlayer::SetViewPort(float x, float viewY, float viewW, float viewH) {
    // NaN or infinite values leave the viewport as it was.
    if (!qIsFinite(x) || !qIsFinite(viewY) || !qIsFinite(viewW) || !qIsFinite(viewH)) return;
    // A zero or negative size is stored too; the renderer then keeps to the viewport already set
    // in the context.
    m_viewport = QRectF(x, viewY, viewW, viewH);
}

void PagePlayer::SetBkColor(int red, int green, int blue) {
    // QColor treats components outside 0 to 255 as an invalid colour, so 300 becomes 255 and -5
    // becomes 0.
    m_background = QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

int PagePlayer::GetFrameCount() { return m_page ? int(m_page->steps.size()) : 0; }

int PagePlayer::IsBitmapFontEnable() { return m_bitmapFont ? 1 : 0; }

void PagePlayer::EnableBitmapFont(int enable) { m_bitmapFont = (enable & 1) != 0; }

void PagePlayer::stopAnimation() {
    // The early return keeps OnKillTimer from being sent when no animation runs. m_step is left at
    // the target, so position() jumps there once m_animating is cleared.
    if (!m_animating) return;
    m_animating = false;
    m_tick = 0;
    if (m_sink) m_sink->OnKillTimer(this);
}

void PagePlayer::callOnTimer() {
    if (!m_animating) return;
    ++m_tick;
    // On the fifth tick the animation is ended before NeedDraw goes out, so a sink that draws at
    // once gets exactly m_step as the position.
    const bool done = m_tick >= kAnimationTicks;
    if (done) {
        m_animating = false;
        m_tick = 0;
    }
    if (m_sink) m_sink->NeedDraw(this);
    if (done && m_sink) m_sink->OnKillTimer(this);
}

void PagePlayer::GotoAnimation(int step, int animation) {
    if (!m_page) return;
    // Step 0 leaves all rectangles covered and the list's size uncovers them all; with 3 steps a
    // request for 7 becomes 3.
    const int target = std::clamp(step, 0, int(m_page->steps.size()));
    if (animation & 1) {
        if (target == m_step) return;  // there already, or on the way
        // Taken before m_step and m_tick change, because position() is computed from them. A new
        // target in mid-animation thus starts from what is on screen: 2 ticks into 0 to 1, going
        // to 2 starts at 0.4. OnSetTimer is then sent again with no OnKillTimer between, so a sink
        // has to accept a repeated start.
        m_from = position();
        m_step = target;
        m_tick = 0;
        m_animating = true;
        if (m_sink) m_sink->OnSetTimer(this);
        return;
    }
    stopAnimation();
    m_step = target;
    m_from = target;
    if (m_sink) m_sink->NeedDraw(this);
}

int PagePlayer::nextAnimation() {
    // m_step is the target and not the drawn position, so calls made during an animation count on
    // from it: on a three-step page two quick calls answer 1 and 2. Without a page the answer is
    // -1 as well.
    if (!m_page || m_step >= m_page->steps.size()) return -1;
    GotoAnimation(m_step + 1, 1);
    return m_step;
}

int PagePlayer::getVersion() { return kVersion; }

}  // namespace nk::swfview
