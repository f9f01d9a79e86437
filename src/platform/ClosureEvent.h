#pragma once
// A posted event that carries one closure; Qt deletes it after delivery,
// which releases the closure copy right after it ran.

#include <QEvent>
#include <functional>

namespace nk {

class ClosureEvent : public QEvent {
public:
    explicit ClosureEvent(std::function<void()> f) : QEvent(eventType()), m_closure(std::move(f)) {}
    void run() { if (m_closure) m_closure(); }
    static QEvent::Type eventType();

private:
    std::function<void()> m_closure;
};

}  // namespace nk
