/*
 * Converts user ids to and from text and keeps id lists as texts, so membership is decided by
 * comparing text, not numbers.
 */
#include "center/QNCoreUtility.h"

#include "util/ValueConversions.h"

QString QNCoreUtility::stringForLongLong(qint64 value) { return longLongString(value); }

qint64 QNCoreUtility::longlongForString(const QVariant& object) { return longLongValue(object); }

// Stored as a 64-bit integer, so large ids are not cut.
QVariant QNCoreUtility::numberForLongLong(qint64 value) { return QVariant::fromValue<qlonglong>(value); }

qint64 QNCoreUtility::longlongForNumber(const QVariant& object) { return longLongValue(object); }

bool QNCoreUtility::hasUserID(qint64 userID, const QStringList* list) { return indexOfUserID(userID, list) >= 0; }

qint32 QNCoreUtility::indexOfUserID(qint64 userID, const QStringList* list) {
    if (userID == 0 || !list) return -1;
    // Only the exact text matches: for the id 7 an entry "007" is not found.
    return static_cast<qint32>(list->indexOf(stringForLongLong(userID)));
}

bool QNCoreUtility::insertUserID(qint64 userID, QStringList* list) {
    if (userID == 0 || !list) return false;
    const QString text = stringForLongLong(userID);
    // Keeps an id from being listed twice and leaves its position unchanged.
    if (!list->contains(text)) list->append(text);
    return true;
}

bool QNCoreUtility::removeUserID(qint64 userID, QStringList* list) {
    if (userID == 0 || !list) return false;
    return list->removeAll(stringForLongLong(userID)) > 0;
}
