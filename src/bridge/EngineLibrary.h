#pragma once
// The engine library's exported functions. The bridge calls them through
// this table so that tests can put a fake engine in place of the real one;
// the table starts out with the library's own functions. Main thread.

#include <LqRoutine/IRoutine.h>

class EngineLibrary {
public:
    struct EntryPoints {
        IRoutine* (*RoutineInstance)(int32_t) = nullptr;
        void (*RoutineRelease)() = nullptr;
        void (*VlHeartBeat)() = nullptr;
        void (*set_log_level)(int32_t) = nullptr;
        void (*set_qa_history_off)(int32_t) = nullptr;
        void (*clear_audio_playbuffer)() = nullptr;
        void (*set_allow_lod_with_mic)() = nullptr;
    };

    // The functions in use; a missing one is simply not called.
    static const EntryPoints& current();
    // Tests: installs other functions.
    static void install(const EntryPoints& entryPoints);
    // The library's own functions.
    static EntryPoints linked();
};
