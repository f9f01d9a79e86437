#pragma once
// A notification of the multi-view area and the documents pane posted from a
// deferred main-thread call (QNDispatchThreadHelp::callInMainThread), so that
// its observers run after the click or choice that posts it has been handled.

#include <QVariantMap>

namespace nk::meeting {

void postLater(const char* name, const QVariantMap& object);

}  // namespace nk::meeting
