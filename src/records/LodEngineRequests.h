#pragma once
// What the media manager's control operations ask of the engine bridge that
// the meeting state center hands out: the live-on-demand requests. The bridge
// implements it and is installed at start-up; tests install fakes. Each
// answers the engine's result; the stand-in (no engine) answers false. Main
// thread.

#include "platform/CallSlot.h"

#include <cstdint>
#include <string>

class LodEngineRequests : public nk::CallSlot<LodEngineRequests> {
public:
    virtual ~LodEngineRequests() = default;

    virtual bool LodStart(const std::string& strID, uint32_t dwTime, int32_t nPlayTimes) {
        (void)strID, (void)dwTime, (void)nPlayTimes;
        return false;
    }
    virtual bool LodSkip(const std::string& strID, uint32_t dwTime) {
        (void)strID, (void)dwTime;
        return false;
    }
    virtual bool LodPause(const std::string& strID) {
        (void)strID;
        return false;
    }
    virtual bool LodStop(const std::string& strID) {
        (void)strID;
        return false;
    }
};
