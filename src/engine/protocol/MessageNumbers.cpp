#include "engine/protocol/MessageNumbers.h"

#include "engine/protocol/FamilyOps.h"
#include "engine/protocol/ProtocolOps.h"

#include <QSet>

namespace nk::proto {

bool relayNumbers(const QString& op) {
    // The join's answer (and a new ticket, which a returning join's answer gives again), the
    // roster and the room's state; the families' messages besides.
    static const QSet<QString> restated{
        QLatin1String(op::kJoined), QLatin1String(op::kTicket), QLatin1String(op::kUserJoin), QLatin1String(op::kUserUpdate),
        QLatin1String(op::kUserLeave), QLatin1String(op::kData), QLatin1String(op::kLock),
        QLatin1String(op::kPublish), QLatin1String(op::kRecord), QLatin1String(op::kToken),
    };
    return !restated.contains(op) && !isFamilyOp(op);
}

qint64 messageNumber(const QJsonValue& n) {
    // toInteger answers 0 for what is not an integer that fits 64 bits.
    const qint64 number = n.toInteger(0);
    return number >= 1 && number <= kMaxMessageNumber ? number : 0;
}

}  // namespace nk::proto
