#pragma once
// The local interface addresses, for the start-up log line. Stateless; any
// thread; does not block beyond the system's interface query.

#include <QString>
#include <QStringList>

struct sockaddr_in;
struct sockaddr_in6;

class QNHostUtility {
public:
    // The address of the interface "en0" when there is one (the last entry
    // of either family), else every IPv4 address in interface order.
    static QStringList getIPAddress();
    // The text of one address; empty when it cannot be formatted.
    static QString hostFromSockaddr4(const sockaddr_in* address);
    static QString hostFromSockaddr6(const sockaddr_in6* address);
};
