#pragma once
// Runs its owner's closures on one callback queue, never inline: the main
// queue (through QNDispatchThreadHelp) or a serial queue of its own.
// callInDispatchQueue may be called from any thread; binding is done once by
// the owner before closures are handed in.

#include "platform/DispatchQueue.h"
#include "platform/MainDispatcher.h"

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>

class QNDispatchQueue {
public:
    using Block = std::function<void()>;

    QNDispatchQueue();
    ~QNDispatchQueue();
    QNDispatchQueue(const QNDispatchQueue&) = delete;
    QNDispatchQueue& operator=(const QNDispatchQueue&) = delete;

    QString queueName() const;

    // The own serial queue, created on first call ("com.netkorvel.user.dispatch.call(%p)").
    nk::DispatchQueue defualtDispatchQueue();
    void setDispatchQueue(const nk::DispatchQueue& queue);
    // The bound queue; binds the own serial queue when none is bound.
    nk::DispatchQueue theDispatchCallbackQueue();
    bool isCallOnDispatchQueue() const;

    void callInDispatchQueue(Block block);
    // The same for a lambda: on the main queue it travels in the posted
    // event itself, without a std::function of its own.
    template <class F, class = std::enable_if_t<std::is_class_v<std::decay_t<F>> &&
                                                !std::is_same_v<std::decay_t<F>, Block>>>
    void callInDispatchQueue(F&& f) {
        if (m_boundToMain.load(std::memory_order_acquire)) {
            nk::MainDispatcher::postCallable(std::decay_t<F>(std::forward<F>(f)));
            return;
        }
        callInDispatchQueue(Block(std::forward<F>(f)));
    }
    void callInDispatchQueue(Block block, Block finish, const nk::DispatchQueue& finishQueue);

    void cleanDispatchQueue();
    void cleanDefualtQueue();
    void resetVariable();
    bool isDispatchQueueIsNotNULL() const;

private:
    static void hand(const nk::DispatchQueue& queue, Block block);

    mutable std::recursive_mutex m_mutex;
    QString m_queueName;
    nk::DispatchQueue m_defualtCallbackQueue;
    nk::DispatchQueue m_dispatchCallbackQueue;
    // The binding tag: unique to this wrapper (the address of this field).
    const void* m_IsCallOnDispatchOrTargetQueueKey = nullptr;
    // Bound to the main queue: closures go straight to the main thread,
    // without taking the lock (every engine event passes here).
    std::atomic<bool> m_boundToMain{false};
};
