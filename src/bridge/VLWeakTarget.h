#pragma once
// Delegates are held weakly: every interface the bridge calls back through
// derives from VLWeakTarget, and a VLWeak<T> answers null once its target is
// destroyed. Targets are destroyed on the main thread, where the engine also
// delivers its events; nothing here locks.

#include <memory>

class VLWeakTarget {
public:
    VLWeakTarget() = default;
    // A copy is a new target with its own life.
    VLWeakTarget(const VLWeakTarget&) {}
    VLWeakTarget& operator=(const VLWeakTarget&) { return *this; }
    virtual ~VLWeakTarget() = default;

    std::weak_ptr<const void> weakAnchor() const { return m_anchor; }

private:
    std::shared_ptr<const void> m_anchor = std::make_shared<char>(0);
};

template <class T>
class VLWeak {
public:
    VLWeak() = default;
    VLWeak(T* target) : m_target(target) {
        if (target) m_anchor = target->weakAnchor();
    }

    T* get() const { return m_anchor.expired() ? nullptr : m_target; }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_target = nullptr;
    std::weak_ptr<const void> m_anchor;
};
