/*
 * Fits and draws received video and shared content, with one flow for both stream panes: a frame
 * is stored, then measured, and reaches a video view only while a participant is bound and the
 * pane is not hidden. The view is made on demand through virtual calls that each stream pane
 * answers with its own kind. The desktop pane adds a path for images, and drawing on either path
 * first takes down the other's view. Binding a participant and requesting its stream are separate
 * calls; binding comes first, as a request with id 0 does nothing.
 */
#include "meeting/multiview/QNMultiMediaPanes.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "docview/MyDocumentView.h"
#include "document/VLDocManager.h"
#include "media/VLVideoFrame.h"
#include "meeting/video/QNOpenGLFrameView.h"
#include "meeting/video/QNShowLodView.h"
#include "meeting/video/VLASDrawView.h"
#include "ui/QNBaseView.h"

#include <QPainter>

namespace {

// The frame of a video view: our views' and the OpenGL views' alike.
QRectF frameOfView(const QWidget* view) {
    // The two kinds of view share no common frame accessor, so each cast is tried in turn. A null
    // pointer fails both and gives an empty rectangle.
    if (auto* frame = qobject_cast<const QNFrameWidget*>(view)) return frame->frame();
    if (auto* as = qobject_cast<const VLASDrawView*>(view)) return as->frame();
    return QRectF();
}

void setFrameOfView(QWidget* view, const QRectF& rect) {
    if (auto* frame = qobject_cast<QNFrameWidget*>(view)) frame->setFrame(rect);
    else if (auto* as = qobject_cast<VLASDrawView*>(view)) as->setFrame(rect);
}

}  // namespace

// A 1600 x 1200 video in an 800 x 300 frame has the ratios 0.5 and 0.25; 0.25 wins and gives 400 x
// 300 at (200, 0). A zero side only avoids the division by zero: its own length stays 0 in the
// result.
QRectF QNMultiMediaFitRect(const QSizeF& frame, const QSizeF& video) {
    const double vw = video.width() == 0 ? 1 : video.width();
    const double vh = video.height() == 0 ? 1 : video.height();
    const float scale = float(std::min(frame.width() / vw, frame.height() / vh));
    const double w = video.width() * double(scale);
    const double h = video.height() * double(scale);
    return QRectF((frame.width() - w) * 0.5, (frame.height() - h) * 0.5, w, h);
}

// ---- QNMultiMediaBase ----

