/*
 * Keeps one list of operation names and a lookup set made from it, so both hold the same names.
 * Each is built on first use and not changed afterwards.
 */
#include "engine/protocol/FamilyOps.h"

#include "engine/protocol/ProtocolOps.h"

#include <QSet>

namespace nk::proto {

const QStringList& familyOps() {
    static const QStringList ops{
        QLatin1String(op::kAudioMute),  QLatin1String(op::kVideoDisplay), QLatin1String(op::kAsBegin),
        QLatin1String(op::kAsEnd),      QLatin1String(op::kDocOpen),      QLatin1String(op::kDocPage),
        QLatin1String(op::kDocSave),    QLatin1String(op::kDocClose),     QLatin1String(op::kAnnoAdd),
        QLatin1String(op::kAnnoRemove), QLatin1String(op::kAnnoClear),    QLatin1String(op::kLodAdd),
        QLatin1String(op::kLodRemove),  QLatin1String(op::kLodStart),     QLatin1String(op::kLodSkip),
        QLatin1String(op::kLodPause),   QLatin1String(op::kLodStop),      QLatin1String(op::kLodFail),
    };
    return ops;
}

bool isFamilyOp(const QString& op) {
    // Both calls return the same static list by reference, which is what makes the two iterators a
    // valid range; lists returned by value would not.
    static const QSet<QString> ops(familyOps().cbegin(), familyOps().cend());
    return ops.contains(op);
}

}  // namespace nk::proto
