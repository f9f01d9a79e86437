/*
 * Converts a StreamWatch to its JSON message and back, with the type and range checks on the
 * reading side only.
 */
#include "engine/protocol/StreamWatch.h"

#include "engine/protocol/ProtocolOps.h"

namespace nk::proto {

QJsonObject StreamWatch::message() const {
    return {{QStringLiteral("op"), QLatin1String(op::kVideoWatched)},
            {QStringLiteral("channel"), int(channel)},
            {QStringLiteral("watched"), watched}};
}

std::optional<StreamWatch> StreamWatch::read(const QJsonObject& message) {
    const QJsonValue channel = message.value(QLatin1String("channel"));
    const QJsonValue watched = message.value(QLatin1String("watched"));
    if (!channel.isDouble() || !watched.isBool()) return std::nullopt;
    const double number = channel.toDouble();
    // Written as a negated range so that NaN fails too. The round trip through qint64 refuses
    // fractions: 2.5 becomes 2 and differs.
    if (!(number >= 1 && number <= 65535) || number != double(qint64(number))) return std::nullopt;
    return StreamWatch{std::uint16_t(number), watched.toBool()};
}

}  // namespace nk::proto
