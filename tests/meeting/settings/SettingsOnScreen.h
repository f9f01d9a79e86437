#pragma once
// What the settings dialogs' screen tests do as a person: choose a row of
// the 更多 menu (through its submenus) with presses through the X server,
// wait for a dialog's pane to show, and for its window to go.

#include "TestSupport.h"
#include "PersonInMeeting.h"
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

using person::chooseInMoreMenu;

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
