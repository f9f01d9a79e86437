#pragma once
// The engine's worker threads (media decoding, share encoding, video
// decoding) start and stop alike: a derived class calls startThread() last
// in its constructor and stopThread() first in its destructor (before its
// members go), and its run() loops under `m_mutex` until `m_stopping`,
// waiting on `m_wake`. stopThread() sets `m_stopping` under the mutex,
// wakes the thread and waits for run() to return; again, it does nothing.

#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace nk::engine {

class WorkerThread {
public:
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

protected:
    WorkerThread() = default;
    ~WorkerThread() { stopThread(); }

    // `name` is at most 15 characters (the kernel's limit).
    void startThread(const char* name) {
        m_thread = std::thread([this, name] {
            pthread_setname_np(pthread_self(), name);
            run();
        });
    }
    void stopThread() {
        if (!m_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // The thread's work: returns once it sees `m_stopping`.
    virtual void run() = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;

private:
    std::thread m_thread;
};

}  // namespace nk::engine
