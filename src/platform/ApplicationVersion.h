#pragma once
// The application's identity: its identifier; its version, the one the
// application object was given or else the project's version of this build;
// and the user-agent text made of them. Main thread in practice.

#include <QString>

namespace nk {

QString applicationVersion();
// The application's identifier, the name its data store folder carries.
QString applicationIdentifier();
// "<executable>/<version> (Linux <system version>)", the user agent of the
// feedback uploads and the short-link request.
QString userAgent();

}  // namespace nk
