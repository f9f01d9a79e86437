#pragma once
// Host-name lookup through getaddrinfo (thread-safe, unlike gethostbyname).
// Blocks the calling thread until the resolver answers: hold no lock and do
// not call it on the main thread for names that may go to DNS.

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace nk::net {

struct HostLookupResult {
    bool found = false;     // false: the resolver failed
    int family = 0;         // AF_INET or AF_INET6, or what the resolver answered
    QStringList addresses;  // text forms, in resolver order, without repeats
};

// IPv4 stream addresses of `host` (hints AF_INET, SOCK_STREAM), so that a
// dotted text answers just that address.
HostLookupResult lookupIPv4Host(const QByteArray& host);

// inet_addr: the classic IPv4 reading of a text (INADDR_NONE when it is none).
quint32 classicIPv4Address(const QByteArray& text);

// Tests replace the resolver; an empty function restores getaddrinfo.
using HostLookupFunction = std::function<HostLookupResult(const QByteArray& host)>;
void setHostLookupForTests(HostLookupFunction lookup);

}  // namespace nk::net
