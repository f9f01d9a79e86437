#pragma once
// The live-on-demand delegate of QNMeetingManager. Its operations follow the
// shape of VLBroadcastDelegate: optional, empty by default, named after the
// keywords of their event text (in the comment). Called after the media
// manager has taken the event.

#include "bridge/VLWeakTarget.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <memory>

class QNMeetingManager;
class VLLiveodItem;

class VLBroadcastLodDelegate : public VLWeakTarget {
public:
    using Item = std::shared_ptr<VLLiveodItem>;

    // "broadcastManager:didReceiveLodModuleInitResult:"
    virtual void didReceiveLodModuleInitResult(QNMeetingManager*, int8_t result) { Q_UNUSED(result); }
    // "broadcastManager:didLodFailed:"
    virtual void didLodFailed(QNMeetingManager*, const QString& lodID) { Q_UNUSED(lodID); }
    // "broadcastManager:didLodStart:"
    virtual void didLodStart(QNMeetingManager*, const Item& item) { Q_UNUSED(item); }
    // "broadcastManager:didLodSkip:"
    virtual void didLodSkip(QNMeetingManager*, const Item& item) { Q_UNUSED(item); }
    // "broadcastManager:didLodPause:"
    virtual void didLodPause(QNMeetingManager*, const Item& item) { Q_UNUSED(item); }
    // "broadcastManager:didLodStop:"
    virtual void didLodStop(QNMeetingManager*, const Item& item) { Q_UNUSED(item); }
    // "broadcastManager:didLodPlaying:"
    virtual void didLodPlaying(QNMeetingManager*, const Item& item) { Q_UNUSED(item); }
    // "broadcastManager:didLodResourceAdd:"
    virtual void didLodResourceAdd(QNMeetingManager*, const Item& item) { Q_UNUSED(item); }
    // "broadcastManager:didLodResourceRemove:"
    virtual void didLodResourceRemove(QNMeetingManager*, const QString& lodID) { Q_UNUSED(lodID); }
    // "broadcastManager:didLodRefused:": the meeting service refused my
    // request `request` of the item `lodID` for `reason`.
    virtual void didLodRefused(QNMeetingManager*, const QString& lodID, const QString& request, const QString& reason) {
        Q_UNUSED(lodID);
        Q_UNUSED(request);
        Q_UNUSED(reason);
    }
};
