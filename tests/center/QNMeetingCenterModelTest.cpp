/*
 * Pins which of the center's fields the reset after a meeting clears and which it keeps, and how
 * the center passes work on to its neighbours. One large table makes all fields dirty, runs
 * cleanAllParlonInfoWhenLeaveSelf once and then checks every row. The smaller tests cover the
 * values at creation, the timers of dropped sessions and the reachability flags shared with the
 * monitor. The last one installs a recording dispatch and camera engine and reads from the journal
 * what reached them.
 */
#include "CenterTest.h"
#include "bridge/VLBroadcastDelegate.h"
#include "center/CameraEngineCalls.h"
#include "center/MeetingDispatchCalls.h"
#include "records/QNContactHandUpItem.h"
#include "records/QNHandUpInfo.h"
#include "util/QNNetworkReachability.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Center = QNMeetingCenter;

// One field of the center with a way to change it and a check for after the reset. The change must
// lead away from the value a wrong reset would leave: a field to be cleared needs something other
// than its cleared value, a kept field something other than its default. Otherwise the row passes
// whatever the reset does.
struct ResetRow {
    const char* field;
    std::function<void(Center&)> dirty;
    // True when the field holds what it must after the reset.
    std::function<bool(Center&)> afterReset;
};

// Builds a check that compares a getter's result with a fixed value. The type of the expected
// value follows from the getter, so a plain 0 or 100 is converted to the field's own type and need
// not be spelled out. Getter and value are captured by copy, because the check runs long after
// this call has returned.
template <class Get>
std::function<bool(Center&)> is(Get get, decltype(get(std::declval<Center&>())) expected) {
    return [get, expected](Center& c) { return get(c) == expected; };
}

}  // namespace

class CenterModelTest : public CenterTest {};

