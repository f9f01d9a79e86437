#include "ApplicationVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

namespace nk {

QString applicationVersion() {
    const QString given = QCoreApplication::applicationVersion();
    return given.isEmpty() ? QStringLiteral(NETKORVEL_VERSION) : given;
}

QString applicationIdentifier() { return QStringLiteral("com.moravend.parlonosx"); }

QString userAgent() {
    QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (executable.isEmpty()) executable = QCoreApplication::applicationName();
    return QStringLiteral("%1/%2 (Linux %3)").arg(executable, applicationVersion(), QSysInfo::productVersion());
}

}  // namespace nk
