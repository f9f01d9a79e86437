/*
 * Forwards each call to the main dispatcher when the main flag is set, else to the serial queue;
 * with neither, async drops the closure and returns false.
 */
#include "DispatchQueue.h"

#include "MainDispatcher.h"
#include "SerialQueue.h"

namespace nk {

DispatchQueue::DispatchQueue(std::shared_ptr<SerialQueue> serial) : m_serial(std::move(serial)) {}

DispatchQueue DispatchQueue::main() {
    DispatchQueue q;
    q.m_main = true;
    return q;
}

bool DispatchQueue::async(std::function<void()> f) const {
    if (m_main) return MainDispatcher::post(std::move(f));
    if (m_serial) return m_serial->async(std::move(f));
    return false;
}

bool DispatchQueue::isCurrent() const {
    if (m_main) return MainDispatcher::isMainThread();
    return m_serial && m_serial->isCurrent();
}

}  // namespace nk