TEST_F(CenterModelTest, ResetZeroesEmptiesInPlaceAndKeepsWhatOutlivesAMeeting) {
    // Fields the reset must empty are checked through references taken now.
    auto& keyValues = center->broadcastKeyValues();
    auto& presence = center->activeUserList();
    auto& sessions = center->activeUserSessions();
    auto& hands = center->activeHandUpUserList();
    auto& handItems = center->activeHandUpUserSessions();
    auto& handInfos = center->handUpInfoDictionary();
    auto& invited = center->callTelphoneJoinNumber();
    auto& documents = center->openedDocumentArray();
    auto& selected = center->selectDocumentNameMap();
    auto& deleted = center->deleteDocumentNameMap();
    auto& chat = center->chatMessagePublic();
    auto& videoUsers = center->activeVideoUserList();
    // Unlike the list of video users above, this one is kept. The entry added through the
    // reference must still be there afterwards.
    auto& lodUsers = center->activeLodVideoUserList();
    // Private chat outlives the reset, while public chat is emptied.
    auto& privateChat = center->chatMessagePrivate();

    // Cleared does not mean zero for every field: the three volumes go to 100, and the telephone
    // number must be null and not merely empty. The kept rows matter just as much, since a reset
    // that cleared them would lose values such as the login data, the meeting name or the work
    // status. A new field of the center belongs in one of the three groups.
    const ResetRow rows[] = {
        // zeroed
        {"networkStatus", [](Center& c) { c.setNetworkStatus(3); }, is([](Center& c) { return c.networkStatus(); }, 0)},
        {"lastBytesBpsSend", [](Center& c) { c.setLastBytesBpsSend(9); },
         is([](Center& c) { return c.lastBytesBpsSend(); }, 0)},
        {"lastBytesBpsRecv", [](Center& c) { c.setLastBytesBpsRecv(9); },
         is([](Center& c) { return c.lastBytesBpsRecv(); }, 0)},
        {"firstMuteAll", [](Center& c) { c.setFirstMuteAll(true); }, is([](Center& c) { return c.firstMuteAll(); }, false)},
        {"isAllMuteState", [](Center& c) { c.setIsAllMuteState(true); },
         is([](Center& c) { return c.isAllMuteState(); }, false)},
        {"isMyUserIDIsHandUp", [](Center& c) { c.setIsMyUserIDIsHandUp(true); },
         is([](Center& c) { return c.isMyUserIDIsHandUp(); }, false)},
        {"mySpeakerIsHas", [](Center& c) { c.setMySpeakerIsHas(true); },
         is([](Center& c) { return c.mySpeakerIsHas(); }, false)},
        {"mySpeakerIsActivate", [](Center& c) { c.setMySpeakerIsActivate(true); },
         is([](Center& c) { return c.mySpeakerIsActivate(); }, false)},
        {"mySpeakerVolume", [](Center& c) { c.setMySpeakerVolume(7); },
         is([](Center& c) { return c.mySpeakerVolume(); }, 100)},
        {"myTelphoneIsHas", [](Center& c) { c.setMyTelphoneIsHas(true); },
         is([](Center& c) { return c.myTelphoneIsHas(); }, false)},
        {"myTelphoneIsActivate", [](Center& c) { c.setMyTelphoneIsActivate(true); },
         is([](Center& c) { return c.myTelphoneIsActivate(); }, false)},
        {"myTelphoneVolume", [](Center& c) { c.setMyTelphoneVolume(7); },
         is([](Center& c) { return c.myTelphoneVolume(); }, 100)},
        {"myTelphoneID", [](Center& c) { c.setMyTelphoneID(40); }, is([](Center& c) { return c.myTelphoneID(); }, 0)},
        {"myTelphoneNumber", [](Center& c) { c.setMyTelphoneNumber(QStringLiteral("13800")); },
         [](Center& c) { return c.myTelphoneNumber().isNull(); }},
        {"myPhoneServiceAvailable", [](Center& c) { c.setMyPhoneServiceAvailable(true); },
         is([](Center& c) { return c.myPhoneServiceAvailable(); }, false)},
        {"myMicrophoneIsHas", [](Center& c) { c.setMyMicrophoneIsHas(true); },
         is([](Center& c) { return c.myMicrophoneIsHas(); }, false)},
        {"myMicrophoneIsActivate", [](Center& c) { c.setMyMicrophoneIsActivate(true); },
         is([](Center& c) { return c.myMicrophoneIsActivate(); }, false)},
        {"myMicrophoneVolume", [](Center& c) { c.setMyMicrophoneVolume(7); },
         is([](Center& c) { return c.myMicrophoneVolume(); }, 100)},
        {"myWorkIsRecorder", [](Center& c) { c.setMyWorkIsRecorder(true); },
         is([](Center& c) { return c.myWorkIsRecorder(); }, false)},
        {"recordingStatus", [](Center& c) { c.setRecordingStatus(3); }, is([](Center& c) { return c.recordingStatus(); }, 0)},
        {"broadcastLocked", [](Center& c) { c.setBroadcastLocked(1); }, is([](Center& c) { return c.broadcastLocked(); }, 0)},
        {"activeVideoUserID", [](Center& c) { c.setActiveVideoUserID(5); },
         is([](Center& c) { return c.activeVideoUserID(); }, 0)},
        {"activeLodVideoUserID", [](Center& c) { c.setActiveLodVideoUserID(5); },
         is([](Center& c) { return c.activeLodVideoUserID(); }, 0)},
        {"activeDesktopShareUserID", [](Center& c) { c.setActiveDesktopShareUserID(5); },
         is([](Center& c) { return c.activeDesktopShareUserID(); }, 0)},
        {"myCameraIsActivate", [](Center& c) { c.setMyCameraIsActivate(true); },
         is([](Center& c) { return c.myCameraIsActivate(); }, false)},
        {"currentRoleLecturerID", [](Center& c) { c.setCurrentRoleLecturerID(5); },
         is([](Center& c) { return c.currentRoleLecturerID(); }, 0)},
        {"currentRoleOrganizerID", [](Center& c) { c.setCurrentRoleOrganizerID(5); },
         is([](Center& c) { return c.currentRoleOrganizerID(); }, 0)},
        {"myUserID", [](Center& c) { c.setMyUserID(11); }, is([](Center& c) { return c.myUserID(); }, 0)},
        // emptied in place
        {"broadcastKeyValues", [&](Center&) { keyValues.insert(QStringLiteral("room.lock"), QStringLiteral("1")); },
         [&](Center&) { return keyValues.isEmpty(); }},
        {"activeUserList", [&](Center&) { presence.insert(QStringLiteral("5"), QStringLiteral("5")); },
         [&](Center&) { return presence.isEmpty(); }},
        {"activeUserSessions", [&](Center& c) { c.insertOrUpdateUserSessionByInfo(record(5)); },
         [&](Center&) { return sessions.isEmpty(); }},
        {"activeHandUpUserList", [&](Center&) { hands.append(std::make_shared<QNContactHandUpItem>()); },
         [&](Center&) { return hands.isEmpty(); }},
        {"activeHandUpUserSessions",
         [&](Center&) { handItems.insert(QStringLiteral("5"), std::make_shared<QNContactHandUpItem>()); },
         [&](Center&) { return handItems.isEmpty(); }},
        {"handUpInfoDictionary", [&](Center&) { handInfos.insert(QStringLiteral("5"), std::make_shared<QNHandUpInfo>()); },
         [&](Center&) { return handInfos.isEmpty(); }},
        {"callTelphoneJoinNumber", [&](Center&) { invited.insert(QStringLiteral("13800"), QStringLiteral("NO")); },
         [&](Center&) { return invited.isEmpty(); }},
        {"openedDocumentArray", [&](Center&) { documents.append(1); }, [&](Center&) { return documents.isEmpty(); }},
        {"selectDocumentNameMap", [&](Center&) { selected.insert(QStringLiteral("a.pdf"), QStringLiteral("/tmp/a.pdf")); },
         [&](Center&) { return selected.isEmpty(); }},
        {"deleteDocumentNameMap", [&](Center&) { deleted.insert(QStringLiteral("a.pdf"), QStringLiteral("a.pdf")); },
         [&](Center&) { return deleted.isEmpty(); }},
        {"chatMessagePublic", [&](Center&) { chat.append(1); }, [&](Center&) { return chat.isEmpty(); }},
        {"activeVideoUserList", [&](Center&) { videoUsers.insert(QStringLiteral("5"), QStringLiteral("5")); },
         [&](Center&) { return videoUsers.isEmpty(); }},
        // kept
        {"activeLodVideoUserList", [&](Center&) { lodUsers.insert(QStringLiteral("6"), QStringLiteral("6")); },
         [&](Center&) { return lodUsers.size() == 1; }},
        {"chatMessagePrivate", [&](Center&) { privateChat.append(1); }, [&](Center&) { return privateChat.size() == 1; }},
        {"lodVideoStatus", [](Center& c) { c.setLodVideoStatus(Center::kLodPlaying); },
         is([](Center& c) { return c.lodVideoStatus(); }, Center::kLodPlaying)},
        {"myWorkStatus", [](Center& c) { c.setMyWorkStatus(Center::kWorkConnected | Center::kWorkLeft); },
         is([](Center& c) { return c.myWorkStatus(); }, Center::kWorkConnected | Center::kWorkLeft)},
        {"loginInfoDictionary", [](Center& c) { c.loginInfoDictionary().insert(QStringLiteral("confName"), 1); },
         [](Center& c) { return c.loginInfoDictionary().size() == 1; }},
        {"meetingName", [](Center& c) { c.setMeetingName(QStringLiteral("周会")); },
         is([](Center& c) { return c.meetingName(); }, QStringLiteral("周会"))},
        {"isChattingEnabled", [](Center& c) { c.setIsChattingEnabled(false); },
         is([](Center& c) { return c.isChattingEnabled(); }, false)},
        {"mySpeakerWaveValue", [](Center& c) { c.setMySpeakerWaveValue(8); },
         is([](Center& c) { return c.mySpeakerWaveValue(); }, 8)},
        {"myCameraIsHas", [](Center& c) { c.setMyCameraIsHas(true); }, is([](Center& c) { return c.myCameraIsHas(); }, true)},
        {"myRecorderStatus", [](Center& c) { c.setMyRecorderStatus(3); },
         is([](Center& c) { return c.myRecorderStatus(); }, 3)},
        {"broadcastStatus", [](Center& c) { c.setBroadcastStatus(4); },
         is([](Center& c) { return c.broadcastStatus(); }, 4)},
        {"leaveTestTimerCount", [](Center& c) { c.setLeaveTestTimerCount(4); },
         is([](Center& c) { return c.leaveTestTimerCount(); }, 4)},
        {"isCallLeaved", [](Center& c) { c.setIsCallLeaved(true); }, is([](Center& c) { return c.isCallLeaved(); }, true)},
        {"cancelLogin", [](Center& c) { c.setCancelLogin(true); }, is([](Center& c) { return c.cancelLogin(); }, true)},
        {"broadcastManager", [](Center&) {}, [this](Center& c) { return c.broadcastManager() == manager; }},
    };
    // All rows share one center and one reset, so every change is made before the reset runs. A
    // row's change must not undo that of another row, or the later check would prove nothing.
    for (const ResetRow& row : rows) row.dirty(*center);
    center->cleanAllParlonInfoWhenLeaveSelf();
    // EXPECT lets the loop go on after a failure, so one run names every field that is wrong.
    for (const ResetRow& row : rows) EXPECT_TRUE(row.afterReset(*center)) << row.field;
}

