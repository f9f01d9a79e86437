#include "QNDeviceInfo.h"

#include "platform/DeviceTree.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

QMutex g_sourceMutex;
QNDeviceInfo::HostNameSource g_hostNameSource;

QByteArray systemHostName() {
    char buffer[257] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0) return QByteArray();
    return QByteArray(buffer);
}

QByteArray hostNameBytes() {
    QNDeviceInfo::HostNameSource source;
    {
        QMutexLocker lock(&g_sourceMutex);
        source = g_hostNameSource;
    }
    return (source ? source() : systemHostName()).left(256);
}

// The firmware's model: DMI on PCs, the device tree's model on boards.
QByteArray hardwareModel() {
    const QString root = nk::DeviceTree::root();
    for (const QString& file : {root + QStringLiteral("/class/dmi/id/product_name"),
                                root + QStringLiteral("/firmware/devicetree/base/model")}) {
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly)) continue;
        // The device tree's strings end in NUL.
        QByteArray model = source.read(256);
        const qsizetype nul = model.indexOf('\0');
        if (nul >= 0) model.truncate(nul);
        model = model.trimmed();
        if (!model.isEmpty()) return model;
    }
    return QByteArray();
}

}  // namespace

QString QNDeviceInfo::currentMachineString() {
    struct utsname names {};
    if (uname(&names) != 0) return QString();
    return QString::fromUtf8(names.machine);
}

QString QNDeviceInfo::currentMachineDescription(const QString&) { return QString::fromUtf8(mac_osInfo()); }

OperatingSystemVersion QNDeviceInfo::operatingSystemVersion() { return ::operatingSystemVersion(); }

void QNDeviceInfo::setHostNameSourceForTests(HostNameSource source) {
    QMutexLocker lock(&g_sourceMutex);
    g_hostNameSource = std::move(source);
}

QByteArray mac_osInfo() {
    QByteArray description;
    const QByteArray model = hardwareModel();
    if (!model.isEmpty()) description.append(model).append(' ');
    const QByteArray host = machineName().toUtf8();
    if (!host.isEmpty()) description.append(host).append(' ');
    struct utsname names {};
    const bool known = uname(&names) == 0;
    description.append(known ? names.sysname : "").append(' ');
    description.append(known ? names.release : "").append(' ');
    return description;
}

QString machineName() {
    QString name = QString::fromUtf8(hostNameBytes());
    const QLatin1String local(".local");
    if (name.size() > local.size() && name.endsWith(local)) name.chop(local.size());
    return name;
}
