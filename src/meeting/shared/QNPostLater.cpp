/*
 * Turns a name and a payload into a notification posted from a queued main-thread call that owns
 * copies of both.
 */
#include "meeting/shared/QNPostLater.h"

#include "util/QNDispatchThreadHelp.h"

namespace nk::meeting {

void postLater(const char* name, const QVariantMap& object) {
    const QString text = QString::fromLatin1(name);
    QNDispatchThreadHelp::callInMainThread([text, object] {
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(text, object, std::nullopt, false);
    });
}

}  // namespace nk::meeting
