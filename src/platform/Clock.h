#pragma once
// The one time base of the client's timers (in place of the run loop's
// timers): delayed calls and restartable timers. It runs on Qt timers;
// a test installs an nk::ManualClock and moves time on by hand, so that no
// test waits for a timed rule.
//
//     nk::ManualClock clock;        // installed while it lives
//     window.show();                // starts a 10 s rule on the clock
//     clock.advance(9999);          // nothing yet
//     clock.advance(1);             // the rule fires, here, inside advance()
//
// nk::DefaultModeTimer, QNTimerUtility, QNMessageClock, the state center's
// and the event dispatch's timers all run on it; new timed code uses
// nk::Clock::current().after(...) or an nk::ClockTimer member.

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace nk {

class Clock {
public:
    using Task = std::function<void()>;

    virtual ~Clock() = default;

    // Milliseconds on a steady scale; only differences mean anything.
    virtual qint64 nowMs() const = 0;
    // Runs `task` once after `msec` (negative counts as 0) on the thread of
    // `context`, unless `context` died or cancel() came first. Without a
    // context it runs on the calling thread. Any thread; never blocks, never
    // runs the task inside the call. Answers the call's id (never 0).
    virtual quint64 after(int msec, QObject* context, Task task) = 0;
    // Nothing for an id that ran, was cancelled or is 0.
    virtual void cancel(quint64 id) = 0;

    static Clock& current();
    // True while a test's ManualClock is installed.
    static bool isManual();

protected:
    static void install(Clock* clock);
    // Ids are unique across clocks, so that a timer armed on one clock and
    // stopped after another was installed cancels nothing else.
    static quint64 nextId();
};

// A test's clock: installed from its construction to its destruction (one at
// a time); time starts at 0 and moves only in advance(). Main thread.
class ManualClock final : public Clock {
public:
    ManualClock();
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    qint64 nowMs() const override;
    quint64 after(int msec, QObject* context, Task task) override;
    void cancel(quint64 id) override;

    // Moves time on by `msec`, running every call that comes due meanwhile
    // in the order of their times (calls due at one time in the order they
    // were made), each with the clock at its own time; calls made meanwhile
    // that come due within the span run too. A call whose context lives on
    // another thread is posted to that thread at its time.
    void advance(qint64 msec);
    // Calls waiting (cancelled and run ones excluded).
    int pendingCount() const;

private:
    struct Pending {
        qint64 at;
        QPointer<QObject> context;
        bool hasContext;
        Task task;
    };
    mutable std::mutex m_mutex;
    qint64 m_now = 0;
    // Keyed by (time, id): the first entry is the next to run.
    std::map<std::pair<qint64, quint64>, Pending> m_pending;
    Clock* m_previous = nullptr;
};

// A restartable timer on the clock, in place of a QTimer member: owned by the
// object whose life bounds it, used on the thread that made it (its callback
// runs there). Stopped when destroyed.
class ClockTimer {
public:
    ClockTimer();
    ~ClockTimer();
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    // (Re)starts: `onTimeout` runs once after `msec`.
    void start(int msec, Clock::Task onTimeout);
    // (Re)starts: `onTimeout` runs every `msec` until stop().
    void startRepeating(int msec, Clock::Task onTimeout);
    void stop();
    bool isActive() const { return m_id != 0; }

private:
    void arm();
    void fire();

    std::unique_ptr<QObject> m_context;
    Clock::Task m_onTimeout;
    int m_interval = 0;
    bool m_repeating = false;
    quint64 m_id = 0;
};

}  // namespace nk
