#include "Clock.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <set>

namespace nk {
namespace {

// Qt's precise timers; the ids of calls not yet run are kept so that a
// cancelled call does not run. A call whose context dies takes its id with it.
class QtClock final : public Clock {
public:
    qint64 nowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    quint64 after(int msec, QObject* context, Task task) override {
        const quint64 id = nextId();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_live.insert(id);
        }
        auto ticket = std::shared_ptr<quint64>(new quint64(id), [this](quint64* p) {
            forget(*p);
            delete p;
        });
        auto run = [this, ticket, task = std::move(task)] {
            if (forget(*ticket) && task) task();
        };
        if (msec < 0) msec = 0;
        if (context)
            QTimer::singleShot(msec, Qt::PreciseTimer, context, std::move(run));
        else
            QTimer::singleShot(msec, Qt::PreciseTimer, std::move(run));
        return id;
    }

    void cancel(quint64 id) override { forget(id); }

private:
    // True when `id` was still waiting.
    bool forget(quint64 id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_live.erase(id) > 0;
    }

    std::mutex m_mutex;
    std::set<quint64> m_live;
};

std::atomic<Clock*> g_installed{nullptr};

Clock& qtClock() {
    // Never destroyed: pending Qt timers may still hold tickets at exit.
    static Clock* clock = new QtClock;
    return *clock;
}

}  // namespace

Clock& Clock::current() {
    Clock* installed = g_installed.load();
    return installed ? *installed : qtClock();
}

bool Clock::isManual() { return g_installed.load() != nullptr; }

void Clock::install(Clock* clock) { g_installed.store(clock); }

quint64 Clock::nextId() {
    static std::atomic<quint64> next{0};
    return next.fetch_add(1) + 1;
}

ManualClock::ManualClock() {
    m_previous = g_installed.load();
    install(this);
}

ManualClock::~ManualClock() { install(m_previous); }

qint64 ManualClock::nowMs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

quint64 ManualClock::after(int msec, QObject* context, Task task) {
    const quint64 id = nextId();
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 at = m_now + (msec < 0 ? 0 : msec);
    m_pending.emplace(std::make_pair(at, id), Pending{at, QPointer<QObject>(context), context != nullptr, std::move(task)});
    return id;
}

void ManualClock::cancel(quint64 id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        if (it->first.second == id) {
            m_pending.erase(it);
            return;
        }
}

void ManualClock::advance(qint64 msec) {
    qint64 end;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        end = m_now + (msec < 0 ? 0 : msec);
    }
    for (;;) {
        Pending next;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto first = m_pending.begin();
            if (first == m_pending.end() || first->second.at > end) {
                m_now = end;
                return;
            }
            next = std::move(first->second);
            m_pending.erase(first);
            m_now = next.at;
        }
        if (!next.task) continue;
        if (!next.hasContext) {
            next.task();
        } else if (QObject* context = next.context.data()) {
            if (context->thread() == QThread::currentThread())
                next.task();
            else
                QMetaObject::invokeMethod(context, std::move(next.task), Qt::QueuedConnection);
        }
    }
}

int ManualClock::pendingCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_pending.size());
}

ClockTimer::ClockTimer() : m_context(std::make_unique<QObject>()) {}

ClockTimer::~ClockTimer() { stop(); }

void ClockTimer::start(int msec, Clock::Task onTimeout) {
    stop();
    m_onTimeout = std::move(onTimeout);
    m_interval = msec;
    m_repeating = false;
    arm();
}

void ClockTimer::startRepeating(int msec, Clock::Task onTimeout) {
    stop();
    m_onTimeout = std::move(onTimeout);
    m_interval = msec;
    m_repeating = true;
    arm();
}

void ClockTimer::stop() {
    if (m_id == 0) return;
    Clock::current().cancel(m_id);
    m_id = 0;
}

void ClockTimer::arm() {
    m_id = Clock::current().after(m_interval, m_context.get(), [this] { fire(); });
}

void ClockTimer::fire() {
    m_id = 0;
    if (m_repeating) arm();
    // A copy: the callback may destroy this timer's owner, and the timer with it.
    Clock::Task task = m_onTimeout;
    if (task) task();
}

}  // namespace nk
