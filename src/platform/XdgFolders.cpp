#include "XdgFolders.h"

#include <QDir>
#include <QtGlobal>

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

bool ensureFolder(const QString& path) { return !path.isEmpty() && QDir().mkpath(path); }

}  // namespace nk::xdg
