#include "XdgFolders.h"

#include "Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace nk::xdg {
namespace {

const char kAppFolder[] = "netkorvel";

// An unset or relative XDG variable is ignored, as the base-directory rules say.
QString base(const char* variable, const char* fallbackUnderHome) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome));
}

QString appFolder(const QString& root) { return root + QLatin1Char('/') + QLatin1String(kAppFolder); }

}  // namespace

QString configHome() { return appFolder(base("XDG_CONFIG_HOME", ".config")); }
QString dataHome() { return appFolder(base("XDG_DATA_HOME", ".local/share")); }
QString cacheHome() { return appFolder(base("XDG_CACHE_HOME", ".cache")); }
QString stateHome() { return appFolder(base("XDG_STATE_HOME", ".local/state")); }
QString logsFolder() { return stateHome() + QStringLiteral("/logs"); }
QString genericCacheHome() { return base("XDG_CACHE_HOME", ".cache"); }
QString genericDataHome() { return base("XDG_DATA_HOME", ".local/share"); }
QString genericConfigHome() { return base("XDG_CONFIG_HOME", ".config"); }

QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QDir::isAbsolutePath(runtime)
                               ? appFolder(QDir::cleanPath(runtime))
                               : QDir::tempPath() + QStringLiteral("/netkorvel-runtime-%1").arg(getuid());
    if (!QDir().mkpath(QFileInfo(folder).path())) return QString();
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return QString();
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        nk::log::write(QStringLiteral("runtime folder %1 refused: not a folder of this user").arg(folder));
        return QString();
    }
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) return QString();
    return folder;
}

bool ensureFolder(const QString& path) { return !path.isEmpty() && QDir().mkpath(path); }

}  // namespace nk::xdg
