#pragma once
// A thread with its own Qt event loop (QThread::exec). Closures posted to it
// run there in FIFO order, never inline; Qt timers and socket notifiers whose
// context lives in the thread work too. post() never blocks.
// Construct and destroy on a thread other than this one; the destructor
// quits the loop and waits for the thread to end.

#include <QThread>
#include <functional>
#include <memory>

namespace nk {

class EventThread : public QThread {
public:
    explicit EventThread(const QString& name = QString());
    // Started, and released safely from any thread, its own included (then
    // the main thread reaps it once its loop has ended).
    static std::shared_ptr<EventThread> startShared(const QString& name);
    ~EventThread() override;

    // False for an empty closure or a thread that has ended.
    bool post(std::function<void()> f);
    bool isCurrent() const;
    // An object living in this thread: a context for timers and connections.
    QObject* context() const { return m_receiver; }

    // Drops every closure queued but not yet run.
    void cancelPending();

    // Ends the loop and waits; safe to call twice, never from this thread.
    void stop();

protected:
    void run() override;

private:
    QObject* m_receiver;
};

}  // namespace nk
