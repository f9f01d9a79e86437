#pragma once
// What the media manager's control operations ask of the engine bridge that
// the meeting state center hands out: the live-on-demand requests. The bridge
// implements it and is installed at start-up; tests install fakes. Each
// answers the engine's result, false without an engine. Main thread.

#include <cstdint>
#include <string>

class LodEngineRequests {
public:
    virtual bool LodStart(const std::string& strID, uint32_t dwTime, int32_t nPlayTimes) = 0;
    virtual bool LodSkip(const std::string& strID, uint32_t dwTime) = 0;
    virtual bool LodPause(const std::string& strID) = 0;

    // The installed requests are not owned; nullptr uninstalls.
    static void install(LodEngineRequests* requests);
    // The installed requests, or a stand-in that answers false.
    static LodEngineRequests& current();

protected:
    virtual ~LodEngineRequests() = default;
};
