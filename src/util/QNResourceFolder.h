#pragma once
// Finds the folders of images the build draws (assets/): a setting names one
// when it is set, otherwise the folder that ships with the executable, either
// installed (<prefix>/bin -> <prefix>/share/netkorvel/<name>) or in the build
// tree (<build>/<dir>/<dir>, or one level deeper, -> <build>/assets/<name>). Reads the file system
// and the user defaults only; main thread.

#include <QString>

class QNResourceFolder {
public:
    // Setting of the control images' folder.
    static constexpr char kImagesFolderKey[] = "images.folder";

    // The folder's absolute path without a trailing "/", or empty when no
    // candidate exists. `settingKey` may be empty (no setting is read).
    static QString find(const QString& settingKey, const QString& folderName);
    // The control images ("images").
    static QString imagesPath();
};
