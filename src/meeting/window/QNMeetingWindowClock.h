#pragma once
// The time base of the main meeting window: delayed calls in the common
// mode (they fire inside modal dialogs and menus, like QNTimerUtility's) or
// the default mode (they wait while a modal loop or menu holds the main
// loop, like nk::DefaultModeTimer), and timed animation groups. The default
// runs on nk::Clock and QNCoreAnimation, so a test's nk::ManualClock drives
// it; tests may also install a clock of their own. Main thread.

#include <QObject>
#include <functional>

class QNMeetingWindowClock {
public:
    using Task = std::function<void()>;
    enum class Mode { Common, Default };

    virtual ~QNMeetingWindowClock() = default;
    // Calls `task` after `seconds` unless `context` died first (a null
    // context never dies); the answer names the call for cancel().
    virtual quint64 after(QObject* context, double seconds, Mode mode, Task task) = 0;
    virtual void cancel(quint64 id) = 0;
    // Runs `changes` as an animation group of `seconds`, then `completion`.
    virtual void animate(double seconds, Task changes, Task completion) = 0;

    static QNMeetingWindowClock& current();
    // Null restores the default clock; tests only.
    static void setForTests(QNMeetingWindowClock* clock);
};
