#pragma once
// Runs its owner's closures on one callback queue, never inline: the main
// queue (through QNDispatchThreadHelp) or a serial queue of its own.
// callInDispatchQueue may be called from any thread; binding is done once by
// the owner before closures are handed in.

#include "platform/DispatchQueue.h"

#include <QString>
#include <functional>
#include <mutex>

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
};
