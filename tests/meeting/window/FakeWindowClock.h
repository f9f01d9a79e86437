#pragma once
// The main meeting window's clock for tests: delayed calls and animation
// completions wait until the test advances the clock; an animation's
// changes run at once. Default-mode calls also wait while a modal loop or
// menu holds the main loop (ModalDepth).

#include "meeting/window/QNMeetingWindowClock.h"
#include "platform/ModalDepth.h"

#include <QPointer>
#include <map>

class FakeWindowClock : public QNMeetingWindowClock {
public:
    FakeWindowClock() { QNMeetingWindowClock::setForTests(this); }
    ~FakeWindowClock() override { QNMeetingWindowClock::setForTests(nullptr); }

    quint64 after(QObject* context, double seconds, Mode mode, Task task) override {
        const quint64 id = ++m_next;
        m_tasks.emplace(id, Entry{m_now + seconds, mode, QPointer<QObject>(context), context != nullptr, std::move(task)});
        return id;
    }
    void cancel(quint64 id) override { m_tasks.erase(id); }
    void animate(double seconds, Task changes, Task completion) override {
        if (changes) changes();
        if (completion) after(nullptr, seconds, Mode::Common, std::move(completion));
    }

    // Runs every call that falls due within `seconds`, in the order due.
    void advance(double seconds) {
        const double end = m_now + seconds;
        for (;;) {
            auto next = m_tasks.end();
            for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
                if (it->second.due > end + 1e-9) continue;
                if (it->second.mode == Mode::Default && nk::ModalDepth::instance()->isModal()) continue;
                if (next == m_tasks.end() || it->second.due < next->second.due) next = it;
            }
            if (next == m_tasks.end()) break;
            Entry entry = std::move(next->second);
            m_tasks.erase(next);
            m_now = std::max(m_now, entry.due);
            if (entry.guarded && !entry.context) continue;
            entry.task();
        }
        m_now = end;
    }
    double now() const { return m_now; }
    size_t pending() const { return m_tasks.size(); }

private:
    struct Entry {
        double due;
        Mode mode;
        QPointer<QObject> context;
        bool guarded;
        Task task;
    };
    double m_now = 0;
    quint64 m_next = 0;
    std::map<quint64, Entry> m_tasks;
};
