#include "SerialQueue.h"

#include "EventThread.h"

namespace nk {
namespace {
thread_local SerialQueue* t_current = nullptr;
}

SerialQueue::SerialQueue(const QString& label) : m_label(label), m_thread(EventThread::startShared(label)) {
    m_thread->post([this] { t_current = this; });
}

// Closures queued before the release still run, as they would on a serial
// dispatch queue; the loop ends after the last of them.
SerialQueue::~SerialQueue() {
    EventThread* thread = m_thread.get();
    thread->post([thread] { thread->quit(); });
    if (thread->isCurrent()) {
        t_current = nullptr;
        return;
    }
    thread->wait();
}

bool SerialQueue::async(std::function<void()> f) { return m_thread->post(std::move(f)); }

bool SerialQueue::isCurrent() const { return m_thread->isCurrent(); }

QObject* SerialQueue::context() const { return m_thread->context(); }

SerialQueue* SerialQueue::current() { return t_current; }

}  // namespace nk
