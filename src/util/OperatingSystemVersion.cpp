#include "OperatingSystemVersion.h"

#include <QSysInfo>

bool parseOperatingSystemVersion(const QString& text, OperatingSystemVersion* version) {
    qint64 parts[3] = {0, 0, 0};
    qsizetype i = 0;
    for (int part = 0; part < 3; ++part) {
        const qsizetype start = i;
        qint64 value = 0;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80 && i - start < 9)
            value = value * 10 + (text[i++].unicode() - u'0');
        if (i == start) {
            if (part == 0) return false;
            break;
        }
        parts[part] = value;
        if (i >= text.size() || text[i] != QLatin1Char('.')) break;
        ++i;
    }
    if (version) *version = {parts[0], parts[1], parts[2]};
    return true;
}

OperatingSystemVersion operatingSystemVersion() {
    OperatingSystemVersion version;
    if (parseOperatingSystemVersion(QSysInfo::productVersion(), &version)) return version;
    if (parseOperatingSystemVersion(QSysInfo::kernelVersion(), &version)) return version;
    return {};
}

bool isOperatingSystemAtLeastVersion(const OperatingSystemVersion& running, const OperatingSystemVersion& wanted) {
    if (running.majorVersion != wanted.majorVersion) return running.majorVersion >= wanted.majorVersion;
    if (running.minorVersion != wanted.minorVersion) return running.minorVersion >= wanted.minorVersion;
    return running.patchVersion >= wanted.patchVersion;
}

bool isOperatingSystemAtLeastVersion(const OperatingSystemVersion& wanted) {
    return isOperatingSystemAtLeastVersion(operatingSystemVersion(), wanted);
}
