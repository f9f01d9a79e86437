#include "engine/protocol/MessageNumbers.h"

#include "engine/protocol/ProtocolOps.h"

#include <QSet>

namespace nk::proto {

bool relayNumbers(const QString& op) {
    static const QSet<QString> restated{
        QLatin1String(op::kJoined),     QLatin1String(op::kUserJoin),   QLatin1String(op::kUserUpdate),
        QLatin1String(op::kUserLeave),  QLatin1String(op::kData),       QLatin1String(op::kLock),
        QLatin1String(op::kPublish),    QLatin1String(op::kRecord),     QLatin1String(op::kToken),
        QLatin1String(op::kAudioMute),  QLatin1String(op::kVideoDisplay), QLatin1String(op::kAsBegin),
        QLatin1String(op::kAsEnd),      QLatin1String(op::kDocOpen),    QLatin1String(op::kDocPage),
        QLatin1String(op::kDocSave),    QLatin1String(op::kDocClose),   QLatin1String(op::kAnnoAdd),
        QLatin1String(op::kAnnoRemove), QLatin1String(op::kAnnoClear),  QLatin1String(op::kLodAdd),
        QLatin1String(op::kLodRemove),  QLatin1String(op::kLodStart),   QLatin1String(op::kLodSkip),
        QLatin1String(op::kLodPause),   QLatin1String(op::kLodStop),    QLatin1String(op::kLodFail),
    };
    return !restated.contains(op);
}

qint64 messageNumber(const QJsonValue& n) {
    // toInteger answers 0 for what is not an integer that fits 64 bits.
    const qint64 number = n.toInteger(0);
    return number >= 1 && number <= kMaxMessageNumber ? number : 0;
}

}  // namespace nk::proto
