// The library's exported functions: the one engine object of the process and
// the global switches. All are called on the client's main thread.

#include "EngineLog.h"
#include "Routine.h"

#include <atomic>

namespace {

nk::engine::Routine* g_routine = nullptr;
// Released from inside one of its own heartbeats: deleted when that heartbeat ends.
nk::engine::Routine* g_releasedInBeat = nullptr;
std::atomic<bool> g_qaHistoryOff{false};
std::atomic<bool> g_lodWithMic{false};

}  // namespace

extern "C" {

IRoutine* RoutineInstance(int32_t) {
    if (!g_routine) {
        g_routine = new nk::engine::Routine();
        nk::engine::EngineLog::write(nk::engine::EngineLog::Info, QStringLiteral("engine created"));
    }
    return g_routine;
}

void RoutineRelease() {
    nk::engine::Routine* routine = g_routine;
    if (!routine) return;
    g_routine = nullptr;
    nk::engine::EngineLog::write(nk::engine::EngineLog::Info, QStringLiteral("engine released"));
    if (routine->inHeartBeat()) {
        routine->silence();
        g_releasedInBeat = routine;
        return;
    }
    delete routine;
}

void VlHeartBeat() {
    nk::engine::Routine* routine = g_routine;
    if (!routine || routine->inHeartBeat()) return;
    routine->heartBeat();
    if (g_releasedInBeat == routine) {
        g_releasedInBeat = nullptr;
        delete routine;
    }
}

void set_log_level(int32_t level) { nk::engine::EngineLog::setLevel(level); }

void set_qa_history_off(int32_t off) { g_qaHistoryOff = off != 0; }

void clear_audio_playbuffer() {
    if (g_routine) g_routine->clearAudioPlayBuffer();
}

void set_allow_lod_with_mic() { g_lodWithMic = true; }

}  // extern "C"
