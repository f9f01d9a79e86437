#pragma once
// The live-on-demand family of QNMeetingManager: the wrappers of engine slots
// 84 to 91 and the handlers of the live-on-demand sink. Each event makes a new
// client item with its play-state bits, which the media manager takes before
// the raw observer and the delegate hear of it.

#include "bridge/LodDelegate.h"
#include "bridge/QNMeetingManagerFamily.h"
#include "bridge/VLBroadcastLodDelegate.h"
#include "records/LodEngineRequests.h"

#include <LqRoutine/ILodEvent.h>

#include <memory>
#include <string>

// It also answers the media manager's control requests (LodEngineRequests).
class QNMeetingManagerLod : public virtual QNMeetingManagerFamily, public LodEngineRequests {
public:
    virtual VLBroadcastLodDelegate* lodDelegate() const = 0;
    virtual std::shared_ptr<LodDelegate> lodController() const = 0;

    // Wrappers: false without an engine object, else the engine's answer.
    bool LodStart(const std::string& strID, uint32_t dwTime, int32_t nPlayTimes) override;
    bool LodSkip(const std::string& strID, uint32_t dwTime) override;
    bool LodStop(const std::string& strID) override;
    bool LodPause(const std::string& strID) override;
    bool LodAdd(const std::string& name, const std::string& url);
    bool LodRemove(const std::string& strID);
    // The engine's answer too, so that a refusal does not read as success.
    bool LodGetPlayParam(int32_t* nWidth, int32_t* nHeight, int32_t* nFps, bool* bWideRate);
    bool LodSetPlayParam(int32_t nWidth, int32_t nHeight, int32_t nFps, bool bWideRate);

    // Handlers, called by the live-on-demand sink.
    void OnLodJoinConfirm(int8_t result);
    void OnLodFailed(const std::string& strID);
    void OnLodStart(const LiveodItem* item);
    void OnLodSkip(const LiveodItem* item);
    void OnLodPause(const LiveodItem* item);
    void OnLodStop(const LiveodItem* item);
    void OnLodPlaying(const LiveodItem* item);
    void OnLodResourceAdd(const LiveodItem* item);
    void OnLodResourceRemove(const std::string& strID);
    // The relay refused a request of mine: the media manager is left as it is.
    void OnLodRefused(const std::string& strID, const std::string& request, const std::string& reason);
};
