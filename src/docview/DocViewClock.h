#pragma once
// The time base of the document views' delayed calls (the layout after a
// live resize, the overlay's rebuild). The default runs on Qt timers; tests
// install a clock of their own and advance it by hand, so no test sleeps.
// Main thread.

#include <QObject>
#include <functional>

class DocViewClock {
public:
    using Task = std::function<void()>;

    virtual ~DocViewClock() = default;
    // Calls `task` once after `seconds` unless `context` died first. With
    // `defaultModeOnly` the call waits while a modal dialog or menu holds
    // the main loop.
    virtual void after(QObject* context, double seconds, bool defaultModeOnly, Task task) = 0;

    static DocViewClock& current();
    // Null restores the default clock; tests only.
    static void setForTests(DocViewClock* clock);
};
