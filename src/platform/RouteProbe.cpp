#include "RouteProbe.h"

#include <QFileInfo>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>
#include <net/if.h>
#include <unistd.h>

namespace nk {
namespace {

bool sameAddress(const sockaddr* a, const sockaddr* b) {
    if (!a || !b || a->sa_family != b->sa_family) return false;
    if (a->sa_family == AF_INET)
        return reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in*>(b)->sin_addr.s_addr;
    if (a->sa_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr,
                           &reinterpret_cast<const sockaddr_in6*>(b)->sin6_addr, sizeof(in6_addr)) == 0;
    return false;
}

QString interfaceOf(const sockaddr* local) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return QString();
    QString name;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (sameAddress(it->ifa_addr, local)) {
            name = QString::fromLocal8Bit(it->ifa_name);
            break;
        }
    }
    freeifaddrs(list);
    return name;
}

}  // namespace

RouteProbe::RouteProbe(const QString& netClassFolder) : m_netClassFolder(netClassFolder) {}

ReachabilityAnswer RouteProbe::probe(const ReachabilityTarget& target) {
    if (!target.isHostName())
        return probeAddress(reinterpret_cast<const sockaddr*>(&target.address), target.addressLength);

    const QByteArray host = target.hostName.toUtf8();
    if (host.isEmpty()) return {};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    const QByteArray port = QByteArray::number(target.port);
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0 || !found) return {};
    ReachabilityAnswer answer;
    for (addrinfo* it = found; it && !answer.reachable; it = it->ai_next)
        answer = probeAddress(it->ai_addr, it->ai_addrlen);
    freeaddrinfo(found);
    return answer;
}

ReachabilityAnswer RouteProbe::probeAddress(const sockaddr* address, socklen_t length) const {
    if (!address || length == 0) return {};
    const int fd = ::socket(address->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    ReachabilityAnswer answer;
    // Connecting a UDP socket only picks a route; ENETUNREACH or
    // EHOSTUNREACH (or any other failure) means there is none.
    if (::connect(fd, address, length) == 0) {
        answer.reachable = true;
        sockaddr_storage local{};
        socklen_t localLength = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) == 0)
            answer.viaWiFi = isWireless(interfaceOf(reinterpret_cast<const sockaddr*>(&local)));
    }
    ::close(fd);
    return answer;
}

bool RouteProbe::isWireless(const QString& interfaceName) const {
    if (interfaceName.isEmpty() || interfaceName.contains(QLatin1Char('/'))) return false;
    const QString folder = m_netClassFolder + QLatin1Char('/') + interfaceName;
    return QFileInfo::exists(folder + QStringLiteral("/wireless")) || QFileInfo::exists(folder + QStringLiteral("/phy80211"));
}

}  // namespace nk
