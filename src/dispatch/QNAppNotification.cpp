/*
 * Three overloads build an optional object and an optional payload and hand them to the shared
 * QNDispatchThreadHelp, which does the posting.
 */
#include "dispatch/QNAppNotification.h"

#include "util/QNDispatchThreadHelp.h"

void QNAppNotification::postNotificationWithName(const QString& name) {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(name, std::nullopt);
}

// A null string leaves its key out, but an empty non-null one is still inserted. With both null
// the object is an empty map, not an absent one.
void QNAppNotification::postNotificationWithName(const QString& name, const QString& userID,
                                                 const QString& userName) {
    QVariantMap object;
    if (!userID.isNull()) object.insert(QStringLiteral("userID"), userID);
    if (!userName.isNull()) object.insert(QStringLiteral("userName"), userName);
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(name, object);
}

void QNAppNotification::postNotificationWithName(const QString& name, const std::optional<QVariantMap>& object,
                                                 const std::optional<QVariantMap>& userInfo) {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(name, object, userInfo);
}
