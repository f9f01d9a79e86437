#pragma once
// User ids as decimal text ("%lld") and the lists of id texts that the
// video region keeps. Pure; the conversions are safe on any thread, the list
// operations on the thread that owns the list. The id 0 is no id for the
// list operations; a null list is left alone.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

class QNCoreUtility {
public:
    static QString stringForLongLong(qint64 value);
    // A text's decimal prefix after white space (saturating), a number's
    // value truncated toward zero; anything else 0.
    static qint64 longlongForString(const QVariant& object);
    static QVariant numberForLongLong(qint64 value);
    static qint64 longlongForNumber(const QVariant& object);

    static bool hasUserID(qint64 userID, const QStringList* list);
    // -1 when absent.
    static qint32 indexOfUserID(qint64 userID, const QStringList* list);
    // True also when the id is already listed (nothing is added then).
    static bool insertUserID(qint64 userID, QStringList* list);
    // Removes every copy; true when one was removed.
    static bool removeUserID(qint64 userID, QStringList* list);
};
