/*
 * Turns a host name into IPv4 address texts through a blocking lookup and picks the first or a
 * random one.
 */
#include "QNDomainResolve.h"

#include "platform/HostLookup.h"
#include "platform/Log.h"

#include <QRandomGenerator>
#include <sys/socket.h>

namespace {

bool isZeroAddress(const QByteArray& host) { return nk::net::classicIPv4Address(host) == 0; }

}  // namespace

std::optional<QStringList> QNDomainResolve::addressList(const QString& host) {
    if (host.isEmpty()) return std::nullopt;
    const QByteArray name = host.toUtf8();
    // The zero address is answered as it stands, without asking the resolver.
    if (isZeroAddress(name)) return QStringList{host};
    const nk::net::HostLookupResult answer = nk::net::lookupIPv4Host(name);
    if (!answer.found) {
        nk::log::write(QStringLiteral("gethostbyname error for host:%1").arg(host));
        return std::nullopt;
    }
    if (answer.family != AF_INET && answer.family != AF_INET6) {
        nk::log::write(QStringLiteral("unknown address type"));
        return QStringList{};
    }
    return answer.addresses;
}

QString QNDomainResolve::addressString(const QString& host, bool random) {
    if (host.isEmpty()) return {};
    if (isZeroAddress(host.toUtf8())) return host;
    const std::optional<QStringList> list = addressList(host);
    // A failed lookup and an empty answer look the same to the caller from here on.
    if (!list || list->isEmpty()) return {};
    qsizetype index = 0;
    // The remainder keeps the index inside the list: with three addresses, a generated 7 picks
    // index 1.
    if (random && list->size() > 1) index = qsizetype(QRandomGenerator::global()->generate() % quint32(list->size()));
    return list->at(index);
}
