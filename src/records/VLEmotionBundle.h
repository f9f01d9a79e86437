#pragma once
// Finds the "emotion" folder: the setting kEmotionFolderKey when it is set,
// otherwise the folder that ships with the executable, either installed
// (<prefix>/bin -> <prefix>/share/netkorvel/emotion) or in the build tree
// (<build>/<dir>/<dir> -> <build>/assets/emotion). Reads the file system only.

#include <QMap>
#include <QString>

class VLEmotionBundle {
public:
    // The folder's absolute path without a trailing "/", or empty when no
    // candidate exists.
    static QString folderPath();

    // One table of the folder ("emotionPath" or "emotionImage"): the JSON
    // object of name -> text; empty when the file is missing or unreadable.
    static QMap<QString, QString> readTable(const QString& folder, const QString& tableName);
};
