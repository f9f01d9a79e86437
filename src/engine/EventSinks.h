#pragma once
// The sinks the client installed. Looked up at the moment of each event, so a
// sink removed (null) is never called again, even from an event queued earlier.

#include "LqRoutine/IRoutine.h"

namespace nk::engine {

struct EventSinks {
    IRoomEvent* room = nullptr;
    IChatEvent* chat = nullptr;
    IDocEvent* doc = nullptr;
    IAudioEvent* audio = nullptr;
    ILodEvent* lod = nullptr;
    IVideoEvent* video = nullptr;
    IVoteEvent* vote = nullptr;
    IAsEvent* as = nullptr;
    IQaEvent* qa = nullptr;

    void clear() { *this = EventSinks(); }
};

}  // namespace nk::engine
