#pragma once
// A posted event that carries one closure; Qt deletes it after delivery,
// which releases the closure copy right after it ran. CallableEvent holds
// the callable itself, so posting it allocates only the event.

#include <QEvent>
#include <functional>
#include <utility>

namespace nk {

class ClosureEvent : public QEvent {
public:
    explicit ClosureEvent(std::function<void()> f) : QEvent(eventType()), m_closure(std::move(f)) {}
    virtual void run() { if (m_closure) m_closure(); }
    static QEvent::Type eventType();

protected:
    ClosureEvent() : QEvent(eventType()) {}

private:
    std::function<void()> m_closure;
};

template <class F>
class CallableEvent final : public ClosureEvent {
public:
    explicit CallableEvent(F f) : m_callable(std::move(f)) {}
    void run() override { m_callable(); }

private:
    F m_callable;
};

}  // namespace nk