TEST_F(CenterModelTest, CreationStartsVolumesAtZeroAndChatAllowed) {
    EXPECT_EQ(QNMeetingCenter::sharedInstance(), center);
    EXPECT_EQ(center->broadcastManager(), manager);
    // A new center starts its volumes at 0, whereas the reset after a meeting sets them to 100.
    // The two states are not interchangeable.
    EXPECT_EQ(center->mySpeakerVolume(), 0);
    EXPECT_EQ(center->myMicrophoneVolume(), 0);
    EXPECT_TRUE(center->isChattingEnabled());
    EXPECT_EQ(center->myWorkStatus(), 0);
    // Creating the center also makes it the object that answers the meeting queries. The center
    // pointer is converted to that interface before the addresses are compared.
    EXPECT_EQ(&MeetingCenterQueries::current(), center);
}

// The reset stops every session's pending-request timers (the list's and the
// toolbar's) before it drops the sessions, so a session a pane still holds
// never fires for a meeting that is over.
TEST_F(CenterModelTest, ResetStopsTheTimersOfEverySessionItDrops) {
    // This handle stands for the pane: it keeps the session alive after the center has dropped it,
    // so its timers can still be examined.
    auto held = center->insertOrUpdateUserSessionByInfo(record(5));
    using Kind = QNPendingRequest::Kind;
    const auto list = QNPendingRequest::start(Kind::Micphone, true, nullptr, nullptr);
    const auto toolbar = QNPendingRequest::start(Kind::HandUp, true, nullptr, nullptr);
    // The flag selects the slot, false for the list and true for the toolbar. Using both slots,
    // each with a different kind, shows that the reset does not stop after the first one.
    held->setPendingRequest(false, list);
    held->setPendingRequest(true, toolbar);

    center->cleanAllParlonInfoWhenLeaveSelf();

    EXPECT_TRUE(center->activeUserSessions().isEmpty());
    EXPECT_EQ(held->pendingRequest(Kind::Micphone, false), nullptr);
    EXPECT_EQ(held->pendingRequest(Kind::HandUp, true), nullptr);
    // The session has already let go of both requests, but the local handles still reach them.
    // This proves that the waiting itself was ended; a request that was only unlinked could still
    // fire.
    EXPECT_FALSE(list->isWaiting());
    EXPECT_FALSE(toolbar->isWaiting());
}

