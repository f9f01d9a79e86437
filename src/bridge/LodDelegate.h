#pragma once
// Raw observer of the live-on-demand events, with the engine's own values,
// after the media manager and before the delegate. No part of the client
// sets one.

#include <LqRoutine/ILodEvent.h>

class LodDelegate {
public:
    virtual ~LodDelegate() = default;

    virtual void OnLodJoinConfirm(int8_t) {}
    virtual void OnLodFailed(const std::string&) {}
    virtual void OnLodStart(const LiveodItem*) {}
    virtual void OnLodSkip(const LiveodItem*) {}
    virtual void OnLodPause(const LiveodItem*) {}
    virtual void OnLodStop(const LiveodItem*) {}
    virtual void OnLodPlaying(const LiveodItem*) {}
    virtual void OnLodResourceAdd(const LiveodItem*) {}
    virtual void OnLodResourceRemove(const std::string&) {}
};
