#pragma once
// What the bridge asks of the diagnosis subsystem's file helper (FileUtil).
// The diagnosis layer installs its implementation at start-up; tests install
// fakes. Until then the stand-in removes nothing and names no folder. Main
// thread.

#include "platform/CallSlot.h"

#include <QString>

class DiagnosisFiles : public nk::CallSlot<DiagnosisFiles> {
public:
    virtual ~DiagnosisFiles() = default;

    // Deletes the cached data of shared documents of earlier meetings.
    virtual void removeAllDocumentData() {}
    // The folder of the diagnosis logs; the caller creates it when missing.
    // Empty when no folder is known.
    virtual QString getDiagnosisRootFilePath() { return QString(); }
};