// The center keeps no copy of these flags. A value set on either side has to be visible on the
// other at once, so the checks go in both directions.
TEST_F(CenterModelTest, ReachabilityFieldsAreTheMonitorsFlags) {
    QNNetworkReachability* monitor = QNNetworkReachability::sharedInstance();
    center->setIsMeetingReach(true);
    EXPECT_TRUE(monitor->isServerReach());
    monitor->setIsServerReach(false);
    EXPECT_FALSE(center->isMeetingReach());
    center->setIsLocalWiFiReach(true);
    EXPECT_TRUE(monitor->isLocalWiFiReach());
    monitor->setIsInternetConnectionReach(true);
    EXPECT_TRUE(center->isInternetConnectionReach());
    // The monitor is shared by the whole process, so the flags raised here are lowered again for
    // the tests that follow. The server flag is already false from the step above.
    monitor->setIsLocalWiFiReach(false);
    monitor->setIsInternetConnectionReach(false);
}

namespace {

// Plays both the dispatch and the delegate it hands out. A self-leave that the center sends
// through broadcastDelegate() therefore arrives at the same object and ends up in the same
// journal.
class RecordingDispatch final : public MeetingDispatchCalls, public VLBroadcastDelegate {
public:
    // Not owned, and it must be set before the first call, since the methods use it without a
    // check.
    Journal* journal = nullptr;
    VLBroadcastDelegate* broadcastDelegate() override { return this; }
    void installBroadcastManagerEventDelegate(MeetingDispatchCalls* delegate) override {
        // Any pointer other than this object is written as "none", null included.
        journal->add(QStringLiteral("install(%1)").arg(delegate == this ? "dispatch" : "none"));
    }
    void didSelfLeaveBroadcastFor(QNMeetingManager* bridge, qint64 reason) override {
        // Notes whether the center passed the shared bridge and not some other one, along with the
        // reason.
        journal->add(QStringLiteral("didSelfLeaveBroadcastFor(%1, %2)")
                         .arg(bridge == QNMeetingManager::sharedInstance() ? "bridge" : "other")
                         .arg(reason));
    }
};

// Reports whatever status a test sets and records when the preview is stopped.
class RecordingCamera final : public CameraEngineCalls {
public:
    Journal* journal = nullptr;
    // Zero carries no preview bit, so by default there is nothing to stop.
    qint64 status = 0;
    qint64 myStatus() override { return status; }
    void stopCameraPreview() override { journal->add(QStringLiteral("stopCameraPreview")); }
};

}  // namespace

