/*
 * Answers folder paths from Qt or nk::xdg and disk sizes from the storage that holds the home
 * folder. Both disk queries look the storage up afresh on each call, so the figures are not
 * cached.
 */
#include "StandardFolders.h"

#include "platform/XdgFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QStorageInfo>

namespace {

QString standardLocation(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

std::optional<QStorageInfo> homeStorage() {
    QStorageInfo storage(QDir::homePath());
    if (!storage.isValid() || !storage.isReady()) return std::nullopt;
    return storage;
}

}  // namespace

QString HomeDirectory() { return QDir::homePath(); }
QString TemporaryDirectory() { return QDir::tempPath(); }
QString CachesDirectory() { return nk::xdg::genericCacheHome(); }
QString LibraryDirectory() { return nk::xdg::genericDataHome(); }
QString DocumentsDirectory() { return standardLocation(QStandardPaths::DocumentsLocation); }
QString DownloadsDirectory() { return standardLocation(QStandardPaths::DownloadLocation); }

std::optional<qint64> TotalDiskSpace() {
    const auto storage = homeStorage();
    // A negative byte count means that the size is not known, so it becomes nullopt and never
    // reaches a caller as a number.
    if (!storage || storage->bytesTotal() < 0) return std::nullopt;
    return storage->bytesTotal();
}

std::optional<qint64> FreeDiskSpace() {
    const auto storage = homeStorage();
    if (!storage || storage->bytesAvailable() < 0) return std::nullopt;
    return storage->bytesAvailable();
}

qint64 TotalDiskSpaceSize() { return TotalDiskSpace().value_or(0); }
// A full disk gives 0 here as well; a caller that must tell it from an unknown size needs
// FreeDiskSpace().
qint64 FreeDiskSpaceSize() { return FreeDiskSpace().value_or(0); }
