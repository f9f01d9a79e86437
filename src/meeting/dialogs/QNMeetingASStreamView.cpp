#include "meeting/dialogs/QNMeetingASStreamView.h"

#include "center/CenterNotificationNames.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "media/MediaNotificationNames.h"
#include "media/QNDesktopEngine.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "ui/QNBaseView.h"
#include "ui/QNMeetingHeaderView.h"
#include "ui/QNMeetingWindow.h"
#include "util/NSContorlUtility.h"
#include "util/QNScreenAdditions.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace {

QNDesktopEngine* g_testEngine = nullptr;

// The engine's preview receiver: hands each picture to the main thread and
// touches nothing else on the engine's thread; there, the strip is looked up
// through its weak pointer, since the receiver may outlive it.
class StripPreview final : public QNDesktopPreviewDelegate, public std::enable_shared_from_this<StripPreview> {
public:
    explicit StripPreview(QNMeetingASStreamView* strip) : m_strip(strip) {}
    // The synchronous captures hand their picture in the other form: shown alike.
    void previewOutputBitmap(QNDesktopEngine* engine, const QImage& bitmap) override { previewOutput(engine, bitmap); }
    void previewOutput(QNDesktopEngine*, const QImage& preview) override {
        if (preview.isNull()) return;
        const std::weak_ptr<StripPreview> self = weak_from_this();
        nk::MainDispatcher::post([self, preview] {
            const std::shared_ptr<StripPreview> receiver = self.lock();
            if (receiver && receiver->m_strip) receiver->m_strip->showPreviewImage(preview);
        });
    }

private:
    QPointer<QNMeetingASStreamView> m_strip;  // main thread only
};

qint64 longLongValue(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        // The leading decimal number of a text; 0 when it starts otherwise.
        const QString text = v.toString().trimmed();
        qsizetype end = 0;
        if (end < text.size() && (text[end] == u'-' || text[end] == u'+')) ++end;
        while (end < text.size() && text[end].isDigit()) ++end;
        return text.left(end).toLongLong();
    }
    return v.canConvert<qlonglong>() && v.typeId() != QMetaType::QVariantMap ? v.toLongLong() : 0;
}

}  // namespace

// ---- stop button ----

QNHoverStopButton::QNHoverStopButton(const QRectF& frame, QWidget* parent) : QNBaseButton(frame, parent) {
    setXRadius(4);
    setYRadius(4);
    setFontSize(15);
    setTextFont(NSContorlUtility::systemFont(15));
    const QColor light(238, 238, 238);
    setFontColor(light);
    setOverColor(light);
    setDownColor(light);
    setCheckColor(light);
    setDisableColor(disabledControlTextColor());
    setImagePosition(NSNoImage);
}

QScreen* QNHoverStopButton::windowScreen() const {
    const QWidget* top = window();
    if (top && top != this && top->windowHandle()) return top->windowHandle()->screen();
    return top && top != this ? top->screen() : nullptr;
}

void QNHoverStopButton::resetStopButtonState(QScreen* screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    const bool retina = QNScreenAdditions::isRetinaDisplay(screen);
    setIsDrawFill(retina);
    setRectFill(QColor());
    setOverFill(QColor(3, 100, 189, 175));
    setDownFill(QColor(17, 87, 152, 175));
    setDisableFill(QColor(189, 189, 189));
    setIsDrawStroke(retina);
    setRectStroke(QColor());
    setOverStroke(QColor(3, 100, 189));
    setDownStroke(QColor(17, 87, 152));
    setDisableStroke(QColor(189, 189, 189));
    update();
}

void QNHoverStopButton::viewDidMoveToWindow() {
    QNBaseButton::viewDidMoveToWindow();
    if (window() && window() != this) resetStopButtonState(windowScreen());
}

void QNHoverStopButton::setFrame(const QRectF& frame) {
    QNBaseButton::setFrame(frame);
    if (window() && window() != this && window()->isVisible()) resetStopButtonState(windowScreen());
}

