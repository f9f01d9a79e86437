/*
 * Passes media requests to the engine object and turns media events into client items whose state
 * bits match the event. For item events itemOf converts the engine's item and applies the
 * handler's list of bit changes; the finished item goes to the media manager and later to the
 * delegate, while the raw observer gets the engine's item. The state must be complete before the
 * manager's call, because manager and delegate share that item. Events that carry only an id are
 * passed on as text.
 */
#include "QNMeetingManagerLod.h"

#include "records/VLConverter.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
#include "util/StringBridge.h"

#include <LqRoutine/IRoutine.h>

#include <cstring>

namespace {

// A new client item with `set` bits set and then `clear` bits cleared, in
// the order each handler lists them.
std::shared_ptr<VLLiveodItem> itemOf(const LiveodItem* item, std::initializer_list<std::pair<bool, qint64>> steps) {
    auto converted = VLConverter::convertFromLiveodItem(item);
    // Returned before any state is touched, so manager and delegate receive the null and the event
    // still goes out.
    if (!converted) return converted;
    for (const auto& [set, bit] : steps) {
        // The state is read afresh for each step, so the steps build on one another. If started
        // were 1 and paused 2, an item with state 2 would go through OnLodStart as 2, 3, 1. Bits
        // not listed keep the value the conversion gave them.
        const qint64 state = converted->lodState();
        converted->setLodState(set ? (state | bit) : (state & ~bit));
    }
    return converted;
}

// Names for the first half of each step, so that a handler's list reads as set or clear.
constexpr bool kSet = true;
constexpr bool kClear = false;

}  // namespace

// ---- Wrappers --------------------------------------------------------------

bool QNMeetingManagerLod::LodStart(const std::string& strID, uint32_t dwTime, int32_t nPlayTimes) {
    IRoutine* routine = this->routine();
    return routine ? routine->LodStart(strID, dwTime, nPlayTimes) : false;
}

bool QNMeetingManagerLod::LodSkip(const std::string& strID, uint32_t dwTime) {
    IRoutine* routine = this->routine();
    return routine ? routine->LodSkip(strID, dwTime) : false;
}

bool QNMeetingManagerLod::LodStop(const std::string& strID) {
    IRoutine* routine = this->routine();
    return routine ? routine->LodStop(strID) : false;
}

bool QNMeetingManagerLod::LodPause(const std::string& strID) {
    IRoutine* routine = this->routine();
    return routine ? routine->LodPause(strID) : false;
}

bool QNMeetingManagerLod::LodAdd(const std::string& name, const std::string& url) {
    IRoutine* routine = this->routine();
    return routine ? routine->LodAdd(name, url) : false;
}

bool QNMeetingManagerLod::LodRemove(const std::string& strID) {
    IRoutine* routine = this->routine();
    return routine ? routine->LodRemove(strID) : false;
}

// Without an engine object nothing is written through the four pointers, so the caller must check
// the answer before reading the values.
bool QNMeetingManagerLod::LodGetPlayParam(int32_t* nWidth, int32_t* nHeight, int32_t* nFps, bool* bWideRate) {
    IRoutine* routine = this->routine();
    return routine ? routine->LodGetPlayParam(nWidth, nHeight, nFps, bWideRate) : false;
}

bool QNMeetingManagerLod::LodSetPlayParam(int32_t nWidth, int32_t nHeight, int32_t nFps, bool bWideRate) {
    IRoutine* routine = this->routine();
    return routine ? routine->LodSetPlayParam(nWidth, nHeight, nFps, bWideRate) : false;
}

// ---- Handlers: convert, media manager, raw observer, delegate ---------------

void QNMeetingManagerLod::OnLodJoinConfirm(int8_t result) {
    VLLodManager::shareLodMediaManager()->OnLodJoinConfirm(result);
    if (auto controller = lodController()) controller->OnLodJoinConfirm(result);
    if (auto* delegate = lodDelegate()) delegate->didReceiveLodModuleInitResult(meetingManager(), result);
}

void QNMeetingManagerLod::OnLodFailed(const std::string& strID) {
    // Going through c_str() ends the id at its first NUL byte: the bytes a, NUL, b give "a". The
    // raw observer gets the string uncut.
    const QString lodID = platformString(std::string(strID.c_str()));
    VLLodManager::shareLodMediaManager()->OnLodFailed(lodID);
    if (auto controller = lodController()) controller->OnLodFailed(strID);
    if (auto* delegate = lodDelegate()) delegate->didLodFailed(meetingManager(), lodID);
}

