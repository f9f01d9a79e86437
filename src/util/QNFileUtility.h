#pragma once
// Existence tests, folder creation and removal by path. Stateless; any
// thread; blocks on the file system. A missing (empty) path answers false.

#include <QString>

class QNFileUtility {
public:
    // True when a file or folder exists at the path (links are followed).
    static bool fileExistsAtPath(const QString& path);
    // As above; when something exists and `isDirectory` is given, it tells
    // whether that is a folder.
    static bool fileExistsAtPath(const QString& path, bool* isDirectory);
    // True when something already exists there; otherwise creates the folder
    // with all missing parents and answers whether that worked.
    static bool createDirectoryAtPath(const QString& path);
    // True when nothing exists there; otherwise removes the item (a file, a
    // link itself, or a folder with its content) and answers whether that
    // worked.
    static bool removeDirectoryAtPath(const QString& path);
};