void QNHoverStopButton::drawRect(QPainter& painter, const QRectF& dirty) {
    if (!parentWidget() || bounds().isEmpty()) return;
    QScreen* screen = windowScreen();
    if (screen && !QNScreenAdditions::isRetinaDisplay(screen))
        painter.fillRect(bounds(), QNMeetingASStreamView::normalBackColor());
    QNBaseButton::drawRect(painter, dirty);
}

// ---- strip view ----

QNMeetingASStreamView::QNMeetingASStreamView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    setFocusPolicy(Qt::StrongFocus);
    m_preview = std::make_shared<StripPreview>(this);
    installAllSubviews();
}

QNMeetingASStreamView::~QNMeetingASStreamView() = default;

QNDesktopEngine* QNMeetingASStreamView::desktopEngine() {
    return g_testEngine ? g_testEngine : QNDesktopEngine::sharedInstance();
}

void QNMeetingASStreamView::setDesktopEngineForTests(QNDesktopEngine* engine) { g_testEngine = engine; }

void QNMeetingASStreamView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_backContainer = new QNBaseView(QRectF(), this);
    m_backContainer->setXRadius(0);
    m_backContainer->setYRadius(0);
    m_backContainer->setIsDrawFill(true);
    m_backContainer->setRectFill(normalBackColor());
    m_backContainer->setOverFill(hoverBackColor());
    m_backContainer->setIsCallNextResponder(true);
    m_backContainer->setCallNextResponder(this);
    m_backContainer->show();

    m_imageView = new QNBaseView(QRectF(), m_backContainer);
    m_imageView->setXRadius(1);
    m_imageView->setYRadius(1);
    m_imageView->setIsImageScale(true);
    m_imageView->setInsetImageX(0);
    m_imageView->setInsetImageY(0);
    m_imageView->setIsMouseEnabled(false);
    m_imageView->show();

    m_stopButton = new QNHoverStopButton(QRectF(), m_backContainer);
    m_stopButton->setTitle(QStringLiteral("停止共享"));
    m_stopButton->setTextFont(NSContorlUtility::systemFont(13));
    m_stopButton->setFontSize(13);
    m_stopButton->setTarget(this, [this](QNBaseButton* b) { sharedStopButtonDidPressed(b); });
    m_stopButton->show();
    layoutAllSubviews();
}

void QNMeetingASStreamView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (!m_backContainer) return;
    const QRectF b = bounds();
    const double x = b.x(), y = b.y(), W = b.width(), H = b.height();
    m_backContainer->setFrame(QRectF(x, y, W, H));
    m_stopButton->setFrame(QRectF(x + W / 2 - 50, y + 8, 100, 24));
    m_imageView->setFrame(QRectF(x + 12, y + 34, W - 24, H - 34));
}

void QNMeetingASStreamView::viewDidMoveToWindow() {
    QNView::viewDidMoveToWindow();
    desktopEngine()->setPreviewDelegate(m_preview);
    if (m_stopButton) m_stopButton->update();
    layoutAllSubviews();
}

void QNMeetingASStreamView::showPreviewImage(const QImage& image) {
    if (!m_imageView || image.isNull()) return;
    m_imageView->setImageNormal(QNImageData::imageDataWithImage(image, false));
}

void QNMeetingASStreamView::sharedStopButtonDidPressed(QObject* sender) {
    Q_UNUSED(sender);
    QNDesktopEngine* engine = desktopEngine();
    if (!engine->isBegin()) return;
    const bool stopped = engine->stopCaptureASStream();
    // The thumbnail stops either way.
    engine->setPreviewDelegate(nullptr);
    if (!stopped) {
        QNMeetingCenter::sharedInstance()->showMainViewDismissAlert(QStringLiteral("共享关闭失败，请稍后重试"));
        return;
    }
    if (window() && window() != this) window()->close();
    // The share minimised the meeting window; it comes back as the key window.
    QNMeetingDelegate::sharedInstance()->showMeetingWindowRestored();
}