void QNMeetingManagerLod::OnLodStart(const LiveodItem* item) {
    // The playing bit is left as converted; OnLodPlaying is the handler that sets it.
    auto converted = itemOf(item, {{kSet, VLLiveodItem::kStarted}, {kClear, VLLiveodItem::kPaused}});
    VLLodManager::shareLodMediaManager()->OnLodStart(converted);
    if (auto controller = lodController()) controller->OnLodStart(item);
    if (auto* delegate = lodDelegate()) delegate->didLodStart(meetingManager(), converted);
}

void QNMeetingManagerLod::OnLodSkip(const LiveodItem* item) {
    // Only paused is set; started and playing stay as converted, unlike in OnLodPause.
    auto converted = itemOf(item, {{kSet, VLLiveodItem::kPaused}});
    VLLodManager::shareLodMediaManager()->OnLodSkip(converted);
    if (auto controller = lodController()) controller->OnLodSkip(item);
    if (auto* delegate = lodDelegate()) delegate->didLodSkip(meetingManager(), converted);
}

void QNMeetingManagerLod::OnLodPause(const LiveodItem* item) {
    // Of the three bits only paused remains set afterwards.
    auto converted = itemOf(item, {{kSet, VLLiveodItem::kPaused},
                                   {kClear, VLLiveodItem::kStarted},
                                   {kClear, VLLiveodItem::kPlaying}});
    VLLodManager::shareLodMediaManager()->OnLodPause(converted);
    if (auto controller = lodController()) controller->OnLodPause(item);
    if (auto* delegate = lodDelegate()) delegate->didLodPause(meetingManager(), converted);
}

void QNMeetingManagerLod::OnLodStop(const LiveodItem* item) {
    // All three bits end up clear, so a stopped item differs from a paused one by the paused bit.
    auto converted = itemOf(item, {{kClear, VLLiveodItem::kPaused},
                                   {kClear, VLLiveodItem::kStarted},
                                   {kClear, VLLiveodItem::kPlaying}});
    VLLodManager::shareLodMediaManager()->OnLodStop(converted);
    if (auto controller = lodController()) controller->OnLodStop(item);
    if (auto* delegate = lodDelegate()) delegate->didLodStop(meetingManager(), converted);
}

void QNMeetingManagerLod::OnLodPlaying(const LiveodItem* item) {
    // Started is not touched, so an item can be playing without this handler having marked it
    // started.
    auto converted = itemOf(item, {{kClear, VLLiveodItem::kPaused}, {kSet, VLLiveodItem::kPlaying}});
    VLLodManager::shareLodMediaManager()->OnLodPlaying(converted);
    if (auto controller = lodController()) controller->OnLodPlaying(item);
    if (auto* delegate = lodDelegate()) delegate->didLodPlaying(meetingManager(), converted);
}

void QNMeetingManagerLod::OnLodResourceAdd(const LiveodItem* item) {
    // With an empty list the loop does not run, and the item keeps its converted state.
    auto converted = itemOf(item, {});
    VLLodManager::shareLodMediaManager()->OnLodResourceAdd(converted);
    if (auto controller = lodController()) controller->OnLodResourceAdd(item);
    if (auto* delegate = lodDelegate()) delegate->didLodResourceAdd(meetingManager(), converted);
}

void QNMeetingManagerLod::OnLodResourceRemove(const std::string& strID) {
    // Both texts are built from this pointer and end at the first NUL. QString::asprintf reads its
    // argument as UTF-8, while the manager's text goes through platformString. The pointer is good
    // only as long as strID is unchanged.
    const char* bytes = strID.c_str();
    const QString forManager = platformString(std::string(bytes, std::strlen(bytes)));
    VLLodManager::shareLodMediaManager()->OnLodResourceRemove(forManager);
    if (auto controller = lodController()) controller->OnLodResourceRemove(strID);
    // The delegate's text is the id formatted with "%s".
    if (auto* delegate = lodDelegate())
        delegate->didLodResourceRemove(meetingManager(), QString::asprintf("%s", bytes));
}

void QNMeetingManagerLod::OnLodRefused(const std::string& strID, const std::string& request, const std::string& reason) {
    // A refusal goes to the delegate alone. Neither the media manager nor the raw observer is
    // called, so no item state changes here.
    if (auto* delegate = lodDelegate())
        delegate->didLodRefused(meetingManager(), platformString(strID), platformString(request), platformString(reason));
}
