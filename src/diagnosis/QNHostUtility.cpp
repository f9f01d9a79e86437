/*
 * Turns the system's interface list into address texts. Each entry is formatted by its family's
 * helper, and an address found on "en0" takes the place of the whole IPv4 list.
 */
#include "QNHostUtility.h"

#include "platform/Log.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>

QString QNHostUtility::hostFromSockaddr4(const sockaddr_in* address) {
    char text[INET_ADDRSTRLEN] = {};
    if (!address || !inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) return QString();
    return QString::fromLatin1(text);
}

QString QNHostUtility::hostFromSockaddr6(const sockaddr_in6* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!address || !inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text)) return QString();
    return QString::fromLatin1(text);
}

QStringList QNHostUtility::getIPAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    QStringList ipv4;
    QString en0;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address; reading its family would
        // dereference null.
        if (!entry->ifa_addr) continue;
        const bool isEn0 = entry->ifa_name && std::strcmp(entry->ifa_name, "en0") == 0;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const QString text = hostFromSockaddr4(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr));
            if (!text.isEmpty()) ipv4 << text;
            if (isEn0) en0 = text;
        } else if (entry->ifa_addr->sa_family == AF_INET6 && isEn0) {
            en0 = hostFromSockaddr6(reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr));
        }
    }
    // The texts are copies by now, so the list can go before either return.
    freeifaddrs(list);
    if (!en0.isEmpty()) {
        nk::log::write(QStringLiteral("ip: %1").arg(en0));
        return {en0};
    }
    return ipv4;
}
