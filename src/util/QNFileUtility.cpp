/*
 * Tests, creates and removes file system items by path, reporting the outcome as a bool.
 */
#include "QNFileUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool QNFileUtility::fileExistsAtPath(const QString& path) { return fileExistsAtPath(path, nullptr); }

bool QNFileUtility::fileExistsAtPath(const QString& path, bool* isDirectory) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.exists()) return false;
    // The flag is left untouched when nothing exists, so callers should initialise it.
    if (isDirectory) *isDirectory = info.isDir();
    return true;
}

bool QNFileUtility::createDirectoryAtPath(const QString& path) {
    if (path.isEmpty()) return false;
    if (fileExistsAtPath(path)) return true;
    return QDir().mkpath(path);
}

bool QNFileUtility::removeDirectoryAtPath(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A link is removed itself: walking it would empty the folder it points to.
    if (info.isSymLink()) return QFile::remove(path);
    // This must follow the link test: exists() follows links, so a dangling link would pass as
    // already gone.
    if (!info.exists()) return true;
    if (info.isDir()) return QDir(path).removeRecursively();
    return QFile::remove(path);
}
