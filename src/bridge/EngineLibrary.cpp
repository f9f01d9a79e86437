/*
 * Serves one changeable table of engine functions, filled from linked() on first use and replaced
 * whole by install().
 */
#include "EngineLibrary.h"

namespace {

EngineLibrary::EntryPoints& table() {
    static EngineLibrary::EntryPoints entryPoints = EngineLibrary::linked();
    return entryPoints;
}

}  // namespace

const EngineLibrary::EntryPoints& EngineLibrary::current() { return table(); }

void EngineLibrary::install(const EntryPoints& entryPoints) { table() = entryPoints; }