TEST_F(CenterModelTest, ForwardersReachTheDispatchAndTheCameraEngine) {
    RecordingDispatch dispatch;
    dispatch.journal = &journal;
    RecordingCamera camera;
    camera.journal = &journal;
    MeetingDispatchCalls::install(&dispatch);
    CameraEngineCalls::install(&camera);

    center->installBroadcastManagerEventDelegate(&dispatch);
    center->installBroadcastManagerEventDelegate(nullptr);
    center->callBroadcastManagerSelfLeave(2);
    center->cleanAllParlonInstanceWhenLeaveSelf();  // no preview: nothing
    // A second value is mixed in so that the center has to test for the preview bit; comparing the
    // whole status with kStatusPreview would miss it.
    camera.status = CameraEngineCalls::kStatusPreview | 0x1;
    center->cleanAllParlonInstanceWhenLeaveSelf();

    // Both recorders are local objects and must be unregistered before they go out of scope. It
    // also sets up the next call, which has to cope with no dispatch at all.
    MeetingDispatchCalls::install(nullptr);
    CameraEngineCalls::install(nullptr);
    center->callBroadcastManagerSelfLeave(2);  // no dispatch: nothing
    // Exactly four entries: the clean-up without a preview and the self-leave without a dispatch
    // leave no trace, and any extra call would fail the comparison.
    EXPECT_EQ(journal.entries(), (QStringList{QStringLiteral("install(dispatch)"), QStringLiteral("install(none)"),
                                              QStringLiteral("didSelfLeaveBroadcastFor(bridge, 2)"),
                                              QStringLiteral("stopCameraPreview")}))
        << lines(journal);
}
