/*
 * Turns kernel routing messages into one delayed callback. The constructor subscribes a netlink
 * socket, a notifier calls readAvailable when data arrives, and that drains the socket and starts
 * the settle timer, whose timeout runs the callback. If the socket cannot be set up, the object
 * stays alive but silent.
 */
#include "RouteChangeWatcher.h"

#include "Log.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nk {
namespace {
constexpr int kSettleMs = 200;
}

RouteChangeWatcher::RouteChangeWatcher(std::function<void()> onChange, QObject* parent)
    : QObject(parent), m_onChange(std::move(onChange)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (m_onChange) m_onChange();
    });

    m_fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (m_fd < 0) {
        nk::log::write(QStringLiteral("Reachability: no netlink socket (%1), re-probing on a timer only")
                           .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    // Membership in these multicast groups is what makes the kernel send change messages to the
    // socket unasked.
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        nk::log::write(QStringLiteral("Reachability: netlink bind failed (%1), re-probing on a timer only")
                           .arg(QString::fromLocal8Bit(std::strerror(errno))));
        ::close(m_fd);
        // Makes isWatching answer false and keeps the destructor from closing the descriptor a
        // second time.
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

RouteChangeWatcher::~RouteChangeWatcher() {
    // Goes before the close, so the event loop never watches a closed descriptor or one whose
    // number was reused.
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
}

// The messages themselves do not matter: any of them means "probe again".
void RouteChangeWatcher::readAvailable() {
    char buffer[8192];
    // Reads until the socket is empty, so one activation uses up a whole burst.
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && errno == ENOBUFS) break;  // messages were lost: still a change
        // End of stream or a hard error: stop reading rather than spin.
        nk::log::write(QStringLiteral("Reachability: netlink read ended, re-probing on a timer only"));
        m_notifier->setEnabled(false);
        break;
    }
    // Starting a running timer restarts it: messages at 0 and 150 ms give a single callback at
    // about 350 ms.
    m_settle.start();
}

}  // namespace nk
