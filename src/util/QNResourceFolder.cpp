/*
 * Resolves a resource folder from a user setting or, failing that, from a fixed list of places
 * relative to the executable, where the first existing folder wins.
 */
#include "QNResourceFolder.h"

#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString QNResourceFolder::find(const QString& settingKey, const QString& folderName) {
    if (!settingKey.isEmpty()) {
        const QString configured = nk::UserDefaults::standard().stringForKey(settingKey);
        // The configured folder is returned without checking that it exists; a relative path is
        // resolved against the current directory.
        if (!configured.isEmpty()) return QFileInfo(configured).absoluteFilePath();
    }
    const QString exeDir = QCoreApplication::applicationDirPath();
    // Test programs of a layer's subfolder sit one level deeper in the build tree.
    for (const char* relative : {"../share/netkorvel/", "../../assets/", "../assets/", "../../../assets/"}) {
        // From /opt/app/bin the first candidate for "images" becomes
        // /opt/app/share/netkorvel/images.
        const QString candidate = QDir::cleanPath(exeDir + QLatin1Char('/') + QLatin1String(relative) + folderName);
        if (QFileInfo(candidate).isDir()) return candidate;
    }
    return {};
}

QString QNResourceFolder::imagesPath() {
    return find(QLatin1String(kImagesFolderKey), QStringLiteral("images"));
}
