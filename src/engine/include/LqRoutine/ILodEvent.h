#pragma once
// Live-on-demand media events (rules of IRoomEvent.h). Items come by pointer
// and may be null.

#include <cstdint>
#include <string>

#include "LqRoutine/LiveodItem.h"

class ILodEvent {
public:
    virtual void OnLodJoinConfirm(int8_t result) = 0;             // 0
    virtual void OnLodFailed(const std::string& strID) = 0;       // 1
    virtual void OnLodStart(const LiveodItem* item) = 0;          // 2
    virtual void OnLodSkip(const LiveodItem* item) = 0;           // 3
    virtual void OnLodPause(const LiveodItem* item) = 0;          // 4
    virtual void OnLodStop(const LiveodItem* item) = 0;           // 5
    virtual void OnLodPlaying(const LiveodItem* item) = 0;        // 6
    virtual void OnLodResourceAdd(const LiveodItem* item) = 0;    // 7
    virtual void OnLodResourceRemove(const std::string& strID) = 0;  // 8
    // The relay refused my request `request` ("lod.start" ...) of the item
    // `strID` (empty for an add) for `reason`; nothing of the item changed.
    virtual void OnLodRefused(const std::string& /*strID*/, const std::string& /*request*/,
                              const std::string& /*reason*/) {}  // 9

protected:
    ~ILodEvent() = default;
};
