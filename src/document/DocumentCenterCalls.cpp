/*
 * Default resetDefaults, writing straight to the user defaults and ignoring empty keys.
 */
#include "DocumentCenterCalls.h"

#include "platform/UserDefaults.h"

void DocumentCenterCalls::resetDefaults(const QString& key, const QString& value) {
    if (key.isEmpty()) return;
    nk::UserDefaults::standard().setString(key, value);
}
