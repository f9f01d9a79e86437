#pragma once
// The running system's version as a record. Linux has no system-wide version
// query of its own, so this reads the distribution's version
// (QSysInfo::productVersion(), from os-release) and falls back to the kernel
// release; (0, 0, 0) when neither reads as a number. Stateless; any thread.

#include <QString>
#include <QtGlobal>

struct OperatingSystemVersion {
    qint64 majorVersion = 0;
    qint64 minorVersion = 0;
    qint64 patchVersion = 0;

    bool operator==(const OperatingSystemVersion& other) const {
        return majorVersion == other.majorVersion && minorVersion == other.minorVersion &&
               patchVersion == other.patchVersion;
    }
};

OperatingSystemVersion operatingSystemVersion();
// Compares major, then minor, then patch (signed).
bool isOperatingSystemAtLeastVersion(const OperatingSystemVersion& wanted);
bool isOperatingSystemAtLeastVersion(const OperatingSystemVersion& running, const OperatingSystemVersion& wanted);

// "12" -> (12, 0, 0), "22.04" -> (22, 4, 0), "6.1.0-13-amd64" -> (6, 1, 0);
// false (and `version` untouched) when the text does not start with a number.
bool parseOperatingSystemVersion(const QString& text, OperatingSystemVersion* version);
