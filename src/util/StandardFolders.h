#pragma once
// The user's standard folders and the disk that holds the home folder. The
// XDG folders stand in for the macOS ones: caches = $XDG_CACHE_HOME, library
// = $XDG_DATA_HOME, documents and downloads from the user-dirs settings.
// Stateless; any thread; the disk queries block on statvfs.

#include <QString>
#include <optional>

QString HomeDirectory();
QString TemporaryDirectory();
QString CachesDirectory();
QString LibraryDirectory();
QString DocumentsDirectory();  // a null QString when there is none
QString DownloadsDirectory();  // a null QString when there is none

// Bytes of the file system holding the home folder; nothing when it cannot
// tell. The free space is what the user may still write.
std::optional<qint64> TotalDiskSpace();
std::optional<qint64> FreeDiskSpace();
qint64 TotalDiskSpaceSize();  // 0 when unknown
qint64 FreeDiskSpaceSize();   // 0 when unknown
