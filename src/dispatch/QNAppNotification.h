#pragma once
// Small posting helpers: each posts on the main thread through
// QNDispatchThreadHelp without waiting. Any thread.

#include <QString>
#include <QVariantMap>
#include <optional>

class QNAppNotification {
public:
    // The name alone: no object, no payload.
    static void postNotificationWithName(const QString& name);
    // {"userID", "userName"} as the object, each only when given.
    static void postNotificationWithName(const QString& name, const QString& userID, const QString& userName);
    static void postNotificationWithName(const QString& name, const std::optional<QVariantMap>& object,
                                         const std::optional<QVariantMap>& userInfo);
};
