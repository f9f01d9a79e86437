#pragma once
// The time base of transient messages (toast and popover fades and stays):
// delayed calls and timed animations. The default runs on nk::Clock and
// QNCoreAnimation; under a test's nk::ManualClock its animations end after
// their duration on that clock, so that no test sleeps. Main thread.

#include <QObject>

#include <functional>

class QNMessageClock {
public:
    using Task = std::function<void()>;

    virtual ~QNMessageClock() = default;
    // Calls `task` after `seconds` unless `context` died first; the answer
    // names the call for cancel().
    virtual quint64 after(QObject* context, double seconds, Task task) = 0;
    virtual void cancel(quint64 id) = 0;
    // Runs `changes` as an animation group of `seconds`, then `completion`.
    virtual void animate(double seconds, Task changes, Task completion) = 0;

    static QNMessageClock& current();
    // Null restores the default clock; tests only.
    static void setForTests(QNMessageClock* clock);
};
