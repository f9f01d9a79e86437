#pragma once
// The one instance of a kept dialog (CloseRule::Keep: call my phone, invite),
// built on first use and kept for the run. The test reset releases it, and
// with it at once its window and pane, their observers and timers; the next
// use builds a fresh one. Main thread.
//
//   static QNFooWindowController* shareFooWindowController() {
//       return nk::meeting::keptDialog<QNFooWindowController>();
//   }

#include "platform/TestReset.h"

#include <QPointer>

namespace nk::meeting {

template <class Controller>
QPointer<Controller>& keptDialogSlot() {
    static QPointer<Controller> slot;
    return slot;
}

template <class Controller>
void releaseKeptDialog() {
    QPointer<Controller>& slot = keptDialogSlot<Controller>();
    if (!slot) return;
    delete slot->window();
    delete slot.data();
}

template <class Controller>
Controller* keptDialog() {
    static const bool registered =
        (nk::addTestReset(Controller::kClassName, nk::TestResetKind::Singleton, [] { releaseKeptDialog<Controller>(); }),
         true);
    Q_UNUSED(registered);
    QPointer<Controller>& slot = keptDialogSlot<Controller>();
    if (!slot) slot = Controller::create();
    return slot.data();
}

}  // namespace nk::meeting
