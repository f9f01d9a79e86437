/*
 * Turns a host name into IPv4 address texts through getaddrinfo, or through a replacement function
 * that tests may install. The replacement sits in one mutex-guarded slot that lookupIPv4Host()
 * copies before each lookup; while the slot is empty, systemLookup() does the work.
 */
#include "HostLookup.h"

#include <arpa/inet.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace nk::net {
namespace {

std::mutex& overrideMutex() {
    static std::mutex m;
    return m;
}

HostLookupFunction& overrideSlot() {
    static HostLookupFunction lookup;
    return lookup;
}

QString addressText(const addrinfo* entry) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* address = nullptr;
    if (entry->ai_family == AF_INET)
        address = &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
    else if (entry->ai_family == AF_INET6)
        address = &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr;
    if (!address || !inet_ntop(entry->ai_family, address, text, sizeof text)) return {};
    return QString::fromLatin1(text);
}

HostLookupResult systemLookup(const QByteArray& host) {
    HostLookupResult result;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answer = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &answer) != 0 || !answer) return result;
    result.found = true;
    result.family = answer->ai_family;
    for (const addrinfo* entry = answer; entry; entry = entry->ai_next) {
        // The first entry decides the family and entries of another family are skipped, so family
        // holds for the whole address list.
        if (entry->ai_family != result.family) continue;
        const QString text = addressText(entry);
        if (!text.isEmpty() && !result.addresses.contains(text)) result.addresses.append(text);
    }
    freeaddrinfo(answer);
    return result;
}

}  // namespace

HostLookupResult lookupIPv4Host(const QByteArray& host) {
    HostLookupFunction lookup;
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        lookup = overrideSlot();
    }
    // Called on the copy after the lock is gone, so a slow lookup does not hold up
    // setHostLookupForTests().
    return lookup ? lookup(host) : systemLookup(host);
}

quint32 classicIPv4Address(const QByteArray& text) { return ntohl(inet_addr(text.constData())); }

void setHostLookupForTests(HostLookupFunction lookup) {
    std::lock_guard<std::mutex> lock(overrideMutex());
    overrideSlot() = std::move(lookup);
}

}  // namespace nk::net