QNMultiMediaBase::QNMultiMediaBase(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {}

void QNMultiMediaBase::installAllSubviews() {
    // A second call would otherwise stack another background view on the first.
    if (isInit()) return;
    QNView::installAllSubviews();
    m_backgroundView = new QNBaseView(bounds(), this);
    m_backgroundView->setIsDrawFill(true);
    m_backgroundView->setRectFill(QColor(220, 220, 220));
    m_backgroundView->setXRadius(0);
    m_backgroundView->setYRadius(0);
    m_backgroundView->setIsMouseEnabled(false);
}

void QNMultiMediaBase::layoutAllSubviews() {
    // Empty bounds are passed over, so the background keeps its last usable frame.
    if (m_backgroundView && !bounds().isEmpty()) m_backgroundView->setFrame(bounds());
}

// ---- QNMultiMediaDocument ----

QNMultiMediaDocument::QNMultiMediaDocument(const QRectF& frame, QWidget* parent, QNMultiViewRole role)
    : QNMultiMediaBase(frame, parent) {
    installAllSubviews();
    VLDocManager* manager = VLDocManager::shareDocumentManager();
    // Read before the new view exists, because making one can change what the manager draws into.
    // A pane that is not the window's then puts this earlier target back.
    DocumentViewCalls* const drawnInto = manager->documentView();
    auto* view = new MyDocumentView(bounds(), this);  // a new view installs itself
    manager->setDocumentView(role == QNMultiViewRole::Window ? view : drawnInto);
    m_documentView = view;
    if (backgroundView()) backgroundView()->setHidden(true);
}

// The static cast holds because the constructor alone sets the field, to a MyDocumentView. The
// guarded pointer turns null when the view is destroyed, and so does the result.
MyDocumentView* QNMultiMediaDocument::documentView() const { return static_cast<MyDocumentView*>(m_documentView.data()); }

void QNMultiMediaDocument::layoutAllSubviews() {
    QNMultiMediaBase::layoutAllSubviews();
    // The pane's own size, fractions kept: the view lays out and measures
    // its scrollers in it.
    if (MyDocumentView* view = documentView()) view->setFrame(QRectF(QPointF(0, 0), bounds().size()));
}

// ---- QNMultiMediaStreamPane ----

QNMultiMediaStreamPane::QNMultiMediaStreamPane(const QRectF& frame, QWidget* parent) : QNMultiMediaBase(frame, parent) {}

// Called from the constructors of the concrete panes. The background is made first so that the
// container stacks above it.
void QNMultiMediaStreamPane::installContainer() {
    installAllSubviews();
    m_container = new QNView(QRectF(QPointF(0, 0), frame().size()), this);
    m_container->setIsMouseEnabled(false);
}

void QNMultiMediaStreamPane::resetUserID(qint64 userID) {
    if (userID == m_userID) return;
    // Must run while the old id is still bound, since the request names m_userID and id 0 would
    // make it return at once. Binding the new id does not request its stream; that takes a call to
    // displayVideo.
    undisplayVideo();
    m_userID = 0;
    forgetLastData();
    m_userID = userID;
    m_renderImage = userID != 0;
}

void QNMultiMediaStreamPane::renderVideoFrame(const std::shared_ptr<VLVideoFrame>& frame) {
    // Kept even when nothing is drawn, so lastFrame holds the newest frame also for an unbound or
    // hidden pane.
    m_lastFrame = frame;
    if (!m_renderImage) return;
    const QSizeF size = frame ? QSizeF(double(frame->width()), double(frame->height())) : QSizeF(0, 0);
    // Runs before the hidden test, so a size change that arrives while the pane is hidden is not
    // lost. A null frame counts as 0 x 0, which the resize leaves alone.
    if (size != m_videoSize) {
        m_videoSize = size;
        resizeVideoViewContentSize();
    }
    if (isHidden()) return;
    willDrawFrame();
    if (!m_videoView) setupRenderFrame();
    if (frame && m_videoView) feedVideoView(m_videoView.data(), frame);
}

QRectF QNMultiMediaStreamPane::videoViewFrame() const { return frameOfView(m_videoView.data()); }

void QNMultiMediaStreamPane::setupRenderFrame() {
    if (m_videoView) return;
    const QRectF rect = m_container ? QRectF(QPointF(0, 0), m_container->frame().size()) : QRectF();
    m_videoView = makeVideoView(rect, m_container);
    // Needed although renderVideoFrame also resizes: that call comes only when the size changes. A
    // view made again for a stream of unchanged size gets its fitted rectangle here.
    resizeVideoViewContentSize();
}

void QNMultiMediaStreamPane::cleanRenderFrame() {
    if (!m_videoView) return;
    QWidget* view = m_videoView.data();
    // The field is cleared first, so the pane no longer refers to the view while it is taken down.
    // The view is hidden and detached now, but deleted only from the event loop, which lets calls
    // still running on it finish.
    m_videoView = nullptr;
    releaseVideoView(view);
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

QRectF QNMultiMediaStreamPane::currentVideoViewFrameRect() const {
    // With no size known yet the view covers the whole pane.
    if (m_videoSize.width() == 0 && m_videoSize.height() == 0) return bounds();
    return QNMultiMediaFitRect(frame().size(), m_videoSize);
}

void QNMultiMediaStreamPane::resizeVideoViewContentSize() {
    if (m_videoSize.width() == 0 && m_videoSize.height() == 0) return;
    const QRectF rect = currentVideoViewFrameRect();
    // The frame is set only when it differs, so a repeated layout does not touch the video view.
    if (m_videoView && frameOfView(m_videoView.data()) != rect) setFrameOfView(m_videoView.data(), rect);
}

// Needs a bound participant and an id of my own. The flag records that the stream was asked for,
// not that a manager took the request.
void QNMultiMediaStreamPane::displayVideo() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (m_userID == 0 || center->myUserID() == 0) return;
    m_isDisplaying = true;
    if (QNMeetingManager* manager = center->broadcastManager()) manager->displayVideo(m_userID);
}

void QNMultiMediaStreamPane::undisplayVideo() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (m_userID == 0 || center->myUserID() == 0) return;
    m_isDisplaying = false;
    if (QNMeetingManager* manager = center->broadcastManager()) manager->undisplayVideo(m_userID);
}

void QNMultiMediaStreamPane::layoutAllSubviews() {
    QNMultiMediaBase::layoutAllSubviews();
    // The container covers the pane exactly, so a rectangle fitted to the pane's size is also
    // right in the container's coordinates.
    if (m_container) m_container->setFrame(bounds());
    resizeVideoViewContentSize();
}

// ---- QNMultimediaLodShare ----

QNMultimediaLodShare::QNMultimediaLodShare(const QRectF& frame, QWidget* parent) : QNMultiMediaStreamPane(frame, parent) {
    installContainer();
}

