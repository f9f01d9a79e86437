#pragma once
// Runs a closure once, after a delay, on the calling thread's event loop; the
// timer fires inside modal dialogs and menus too. Never blocks. The calling
// thread must run a Qt event loop (every caller is on the main thread).
// Runs on nk::Clock.

#include <QObject>
#include <functional>

class QNTimerUtility {
public:
    using Block = std::function<void()>;

    static QNTimerUtility* sharedInstance();

    // Nothing for a missing closure; cannot be cancelled.
    static void performBlockOnCallThread(Block block, double delaySeconds);
    // As above, but nothing runs when `context` (living in the calling
    // thread) died first: a delayed call around a closing window dies with it.
    static void performBlockOnCallThread(Block block, double delaySeconds, QObject* context);

private:
    QNTimerUtility() = default;
    void schedule(Block block, double delaySeconds, QObject* context);
};
