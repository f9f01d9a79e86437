/*
 * Prepares the diagnosis data at start-up and then moves the program's output into a new log file.
 * redirectNSlogToDocumentFolder() drives it: it calls packLog(), which writes the device report,
 * zips the logs found in the diagnosis folder, deletes what it has packed and prunes old packages;
 * only then does it open this run's log and install the crash handlers. Results pass to the rest
 * of the program through the settings, which name the current package, the pending crash package
 * and the start time. One 14-digit time stamp format ties together the file names, the report time
 * and the pruning by age.
 */
#include "VLDiagnosisInfo.h"

#include "DiagnosisDefaultsKeys.h"
#include "FileUtil.h"
#include "PkwareZipWriter.h"
#include "VLUncaughtExceptionHandler.h"
#include "center/CenterDefaultsKeys.h"
#include "launchcode/QNURLSchemesUtility.h"
#include "platform/ApplicationVersion.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "util/OperatingSystemVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Fixed width with the largest unit first, so comparing two stamps as text also compares them in
// time. Names are written with this format and parsed back with it.
const QString kStampFormat = QStringLiteral("yyyyMMddHHmmss");

nk::UserDefaults& defaults() { return nk::UserDefaults::standard(); }
QString key(const char* name) { return QString::fromLatin1(name); }

// Tells a key that was never set (nothing) from one stored as an empty text; deviceReport() relies
// on the difference.
std::optional<QString> setting(const char* name) {
    if (!defaults().contains(key(name))) return std::nullopt;
    return defaults().stringForKey(key(name));
}

