#pragma once
// Tells when the kernel's links, addresses or routes change: a NETLINK_ROUTE
// socket read through a QSocketNotifier, never a blocking read. Bursts of
// messages are settled into one call. Create, use and destroy it on the one
// thread whose event loop reads it (a SerialQueue's context thread).

#include <QObject>
#include <QTimer>
#include <functional>

class QSocketNotifier;

namespace nk {

class RouteChangeWatcher : public QObject {
public:
    explicit RouteChangeWatcher(std::function<void()> onChange, QObject* parent = nullptr);
    ~RouteChangeWatcher() override;

    // False when no netlink socket could be opened (the caller's periodic
    // re-probe then stands alone).
    bool isWatching() const { return m_fd >= 0; }

private:
    void readAvailable();

    std::function<void()> m_onChange;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_settle;
};

}  // namespace nk
