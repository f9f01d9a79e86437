#include "QNBasePopoverView.h"

#include "platform/NotificationCenter.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNPopoverWindow.h"

#include <QStringList>

namespace {

const QStringList& closingNotices() {
    static const QStringList names = {
        QStringLiteral("meetingWindow_windowWillMove:"),
        QStringLiteral("meetingWindow_windowWillResize:"),
        QStringLiteral("meetingWindow_windowWillUseStandardFrame:"),
        QStringLiteral("meetingWindow_viewWillEnterFullScreen:"),
        QStringLiteral("meetingWindow_viewWillExitFullScreen:"),
        QStringLiteral("meetingWindow_windowWillEnterFullScreen:"),
        QStringLiteral("meetingWindow_windowWillExitFullScreen:"),
    };
    return names;
}

}  // namespace

QNBasePopoverView::QNBasePopoverView(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    installAllSubviews();
    insertNotificationResize();
}

QNBasePopoverView::~QNBasePopoverView() {
    uninsertNotificationResize();
    closePopoverIfNeeded();
}

void QNBasePopoverView::installAllSubviews() {
    if (isInit()) return;
    QNBaseView::installAllSubviews();
    m_flashlightView = new MyFlashLightView(QRectF(QPointF(0, 0), bounds().size()), this);
    m_flashlightView->setXInsetValue(1.5);
    m_flashlightView->setYInsetValue(1.5);
    m_flashlightView->setStrokeLightWidth(1.5);
    m_flashlightView->setLightMaxCount(9);
    m_flashlightView->raise();
}

void QNBasePopoverView::layoutAllSubviews() {
    QNBaseView::layoutAllSubviews();
    if (m_flashlightView) m_flashlightView->setFrame(QRectF(QPointF(0, 0), bounds().size()));
}

void QNBasePopoverView::showMessage(const QString& text, const QColor& colour, quint32 direction) {
    if (text.isEmpty()) return;
    QNDismissPopoverController* next = QNDismissPopoverController::showDismissPopoverMessage(
        text, nullptr, QColor(), colour, colour, this, direction, true, true, true, 3.0);
    if (m_popoverController) {
        if (m_popoverController->flashlightView == m_flashlightView) m_popoverController->flashlightView = nullptr;
        closePopoverIfNeeded();
    }
    m_flashlightView->setStrokeLight(colour);
    m_flashlightView->startAnimation();
    if (next) next->flashlightView = m_flashlightView;
    m_popoverController = next;
}

void QNBasePopoverView::showDismissPopoverNormalMessage(const QString& text, quint32 d) { showMessage(text, normalColor(), d); }
void QNBasePopoverView::showDismissPopoverErrorsMessage(const QString& text, quint32 d) { showMessage(text, errorsColor(), d); }
void QNBasePopoverView::showDismissPopoverForciblyMessage(const QString& text, quint32 d) { showMessage(text, forciblyColor(), d); }

void QNBasePopoverView::closePopoverIfNeeded(QObject*) {
    if (!m_popoverController) return;
    m_popoverController->closePopover();
    m_popoverController = nullptr;
}

void QNBasePopoverView::insertNotificationResize() {
    nk::NotificationCenter::defaultCenter().addObserver(QString(), this, [this](const nk::Notification& n) {
        if (!n.name.startsWith(QLatin1String("meetingWindow_")) || !closingNotices().contains(n.name)) return;
        QWidget* mine = window();
        if (!mine || mine == this || !n.object) return;
        auto* meetingView = qobject_cast<QWidget*>(n.object->value(QStringLiteral("meetingView")).value<QObject*>());
        if (meetingView && meetingView->window() == mine) closePopoverIfNeeded();
    });
}

void QNBasePopoverView::uninsertNotificationResize() { nk::NotificationCenter::defaultCenter().removeObserver(this); }