void QNMeetingASStreamView::setWindowBackground(const QColor& color) {
    if (auto* w = qobject_cast<QNMeetingWindow*>(window())) w->setBackgroundColor(color);
}

void QNMeetingASStreamView::handleMouse(MouseOp op, QEvent* event) {
    if (op == MouseOp::Entered) {
        setWindowBackground(hoverBackColor());
        return;
    }
    if (op == MouseOp::Exited) {
        setWindowBackground(normalBackColor());
        return;
    }
    QNView::handleMouse(op, event);
}

void QNMeetingASStreamView::keyPressEvent(QKeyEvent* event) { event->accept(); }

void QNMeetingASStreamView::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

// ---- view controller ----

QNASStreamViewController::QNASStreamViewController() : QNDialogViewController("QNASStreamViewController") {}

QNASStreamViewController::~QNASStreamViewController() { uninstallNotification(); }

void QNASStreamViewController::viewDidLoad() {
    QNDialogViewController::viewDidLoad();
    installNotification();
}

void QNASStreamViewController::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    const auto payload = [](const nk::Notification& n) { return n.object.value_or(QVariantMap()); };
    center.addObserver(QString::fromLatin1(CenterNotificationName::clearMyselfBroadcastLeave), this,
                       [this](const nk::Notification&) { leaveBroadcastClearMySelf(); });
    center.addObserver(QString::fromLatin1(CenterNotificationName::setRoleLecturer), this,
                       [this, payload](const nk::Notification& n) { roomDidSetRoleLecturer(payload(n)); });
    center.addObserver(QString::fromLatin1(CenterNotificationName::cancelRoleLecturer), this,
                       [this, payload](const nk::Notification& n) { roomDidCancelRoleLecturer(payload(n)); });
    center.addObserver(QString::fromLatin1(MediaNotificationName::desktopWindowClosed), this,
                       [this](const nk::Notification&) { cacheWindowFaileByWindowClosed(); });
}

void QNASStreamViewController::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNASStreamViewController::pressStop() {
    auto* strip = qobject_cast<QNMeetingASStreamView*>(view());
    if (QNHoverStopButton* button = strip ? strip->hoverStopButton() : nullptr) button->callInvokeAction(nullptr);
}

void QNASStreamViewController::leaveBroadcastClearMySelf() {
    QPointer<QWidget> strip = view();
    pressStop();
    if (strip && strip->window() && strip->window() != strip) strip->window()->close();
}

void QNASStreamViewController::stopWhenIWasPresenter(const QVariantMap& info) {
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    if (me != 0 && longLongValue(info.value(QStringLiteral("oldRoleLecturer"))) == me) pressStop();
}

void QNASStreamViewController::roomDidSetRoleLecturer(const QVariantMap& info) { stopWhenIWasPresenter(info); }

void QNASStreamViewController::roomDidCancelRoleLecturer(const QVariantMap& info) { stopWhenIWasPresenter(info); }

void QNASStreamViewController::cacheWindowFaileByWindowClosed() { pressStop(); }

// ---- window controller ----

QNASStreamWindowController::QNASStreamWindowController(const QRectF& frame) : QNDialogWindowController(frame) {
    if (QNEventWindow* w = window()) {
        // Floating (level 3): above normal windows, and not tied to the
        // main meeting window, which is minimised while I share.
        w->setWindowLevel(3);
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        w->setUserClosable(false);
    }
}

QColor QNASStreamWindowController::windowBackgroundColor(QNView* pane) const {
    auto* strip = qobject_cast<QNMeetingASStreamView*>(pane);
    return strip && strip->backContainer() ? strip->backContainer()->backgroundColor() : QColor();
}

void QNASStreamWindowController::memberDidLoad() {
    if (windowCloseButton) windowCloseButton->setEnabled(false);
}
