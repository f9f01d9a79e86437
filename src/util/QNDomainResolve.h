#pragma once
// Resolves a host name to its IPv4 address texts and picks one. Stateless;
// any thread; blocks the calling thread until the resolver answers.

#include <QString>
#include <QStringList>
#include <optional>

class QNDomainResolve {
public:
    // Nothing for an empty host or a failed lookup (logged as
    // "gethostbyname error for host:<host>"); an empty list when the answer is
    // of an unknown address family; a text that reads as the IPv4 address zero
    // ("0.0.0.0") answers a list holding that text.
    static std::optional<QStringList> addressList(const QString& host);
    // The first address, or with `random` a uniformly chosen one; a null
    // QString when there is none.
    static QString addressString(const QString& host, bool random = false);
};
