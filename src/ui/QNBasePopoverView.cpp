/*
 * Turns a request to show a message into a popover tied to this view, and takes it down again when
 * the surrounding window changes. The three show methods differ only in the colour they hand to
 * m_messages; each also passes the flashlight view and a callback to closePopoverIfNeeded. Window
 * notices and the destructor end in that same call.
 */
#include "QNBasePopoverView.h"

#include "platform/NotificationCenter.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/UiNotificationNames.h"

#include <QStringList>

namespace {

const QStringList& closingNotices() {
    static const QStringList names = {
        QLatin1String(UiNotificationName::meetingWindowWillMove),
        QLatin1String(UiNotificationName::meetingWindowWillResize),
        QLatin1String(UiNotificationName::meetingWindowWillUseStandardFrame),
        QLatin1String(UiNotificationName::meetingViewWillEnterFullScreen),
        QLatin1String(UiNotificationName::meetingViewWillExitFullScreen),
        QLatin1String(UiNotificationName::meetingWindowWillEnterFullScreen),
        QLatin1String(UiNotificationName::meetingWindowWillExitFullScreen),
    };
    return names;
}

}  // namespace

QNBasePopoverView::QNBasePopoverView(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    // Inside a constructor the virtual call stops at this class, so a subclass's override does not
    // run here.
    installAllSubviews();
    insertNotificationResize();
}

QNBasePopoverView::~QNBasePopoverView() {
    // The observer goes first, so that no notice reaches a view that is being torn down.
    uninsertNotificationResize();
    closePopoverIfNeeded();
}

void QNBasePopoverView::installAllSubviews() {
    if (isInit()) return;
    QNBaseView::installAllSubviews();
    m_flashlightView = QNPopoverMessageHost::makeFlashlight(this);
}

void QNBasePopoverView::layoutAllSubviews() {
    QNBaseView::layoutAllSubviews();
    // A child's frame is in this view's own coordinates, hence the origin at 0, 0. The pointer is
    // null until installAllSubviews has made the view.
    if (m_flashlightView) m_flashlightView->setFrame(QRectF(QPointF(0, 0), bounds().size()));
}

void QNBasePopoverView::showDismissPopoverNormalMessage(const QString& text, quint32 d) {
    m_messages.show(this, m_flashlightView, text, QNPopoverMessageHost::normalColor(), d, [this]() { closePopoverIfNeeded(); });
}

void QNBasePopoverView::showDismissPopoverErrorsMessage(const QString& text, quint32 d) {
    m_messages.show(this, m_flashlightView, text, QNPopoverMessageHost::errorsColor(), d, [this]() { closePopoverIfNeeded(); });
}

void QNBasePopoverView::showDismissPopoverForciblyMessage(const QString& text, quint32 d) {
    m_messages.show(this, m_flashlightView, text, QNPopoverMessageHost::forciblyColor(), d, [this]() { closePopoverIfNeeded(); });
}

void QNBasePopoverView::closePopoverIfNeeded(QObject*) { m_messages.close(); }

void QNBasePopoverView::insertNotificationResize() {
    nk::NotificationCenter::defaultCenter().addObserver(QString(), this, [this](const nk::Notification& n) {
        // A name must pass both tests, so one added to closingNotices without the prefix would
        // still be ignored.
        if (!n.name.startsWith(QLatin1String("meetingWindow_")) || !closingNotices().contains(n.name)) return;
        QWidget* mine = window();
        // window() returns the view itself when it has no parent window; then there is no meeting
        // window to match.
        if (!mine || mine == this || !n.object) return;
        auto* meetingView = qobject_cast<QWidget*>(n.object->value(QStringLiteral("meetingView")).value<QObject*>());
        if (meetingView && meetingView->window() == mine) closePopoverIfNeeded();
    });
}

void QNBasePopoverView::uninsertNotificationResize() { nk::NotificationCenter::defaultCenter().removeObserver(this); }