QString readFirstLine(const QString& path) {
    QFile file(path);
    // A file that cannot be opened and an empty first line both give an empty text, which the
    // callers treat as unknown.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

// GHz from cpufreq (kHz), else from /proc/cpuinfo (MHz); 0 when neither reads.
double cpuGigahertz() {
    bool ok = false;
    // A reading of 3600000 kHz gives 3.6. An empty text fails to convert and sets ok to false,
    // which leads on to the second source.
    const double khz = readFirstLine(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).toDouble(&ok);
    if (ok && khz > 0) return khz / 1e6;
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (!info.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (!line.startsWith("cpu MHz")) continue;
        // The number follows the colon: "cpu MHz : 2400.000" gives 2.4. The first line that
        // converts decides, so the other processors are not looked at.
        const double mhz = line.mid(line.indexOf(':') + 1).trimmed().toDouble(&ok);
        if (ok) return mhz / 1000;
    }
    return 0;
}

// KiB of the L2 cache of the first processor; 0 when unknown.
double l2CacheKibibytes() {
    const QDir caches(QStringLiteral("/sys/devices/system/cpu/cpu0/cache"));
    for (const QString& index : caches.entryList({QStringLiteral("index*")}, QDir::Dirs)) {
        if (readFirstLine(caches.filePath(index + QStringLiteral("/level"))) != QLatin1String("2")) continue;
        QString size = readFirstLine(caches.filePath(index + QStringLiteral("/size")));
        double factor = 1;
        // "512K" gives 512 and "2M" gives 2 * 1024 = 2048; a size without either letter is taken
        // as it stands.
        if (size.endsWith(QLatin1Char('K'))) size.chop(1);
        else if (size.endsWith(QLatin1Char('M'))) { size.chop(1); factor = 1024; }
        bool ok = false;
        const double value = size.toDouble(&ok);
        if (ok) return value * factor;
    }
    return 0;
}

bool writeAtomically(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit() renames it into place. On a failed open or
    // a short write the object is destroyed uncommitted, and a file already at the path stays as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The stamp of a stack log's name ("signal-<stamp>-stackInfo.log").
QString stackLogStamp(const QString& name) {
    // The anchors demand the whole name, so a stack log that still carries ".tmp" has no stamp
    // here.
    static const QRegularExpression pattern(QStringLiteral("^[a-z]+-([0-9]{14})-stackInfo\\.log$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The gate for pruning: entries with other names, such as logs and info files, are never deleted
// by that loop.
bool isPackageName(const QString& name) {
    return name.startsWith(QLatin1String("diagnose-mac-")) && name.endsWith(QLatin1String(".zip"));
}

}  // namespace

VLDiagnosisInfo& VLDiagnosisInfo::shareInstance() {
    static VLDiagnosisInfo instance;
    return instance;
}

QString VLDiagnosisInfo::packPassword() {
    const QString stored = defaults().stringForKey(key(nk::diagkeys::kPackPassword));
    return stored.isEmpty() ? QString::fromLatin1(nk::diagkeys::kDefaultPackPassword) : stored;
}

bool VLDiagnosisInfo::isStringNumber(const QString& text) {
    if (text.isEmpty()) return false;
    // Compares with the ASCII digits only; QChar::isDigit() would also accept the digits of other
    // scripts.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

std::optional<QString> VLDiagnosisInfo::currentMachineOSType() {
    utsname names{};
    if (uname(&names) != 0) return std::nullopt;
    const QString type = QString::fromUtf8(names.sysname);
    const QString release = QString::fromUtf8(names.release);
    if (type.isEmpty() && release.isEmpty()) return std::nullopt;
    return type + QLatin1Char(' ') + release + QLatin1Char(' ');
}

VLReport VLDiagnosisInfo::deviceReport(const QString& stamp) {
    VLReport report;
    const QDateTime time = QDateTime::fromString(stamp, kStampFormat);
    // A stamp that does not parse leaves the time unset, and the report then has no "timeStr".
    if (time.isValid()) report.timeStr = QLocale().toString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    const QString model = readFirstLine(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!model.isEmpty()) report.hardWare.device = model;
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // This text is set even when nothing could be read; unknown values show as 0.
    report.hardWare.cpu = QString::asprintf("frequency: %.3f, numberOfCores: %ld, l2CacheSize: %.3f", cpuGigahertz(),
                                            processors > 0 ? processors : 0L, l2CacheKibibytes());
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // The product is formed in double, so it cannot overflow a long. The conversion cuts the
    // fraction off: 4050000 pages of 4096 bytes are about 15.45 GiB and give "15GB".
    if (pages > 0 && pageSize > 0)
        report.hardWare.mem = QString::asprintf("%dGB", int((double(pages) * double(pageSize)) / double(1LL << 30)));

    report.os.type = currentMachineOSType().value_or(QStringLiteral("Darwin"));
    const OperatingSystemVersion version = operatingSystemVersion();
    report.os.version = QString::asprintf("%d.%d.%d", int(version.majorVersion), int(version.minorVersion),
                                          int(version.patchVersion));
    report.app.name = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("netkorvel")
                                                                    : QCoreApplication::applicationName();
    report.app.version = nk::applicationVersion();

    QVariantMap launch;
    const QString cached = QNURLSchemesUtility::readLastLauncherCode();
    // No cached code, or one that does not decode, leaves the map empty, so each lookup in it
    // answers nothing.
    if (!cached.isEmpty()) launch = QNURLSchemesUtility::testLauncherCode(cached).value_or(QVariantMap{});
    const auto fromLaunch = [&launch](const char* field) -> VLReportText {
        const QString name = QString::fromLatin1(field);
        if (!launch.contains(name)) return std::nullopt;
        return launch.value(name).toString();
    };
    // A stored setting wins even when it is empty. The fallback QString() is still a value, so a
    // missing name appears in the JSON as an empty text, while an ID found neither in the settings
    // nor in the launch data is left out.
    const auto settingOr = [](const char* name, VLReportText fallback) {
        const auto value = setting(name);
        return value ? value : fallback;
    };
    report.conf.id = settingOr(nk::diagkeys::kConfId, fromLaunch("evtID"));
    report.conf.name = settingOr(nk::diagkeys::kConfName, QString());
    report.conf.siteid = settingOr(nk::diagkeys::kConfSiteId, fromLaunch("siteID"));
    report.conf.sitename = settingOr(nk::diagkeys::kConfSiteName, QString());
    report.user.id = settingOr(nk::diagkeys::kUserId, fromLaunch("userID"));
    report.user.name = settingOr(nk::centerkeys::kTestLoginUserName, QString());
    report.user.role = settingOr(nk::diagkeys::kUserRole, QString());
    return report;
}

void VLDiagnosisInfo::GetDeviceInfo(const QString& stamp) {
    const VLReport report = deviceReport(stamp);
    nk::log::write(QStringLiteral("testDate: %1").arg(report.timeStr.value_or(QString())));
    const QByteArray reportText = QJsonDocument(report.toJson()).toJson(QJsonDocument::Indented);
    // The report is stored as a text inside the outer object, not as a nested object, so a reader
    // has to parse twice: first the file, then the value of "report".
    const QJsonObject file{{QStringLiteral("report"), QString::fromUtf8(reportText)}};
    const QString path = FileUtil::getDiagnosisRootFilePath() + QStringLiteral("/info-%1.json").arg(stamp);
    if (!writeAtomically(path, QJsonDocument(file).toJson(QJsonDocument::Indented)))
        nk::log::write(QStringLiteral("diagnosis: could not write %1").arg(path));
}

QString VLDiagnosisInfo::packLog() { return packLog(QDateTime::currentDateTime()); }

// The time passed in names the package and is also the moment from which the age of old packages
// is measured. The path is returned, and stored as the current upload file, even when the archive
// fails, so having the path does not prove that the file exists.
QString VLDiagnosisInfo::packLog(const QDateTime& now) {
    const QString stamp = now.toString(kStampFormat);
    nk::log::write(QStringLiteral("currentDateStr = %1").arg(stamp));
    // Comes before the folder is listed, so the report is already on disk by then.
    GetDeviceInfo(stamp);

    const QString folder = FileUtil::getDiagnosisRootFilePath();
    const QString packageName = QStringLiteral("diagnose-mac-%1.zip").arg(stamp);
    const QString package = folder + QLatin1Char('/') + packageName;
    PkwareZipWriter zip;
    bool ok = zip.open(package);
    defaults().setString(key(nk::diagkeys::kCurrentUploadFile), package);

    const QByteArray password = packPassword().toLatin1();
    QStringList packed;
    QString crashStamp;
    for (const QString& path : FileUtil::getAllHistoryLogInDir(folder)) {
        QFile file(path);
        // A file that cannot be opened is passed over without failing the package; it is not noted
        // as packed and so stays on disk. After a failed add the remaining files are skipped.
        if (!ok || !file.open(QIODevice::ReadOnly)) continue;
        const QString name = QFileInfo(path).fileName();
        if (!zip.add(name, file.readAll(), password, QFileInfo(path).lastModified())) {
            ok = false;
            continue;
        }
        packed << path;
        if (path.contains(QLatin1String("stackInfo.log"))) {
            const QString logStamp = stackLogStamp(name);
            // Keeps the newest stamp among the stack logs. A log without a readable stamp counts
            // only while none has been noted, and then takes this package's stamp; later on its
            // empty text is never greater than the one held.
            if (crashStamp.isEmpty() || logStamp > crashStamp) crashStamp = logStamp.isEmpty() ? stamp : logStamp;
        }
    }
    // close() stands first so that it runs even when ok is already false; the other order would
    // skip it and leave the archive open when it is removed below.
    ok = zip.close() && ok;
    nk::log::write(QStringLiteral("Zipped file with result %1").arg(ok ? 1 : 0));

    // Only a closed archive holds the files: otherwise they stay for a later
    // start, and the broken archive goes.
    if (ok) {
        for (const QString& path : packed) FileUtil::clearCachesWithFilePath(path);
        // Without a stack log in this package the two crash settings keep their values, so a crash
        // package recorded by an earlier start stays pending.
        if (!crashStamp.isEmpty()) {
            defaults().setString(key(nk::diagkeys::kCrashFile), package);
            defaults().setString(key(nk::diagkeys::kCrashFileMakeTime), crashStamp);
        }
    } else {
        QFile::remove(package);
    }

    // Pruning removes only packages older than the keeping time (or without
    // a readable stamp), never the pending crash package or the new one.
    const QString crashFile = defaults().stringForKey(key(nk::diagkeys::kCrashFile));
    // Read after the settings may have changed above, so it names the latest crash package. When
    // none is recorded the name is empty and matches no entry.
    const QString crashName = crashFile.isEmpty() ? QString() : QFileInfo(crashFile).fileName();
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!isPackageName(name) || name == crashName || name == packageName) continue;
        // "diagnose-mac-" has 13 characters and the stamp 14, so the stamp ends at 27 and the full
        // name has 31. A name that fails this test has no readable stamp and is deleted.
        if (name.size() > 27 && isStringNumber(name.mid(13, 14))) {
            const QDateTime made = QDateTime::fromString(name.mid(13, 14), kStampFormat);
            // The limit is 3 * 24 * 3600 = 259200 seconds: a package of exactly that age stays,
            // one second more and it goes. A stamp in the future gives a negative age and stays.
            // Fourteen digits that form no real time, such as month 13, fall through to deletion.
            if (made.isValid() && made.secsTo(now) <= kPackageKeepSeconds) continue;
        }
        FileUtil::clearCachesWithFilePath(folder + QLatin1Char('/') + name);
    }
    return package;
}

QString VLDiagnosisInfo::redirectNSlogToDocumentFolder() {
    const QString folder = FileUtil::getDiagnosisRootFilePath();
    // Must run before this run's log file is created; otherwise that file would already lie in the
    // folder that is being packed and emptied.
    packLog();
    const QString stamp = QDateTime::currentDateTime().toString(kStampFormat);
    nk::log::write(QStringLiteral("currentDateStr=%1").arg(stamp));
    const QString path =
        folder + QLatin1Char('/') + QStringLiteral("%1-%2-%3.log").arg(QStringLiteral("app"), nk::applicationVersion(), stamp);
    const QString where = QStringLiteral("%1 === %2 === appFileName :%3")
                              .arg(QStringLiteral("VLDiagnosisInfo"), QStringLiteral("redirectNSlogToDocumentFolder"), path);
    // The one line the terminal gets while the log waits for its file: where it goes.
    if (nk::log::isHoldingForLogFile()) std::fprintf(stderr, "%s\n", where.toUtf8().constData());
    nk::log::write(where);
    defaults().setString(key(nk::diagkeys::kCurrentDate), stamp);

    // Text still buffered has to go out to the old target; after the descriptors move it would
    // land in the log file.
    std::fflush(stdout);
    std::fflush(stderr);
    // O_APPEND puts each write at the end of the file, so lines from both streams do not overwrite
    // each other, and a second start within the same second adds to the file. Mode 0600 keeps it
    // to the owner.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The terminal sees the lines only when a debug setting asks for it.
        const QByteArray variable = qgetenv(nk::diagkeys::kDebugLogTerminalVariable);
        // A variable that is set to anything but "0" turns the echo on. The setting is asked
        // otherwise and must be exactly "1", so a variable of "0" does not overrule it.
        const bool echo = (!variable.isEmpty() && variable != "0") ||
                          defaults().stringForKey(key(nk::diagkeys::kDebugLogTerminal)) == QLatin1String("1");
        // The terminal has to be duplicated before dup2() replaces standard error, or there would
        // be no way back to it. The value is -1 without echo or when the duplication fails.
        const int terminal = echo ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
        ::dup2(fd, STDERR_FILENO);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
        // Whole lines reach the file even when the process dies.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        nk::log::logFileAttached(terminal);
    } else {
        // The log is told in this branch too, with -1 for no terminal copy, before the message
        // about the failure is written.
        nk::log::logFileAttached(-1);
        nk::log::write(QStringLiteral("diagnosis: cannot open %1; the output stays where it was").arg(path));
    }
    // Installed after packing, whether or not the log file opened. Stack logs written from here on
    // are left for a later start to pack.
    VLUncaughtExceptionHandler::InstallUncaughtExceptionHandler();
    return path;
}
