/*
 * Handles the selector's presses, messages and reactions to window changes. A press reaches popUp
 * through handleMouse, which announces the menu and then opens it; the three message methods share
 * showKind, which hands the text to the message host together with the flashlight view.
 * Notifications from the chat window come in through observers registered at set-up and end in
 * closePopoverIfNeeded.
 */
#include "QNChatPopupButton.h"

#include "meeting/MeetingNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNMenu.h"
#include "ui/QNPopUpButton.h"

#include <QPainter>

QNChatPopupButton::QNChatPopupButton(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
}

QNChatPopupButton::~QNChatPopupButton() {
    // Observers go first, so that no window change is delivered to a half-destroyed button.
    uninsertNotificationResize();
    closePopoverIfNeeded();
    if (m_flashlightView) m_flashlightView->stopAnimation();
}

void QNChatPopupButton::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_flashlightView = QNPopoverMessageHost::makeFlashlight(this);
    insertNotificationResize();
}

void QNChatPopupButton::setFrameSize(const QSizeF& size) {
    QNView::setFrameSize(size);
    if (m_flashlightView) m_flashlightView->setFrame(QRectF(QPointF(0, 0), bounds().size()));
}

// The radius is held by the button, by the cell that paints the pill and by the flashlight view;
// all three must agree for the blinking outline to follow the pill.
void QNChatPopupButton::setXRadius(double r) {
    m_xRadius = r;
    m_cell.xRadius = r;
    if (m_flashlightView) m_flashlightView->setXRadius(r);
    update();
}

void QNChatPopupButton::setYRadius(double r) {
    m_yRadius = r;
    m_cell.yRadius = r;
    if (m_flashlightView) m_flashlightView->setYRadius(r);
    update();
}

void QNChatPopupButton::postWillPopUp() {
    nk::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(QNPopUpButton::kWillPopUpNotification),
        QVariantMap{{QStringLiteral("sender"), QVariant::fromValue(static_cast<QObject*>(this))}});
}

QPoint QNChatPopupButton::menuPosition(int menuHeight) const {
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // For a button whose top is at 500 and a menu 120 high, the menu starts at 380 and ends where
    // the button begins.
    if (m_preferredEdge == 3) return topLeft - QPoint(0, menuHeight);
    return topLeft + QPoint(0, height());
}

void QNChatPopupButton::popUp() {
    QPointer<QNChatPopupButton> self(this);
    postWillPopUp();
    // m_menu is read only after the post, because an observer may have just set it, or may have
    // deleted the button.
    if (!self || !m_menu) return;
    QPointer<QNMenu> menu = m_menu;
    m_highlighted = true;
    update();
    menu->popUpMenuPositioningItem(menuPosition(menu->sizeHint().height()));
    // The button can be destroyed while the menu is open, so members are touched again only after
    // this check.
    if (!self) return;
    m_highlighted = false;
    update();
}

void QNChatPopupButton::handleMouse(MouseOp op, QEvent* event) {
    if (op == MouseOp::Down) {
        popUp();
        // Leaves without calling the base or using a member, since the button may no longer exist
        // after popUp.
        return;
    }
    QNView::handleMouse(op, event);
}

void QNChatPopupButton::drawRect(QPainter& painter, const QRectF&) {
    m_cell.drawWithFrame(painter, this, bounds(), m_cell.title(), m_highlighted);
}

void QNChatPopupButton::showKind(const QString& text, const QColor& colour, quint32 direction) {
    if (text.isEmpty()) return;
    // A button without a parent is its own window, so there is no chat window to show a message
    // in.
    if (!window() || window() == this || !window()->isVisible()) return;
    // What the selector says answers what the person typed and sent: the
    // keyboard stays in the chat input, where the text waits, and what is
    // typed next follows it there.
    m_messages.show(this, m_flashlightView, text, colour, direction, [this]() { closePopoverIfNeeded(); }, true, false);
}

void QNChatPopupButton::showDismissPopoverNormalMessage(const QString& t, quint32 d) {
    showKind(t, QNPopoverMessageHost::normalColor(), d);
}
void QNChatPopupButton::showDismissPopoverErrorsMessage(const QString& t, quint32 d) {
    showKind(t, QNPopoverMessageHost::errorsColor(), d);
}
void QNChatPopupButton::showDismissPopoverForciblyMessage(const QString& t, quint32 d) {
    showKind(t, QNPopoverMessageHost::forciblyColor(), d);
}

void QNChatPopupButton::closePopoverIfNeeded(QObject*) { m_messages.close(); }

void QNChatPopupButton::insertNotificationResize() {
    auto observe = [this](const char* name) {
        // A notification without an object becomes an empty map, which chatWindowWillChange
        // ignores. Registering under `this` lets one removeObserver call drop all four.
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(name), this,
            [this](const nk::Notification& n) { chatWindowWillChange(n.object.value_or(QVariantMap())); });
    };
    // The chat window posts these four; its move and miniaturise changes leave a bubble up.
    observe(MeetingNotificationName::chatingWindowWillResize);
    observe(MeetingNotificationName::chatingWindowWillUseStandardFrame);
    observe(MeetingNotificationName::chatingWindowWillEnterFullScreen);
    observe(MeetingNotificationName::chatingWindowWillExitFullScreen);
}

void QNChatPopupButton::uninsertNotificationResize() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNChatPopupButton::chatWindowWillChange(const QVariantMap& payload) {
    if (!window() || window() == this) return;
    auto* view = qobject_cast<QWidget*>(payload.value(QStringLiteral("meetingView")).value<QObject*>());
    // Every chat window posts under the same names; the window of "meetingView" tells whether this
    // button's own window is changing.
    if (!view || view->window() != window()) return;
    closePopoverIfNeeded();
}
