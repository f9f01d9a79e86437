#pragma once
// The diagnosis side of each start: the device report, the password-
// protected diagnosis package of the earlier runs' logs (the pending crash
// package when it holds a stack log), pruning of old packages, and the
// redirection of standard output and error into this run's dated log file.
// Main thread, at start-up; blocks on the file system.

#include "VLReport.h"

#include <QDateTime>
#include <QString>

class VLDiagnosisInfo {
public:
    static VLDiagnosisInfo& shareInstance();

    // Packs the earlier runs' logs; answers the package path.
    static QString packLog();
    static QString packLog(const QDateTime& now);
    static QString packPassword();
    // Writes "info-<stamp>.json" for that stamp.
    static void GetDeviceInfo(const QString& stamp);
    static VLReport deviceReport(const QString& stamp);
    // Kernel type and release, each followed by a blank; nothing when unknown.
    static std::optional<QString> currentMachineOSType();
    static bool isStringNumber(const QString& text);

    // Packs, then points standard output and error at a new
    // "app-<version>-<stamp>.log" and installs the crash handlers. A stream
    // is moved only once the file is open, so both stay usable when it
    // cannot be. Answers the log file's path.
    static QString redirectNSlogToDocumentFolder();

    static constexpr qint64 kPackageKeepSeconds = 3 * 24 * 3600;

private:
    VLDiagnosisInfo() = default;
};
