/*
 * Listens for notifications from construction to destruction and closes the menu when a listed one
 * arrives while it is showing. The show and hide events keep the flag that the handler tests. The
 * popup call blocks in a nested event loop, which is where such a notification can reach an open
 * menu.
 */
#include "QNMenu.h"

#include "platform/ModalDepth.h"
#include "platform/NotificationCenter.h"
#include "ui/UiNotificationNames.h"

#include <QHideEvent>
#include <QShowEvent>

QNMenu::QNMenu(QWidget* parent) : QMenu(parent) { insertNotificationResize(); }

// The handler captures this, so it must be unregistered before the object goes.
QNMenu::~QNMenu() { uninsertNotificationResize(); }

const QStringList& QNMenu::closingNotifications() {
    static const QStringList names = {
        QLatin1String(UiNotificationName::meetingWindowWillMove),
        QLatin1String(UiNotificationName::meetingWindowDidMove),
        QLatin1String(UiNotificationName::meetingWindowWillResize),
        QLatin1String(UiNotificationName::meetingWindowWillUseStandardFrame),
        QLatin1String(UiNotificationName::meetingWindowWillMiniaturize),
        QLatin1String(UiNotificationName::meetingWindowDidDeminiaturize),
        QLatin1String(UiNotificationName::meetingViewWillEnterFullScreen),
        QLatin1String(UiNotificationName::meetingViewWillExitFullScreen),
        QLatin1String(UiNotificationName::meetingWindowWillEnterFullScreen),
        QLatin1String(UiNotificationName::meetingWindowWillExitFullScreen),
    };
    return names;
}

void QNMenu::insertNotificationResize() {
    // One observation of every name, tested by the "meetingWindow_" prefix.
    nk::NotificationCenter::defaultCenter().addObserver(QString(), this, [this](const nk::Notification& n) {
        if (!n.name.startsWith(QLatin1String("meetingWindow_"))) return;
        // The prefix is a cheap first test; a name that has it but is not listed leaves the menu
        // open.
        if (!closingNotifications().contains(n.name)) return;
        // Closing hides the popup and so ends a running exec(), which answers null as no action
        // was chosen.
        if (m_isVisible) close();
    });
}

void QNMenu::uninsertNotificationResize() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

QAction* QNMenu::popUpMenuPositioningItem(const QPoint& globalPos) {
    nk::ModalDepth::Scope modal;
    return exec(globalPos);
}

void QNMenu::showEvent(QShowEvent* event) {
    QMenu::showEvent(event);
    m_isVisible = true;
}

void QNMenu::hideEvent(QHideEvent* event) {
    QMenu::hideEvent(event);
    m_isVisible = false;
}
