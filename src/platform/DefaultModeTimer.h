#pragma once
// A one-shot timer that fires only in the "default mode": when it comes due
// while a modal dialog or menu holds the main loop (ModalDepth above zero),
// it waits and fires once the depth is back at zero. On other threads there
// is no modal depth and it fires when due. Runs on nk::Clock. Never blocks.

#include <QObject>
#include <QPointer>
#include <functional>

namespace nk {

class DefaultModeTimer {
public:
    // Runs `f` once after `msec` on the context's thread; nothing runs when
    // the context died first.
    static void singleShot(int msec, QObject* context, std::function<void()> f);
};

}  // namespace nk
