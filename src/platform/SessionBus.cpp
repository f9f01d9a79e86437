#include "SessionBus.h"

#include <QFileInfo>
#include <QtGlobal>

namespace nk {

QString existingSessionBusAddress() {
    const QString fromEnvironment = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty()) return QString();
    const QString socket = runtimeDir + QStringLiteral("/bus");
    if (!QFileInfo::exists(socket)) return QString();
    return QStringLiteral("unix:path=") + socket;
}

}  // namespace nk
