#pragma once
// Folders of the diagnosis subsystem and the cached document data.
// Stateless; blocks on the file system; main thread in practice.

#include <QString>
#include <QStringList>

class FileUtil {
public:
    // Deletes the cached data of shared documents of earlier meetings: the
    // document data folder that the engine keeps under our XDG cache folder,
    // and nothing else. A missing folder is no error.
    static void removeAllDocumentData();
    // The folder of the cached document data (not created here).
    static QString documentDataFolder();
    static QString getBaseDocumentDataFilePath() { return documentDataFolder(); }

    // The name the document page cache uses for its folder.
    static QString bundleName();
    // The folder of the diagnosis logs, stack logs, device reports and
    // packages (the logs folder of our XDG state folder); made when missing.
    static QString diagnosisBasePath();
    static QString getDiagnosisRootFilePath() { return diagnosisBasePath(); }
    // Makes the folder with its missing parents when nothing exists at the
    // path and answers true; answers false, doing nothing, otherwise.
    static bool createDirectoryAtPath(const QString& path);
    // The full paths of the files of a folder (one level) whose extension is
    // exactly "log" or "json", in listing order; empty for an unreadable one.
    static QStringList getAllHistoryLogInDir(const QString& folder);
    // Removes the file, or the folder with its contents; errors are ignored.
    static void clearCachesWithFilePath(const QString& path);

    // Makes these operations what the bridge calls (start-up).
    static void registerWithBridge();
};
