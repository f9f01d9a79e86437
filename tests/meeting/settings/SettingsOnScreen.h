#pragma once
// What the settings dialogs' screen tests do as a person: choose a row of
// the 更多 menu (through its submenus) with presses through the X server,
// wait for a dialog's pane to show, and for its window to go.

#include "TestSupport.h"
#include "XPerson.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNBaseButton.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace nk::test::settings {

namespace person = nk::test::person;

inline QNMeetingDelegate* registry() { return QNMeetingDelegate::sharedInstance(); }

inline QPoint centreOf(const QWidget* w) { return person::middleOf(w); }

// Presses the 更多 item and, in the menu that opens, chooses `path` as a
// person does: the pointer rests on a row with a submenu until it opens,
// then the last row is clicked. False when a row did not show within 15 s
// (the menus are then closed).
inline bool chooseInMoreMenu(QNMeetingWindowView2* view, const QStringList& path) {
    QNLeftToolBarItemView* more = view->leftToolBarView()->moreItem();
    int step = 0;
    bool chosen = false;
    QElapsedTimer clock;
    clock.start();
    // The menu runs its own loop inside the press: the steps run from a timer.
    QTimer driver;
    driver.setInterval(100);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (clock.elapsed() > 15000) {
            driver.stop();
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            return;
        }
        if (!menu || !menu->isVisible()) return;
        QAction* row = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().trimmed() == path.at(step)) row = action;
        if (!row) return;
        const QPoint at = person::pointOf(menu, menu->actionGeometry(row).center());
        if (row->menu()) {
            person::glideTo(at, 4);
            ++step;
            return;
        }
        driver.stop();
        chosen = true;
        person::click(at);
    });
    driver.start();
    person::click(centreOf(more->leftBaseButton()));
    nk::test::waitFor([&] { return !driver.isActive(); }, 20000);
    driver.stop();
    return chosen;
}

// The dialog's pane of `key` once its window shows.
template <class Pane>
Pane* dialogPane(const char* key) {
    Pane* pane = nullptr;
    nk::test::waitFor(
        [&] {
            QWidget* w = registry()->windowForKey(QString::fromLatin1(key));
            pane = w && w->isVisible() ? w->findChild<Pane*>() : nullptr;
            return pane != nullptr;
        },
        15000);
    if (pane) QTest::qWaitForWindowExposed(pane->window());
    return pane;
}

inline bool released(const char* key) {
    return nk::test::waitFor([&] { return !registry()->hasWindowController(QString::fromLatin1(key)); }, 15000);
}

}  // namespace nk::test::settings
