/*
 * Keeps one process-wide pointer in an atomic; storing a pointer takes no ownership of it.
 */
#include "DiagnosisFiles.h"

#include <atomic>

namespace {

std::atomic<DiagnosisFiles*> g_files{nullptr};

}  // namespace

DiagnosisFiles* DiagnosisFiles::shared() { return g_files.load(); }

void DiagnosisFiles::registerShared(DiagnosisFiles* files) { g_files.store(files); }
