#include "ApplicationVersion.h"

#include <QCoreApplication>

namespace nk {

QString applicationVersion() {
    const QString given = QCoreApplication::applicationVersion();
    return given.isEmpty() ? QStringLiteral(NETKORVEL_VERSION) : given;
}

}  // namespace nk
