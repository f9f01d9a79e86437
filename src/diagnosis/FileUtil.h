#pragma once
// Folders of the diagnosis subsystem and the cached document data.
// Stateless; blocks on the file system; main thread in practice.

#include <QString>

class FileUtil {
public:
    // Deletes the cached data of shared documents of earlier meetings: the
    // document data folder that the engine keeps under our XDG cache folder,
    // and nothing else. A missing folder is no error.
    static void removeAllDocumentData();
    // The folder of the cached document data (not created here).
    static QString documentDataFolder();
    // The folder of the diagnosis logs (not created here).
    static QString getDiagnosisRootFilePath();

    // Makes these operations what the bridge calls (start-up).
    static void registerWithBridge();
};
