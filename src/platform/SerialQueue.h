#pragma once
// Serial-queue stand-in: closures run one at a time, in order, on a worker
// thread with its own event loop, never inline. async() never blocks. The
// thread starts on first use (async() or context()), so a queue nothing
// calls costs no thread. May be released on any thread, also from inside
// one of its own closures.

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace nk {

class EventThread;

class SerialQueue {
public:
    explicit SerialQueue(const QString& label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    QString label() const { return m_label; }
    bool async(std::function<void()> f);
    bool isCurrent() const;
    // An object living in the queue's thread, for timers and socket notifiers.
    QObject* context() const;

    // The queue the calling code runs on, or nullptr.
    static SerialQueue* current();

private:
    EventThread* thread() const;

    QString m_label;
    mutable std::once_flag m_started;
    mutable std::shared_ptr<EventThread> m_thread;
};

}  // namespace nk
