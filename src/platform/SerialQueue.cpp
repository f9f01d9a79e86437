#include "SerialQueue.h"

#include "EventThread.h"

namespace nk {
namespace {
thread_local SerialQueue* t_current = nullptr;
}

SerialQueue::SerialQueue(const QString& label) : m_label(label) {}

EventThread* SerialQueue::thread() const {
    std::call_once(m_started, [this] {
        m_thread = EventThread::startShared(m_label);
        SerialQueue* self = const_cast<SerialQueue*>(this);
        m_thread->post([self] { t_current = self; });
    });
    return m_thread.get();
}

// Closures queued before the release still run, as they would on a serial
// dispatch queue; the loop ends after the last of them.
SerialQueue::~SerialQueue() {
    EventThread* thread = m_thread.get();
    if (!thread) return;  // never used
    thread->post([thread] { thread->quit(); });
    if (thread->isCurrent()) {
        t_current = nullptr;
        return;
    }
    thread->wait();
}

bool SerialQueue::async(std::function<void()> f) { return f && thread()->post(std::move(f)); }

bool SerialQueue::isCurrent() const { return t_current == this; }

QObject* SerialQueue::context() const { return thread()->context(); }

SerialQueue* SerialQueue::current() { return t_current; }

}  // namespace nk