QNShowLodView* QNMultimediaLodShare::lodOpenGLView() const { return qobject_cast<QNShowLodView*>(videoView()); }

QWidget* QNMultimediaLodShare::makeVideoView(const QRectF& rect, QWidget* container) {
    auto* view = new QNShowLodView(rect, container);
    // Qt fills the widget with the palette's Window colour only when this is on, so the black
    // below depends on it.
    view->setAutoFillBackground(true);
    QPalette black = view->palette();
    black.setColor(QPalette::Window, Qt::black);
    view->setPalette(black);
    // A child added to a parent that is already visible stays hidden until it is shown.
    view->show();
    return view;
}

void QNMultimediaLodShare::feedVideoView(QWidget* view, const std::shared_ptr<VLVideoFrame>& frame) {
    if (auto* lod = qobject_cast<QNShowLodView*>(view)) lod->setPixelBuffer(frame);
}

void QNMultimediaLodShare::releaseVideoView(QWidget* view) {
    if (auto* lod = qobject_cast<QNShowLodView*>(view)) lod->cleanPixelBuffer();
}

// ---- QNMultiMediaImageView ----

QNMultiMediaImageView::QNMultiMediaImageView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    setIsMouseEnabled(false);
}

// Stores the image and schedules a repaint; the drawing happens later in drawRect. A null image
// leaves only the base view's drawing.
void QNMultiMediaImageView::setImage(const QImage& image) {
    m_image = image;
    update();
}

QRectF QNMultiMediaImageView::imageRect() const {
    if (m_image.isNull()) return QRectF();
    return QNMultiMediaFitRect(bounds().size(), m_image.deviceIndependentSize());
}

void QNMultiMediaImageView::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    if (m_image.isNull()) return;
    // The image is nearly always scaled to fit, and this hint smooths the scaling.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawImageUpright(painter, imageRect(), m_image);
}

// ---- QNMultiMediaASStream ----

QNMultiMediaASStream::QNMultiMediaASStream(const QRectF& frame, QWidget* parent) : QNMultiMediaStreamPane(frame, parent) {
    installContainer();
}

VLASDrawView* QNMultiMediaASStream::asOpenGLView() const { return qobject_cast<VLASDrawView*>(videoView()); }

QWidget* QNMultiMediaASStream::makeVideoView(const QRectF& rect, QWidget* container) {
    // Hidden until it holds a frame; it shows itself then.
    auto* view = new VLASDrawView(rect, QNOpenGLFrameView::pixelFormat(), container);
    view->hide();
    return view;
}

void QNMultiMediaASStream::feedVideoView(QWidget* view, const std::shared_ptr<VLVideoFrame>& frame) {
    if (auto* as = qobject_cast<VLASDrawView*>(view)) as->setPixelBuffer(frame);
}

void QNMultiMediaASStream::releaseVideoView(QWidget* view) {
    if (auto* as = qobject_cast<VLASDrawView*>(view)) as->cleanPixelBuffer();
}

// The base drops the packed frame and this the image, so neither path keeps the former
// participant's picture as its last one.
void QNMultiMediaASStream::forgetLastData() {
    QNMultiMediaStreamPane::forgetLastData();
    m_lastImage = QImage();
}

// The image counterpart of renderVideoFrame: stored first, drawn only when bound and not hidden. A
// null image still removes the video view, but leaves an image view that exists with the picture
// it had.
void QNMultiMediaASStream::renderAsVideoByImage(const QImage& image) {
    m_lastImage = image;
    if (!renderImage() || isHidden()) return;
    cleanRenderFrame();
    if (!m_imageView) setupRenderImage();
    if (!image.isNull() && m_imageView) {
        m_imageView->setImage(QImage());
        m_imageView->setImage(image);
    }
}

void QNMultiMediaASStream::setupRenderImage() {
    if (m_imageView) return;
    const QRectF rect = container() ? QRectF(QPointF(0, 0), container()->frame().size()) : QRectF();
    auto* view = new QNMultiMediaImageView(rect, container());
    view->show();
    m_imageView = view;
}

// Runs before each packed frame that is drawn, through willDrawFrame, and returns at once when
// there is no image view.
void QNMultiMediaASStream::cleanRenderImage() {
    if (!m_imageView) return;
    QNMultiMediaImageView* view = m_imageView.data();
    m_imageView = nullptr;
    view->setImage(QImage());
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

void QNMultiMediaASStream::layoutAllSubviews() {
    QNMultiMediaStreamPane::layoutAllSubviews();
    // The image view fills the container and fits the picture itself when drawing, so no video
    // size is needed here.
    if (m_imageView && container()) m_imageView->setFrame(QRectF(QPointF(0, 0), container()->frame().size()));
}
