#pragma once
// What the bridge asks of the diagnosis subsystem's file helper (FileUtil).
// The diagnosis layer registers its implementation at start-up; tests
// register fakes. Main thread.

#include <QString>

class DiagnosisFiles {
public:
    virtual ~DiagnosisFiles() = default;

    // Deletes the cached data of shared documents of earlier meetings.
    virtual void removeAllDocumentData() = 0;
    // The folder of the diagnosis logs; the caller creates it when missing.
    virtual QString getDiagnosisRootFilePath() = 0;

    // Null until registered. Registering null withdraws the implementation.
    static DiagnosisFiles* shared();
    static void registerShared(DiagnosisFiles* files);
};
