/*
 * Fills a fresh table with the addresses of the library's global functions, so linking this code
 * needs the engine library itself.
 */
#include "EngineLibrary.h"

EngineLibrary::EntryPoints EngineLibrary::linked() {
    EntryPoints e;
    e.RoutineInstance = &::RoutineInstance;
    e.RoutineRelease = &::RoutineRelease;
    e.VlHeartBeat = &::VlHeartBeat;
    e.set_log_level = &::set_log_level;
    e.set_qa_history_off = &::set_qa_history_off;
    e.clear_audio_playbuffer = &::clear_audio_playbuffer;
    e.set_allow_lod_with_mic = &::set_allow_lod_with_mic;
    return e;
}
