/*
 * Hands closures to one bound callback queue and tells whether the caller is on it. With the main
 * queue bound, a closure goes straight to the main thread; otherwise it goes to the bound queue,
 * and the wrapper's own serial queue is created and bound on demand when there is none. One
 * recursive mutex guards the handles, the name and the tag, while an atomic flag lets the
 * main-queue path skip that lock.
 */
#include "QNDispatchQueue.h"

#include "QNDispatchThreadHelp.h"
#include "platform/MainDispatcher.h"
#include "platform/SerialQueue.h"

QNDispatchQueue::QNDispatchQueue() = default;

QNDispatchQueue::~QNDispatchQueue() {
    cleanDispatchQueue();
    cleanDefualtQueue();
    resetVariable();
}

QString QNDispatchQueue::queueName() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_queueName;
}

nk::DispatchQueue QNDispatchQueue::defualtDispatchQueue() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_defualtCallbackQueue.isValid()) {
        // The address in the name keeps the queues of two live wrappers apart; a queue made again
        // after cleanDefualtQueue gets the same name.
        m_queueName = QString::asprintf("com.netkorvel.user.dispatch.call(%p)", static_cast<const void*>(this));
        m_defualtCallbackQueue = nk::DispatchQueue(std::make_shared<nk::SerialQueue>(m_queueName));
    }
    return m_defualtCallbackQueue;
}

void QNDispatchQueue::setDispatchQueue(const nk::DispatchQueue& queue) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (queue.isValid() && queue == m_dispatchCallbackQueue) return;
    // Unbinding comes first, so an invalid handle ends up as a plain unbind. Until the flag is set
    // again, closures take the path through theDispatchCallbackQueue and wait there for the mutex.
    cleanDispatchQueue();
    if (!queue.isValid()) return;
    m_dispatchCallbackQueue = queue;
    m_IsCallOnDispatchOrTargetQueueKey = &m_IsCallOnDispatchOrTargetQueueKey;
    m_boundToMain = queue.isMain();
}

nk::DispatchQueue QNDispatchQueue::theDispatchCallbackQueue() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The nested calls lock m_mutex again on this thread, so the mutex has to be recursive.
    if (!m_dispatchCallbackQueue.isValid()) setDispatchQueue(defualtDispatchQueue());
    return m_dispatchCallbackQueue;
}

// The queue-specific tag of the original comes down to "is the caller on the
// bound queue", which the queue handle answers from any thread.
bool QNDispatchQueue::isCallOnDispatchQueue() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_IsCallOnDispatchOrTargetQueueKey && m_dispatchCallbackQueue.isCurrent();
}

void QNDispatchQueue::hand(const nk::DispatchQueue& queue, Block block) {
    if (queue.isMain())
        QNDispatchThreadHelp::callInMainThread(std::move(block));
    else
        queue.async(std::move(block));
}

void QNDispatchQueue::callInDispatchQueue(Block block) {
    if (!block) return;
    if (m_boundToMain.load(std::memory_order_acquire)) {
        QNDispatchThreadHelp::callInMainThread(std::move(block));
        return;
    }
    hand(theDispatchCallbackQueue(), std::move(block));
}

void QNDispatchQueue::callInDispatchQueue(Block block, Block finish, const nk::DispatchQueue& finishQueue) {
    if (!block) return;
    hand(theDispatchCallbackQueue(), [block = std::move(block), finish = std::move(finish), finishQueue] {
        block();
        // finish starts only after block has returned. It runs in place when its queue is main and
        // this already is the main thread; otherwise it is queued.
        if (!finish || !finishQueue.isValid()) return;
        if (finishQueue.isMain() && nk::MainDispatcher::isMainThread())
            finish();
        else if (!finishQueue.isMain())
            finishQueue.async(finish);
        else
            QNDispatchThreadHelp::callInMainThread(finish);
    });
}

// The own serial queue survives this, so the next closure binds that same queue again.
void QNDispatchQueue::cleanDispatchQueue() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_boundToMain = false;
    m_dispatchCallbackQueue = nk::DispatchQueue();
}

void QNDispatchQueue::cleanDefualtQueue() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_defualtCallbackQueue = nk::DispatchQueue();
}

void QNDispatchQueue::resetVariable() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_boundToMain = false;
    m_dispatchCallbackQueue = nk::DispatchQueue();
    m_defualtCallbackQueue = nk::DispatchQueue();
    m_IsCallOnDispatchOrTargetQueueKey = nullptr;
}

bool QNDispatchQueue::isDispatchQueueIsNotNULL() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_dispatchCallbackQueue.isValid();
}
