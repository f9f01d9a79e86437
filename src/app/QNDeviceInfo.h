#pragma once
// The machine's hardware name, a one-line description (model, host name,
// kernel type and release) and the operating system's version, from uname,
// the host name and the firmware's model in sysfs. Stateless; any thread.

#include "util/OperatingSystemVersion.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QNDeviceInfo {
public:
    // The machine's hardware name (uname's machine, e.g. "x86_64").
    static QString currentMachineString();
    // mac_osInfo as a string; the argument is not used.
    static QString currentMachineDescription(const QString& unused = QString());
    static OperatingSystemVersion operatingSystemVersion();

    // Tests replace where the host name comes from; nullptr restores
    // gethostname. The source answers the raw name, empty when unreadable.
    using HostNameSource = std::function<QByteArray()>;
    static void setHostNameSourceForTests(HostNameSource source);
};

// The model (when readable), the host name (when not empty), the kernel type
// and the kernel release, each followed by one space.
QByteArray mac_osInfo();
// The host name; a trailing ".local" is cut from a name longer than 6
// characters; empty when unreadable.
QString machineName();
