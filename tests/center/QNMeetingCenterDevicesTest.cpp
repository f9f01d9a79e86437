/*
 * Drives the center's recording status and its camera and microphone requests against the fake
 * engine. The tables make one call per row and compare the resulting status, or the answer and the
 * engine slots reached. Requests for user 0 stop in the center; the others take their answer from
 * the engine, which boolAnswers can script.
 */
#include "CenterTest.h"
#include "center/CameraEngineCalls.h"

#include <functional>
#include <gtest/gtest.h>

using Texts = std::vector<std::string>;

class CenterDevicesTest : public CenterTest {};

TEST_F(CenterDevicesTest, RecordingReportsEndAsRecordingStoppedOrPaused) {
    struct Case {
        qint64 before;
        qint64 status;
        qint64 after;
    };
    // The reported status and the stored value use different codes: report 1 stores 1, report 2
    // stores 0 and report 3 stores 2. A stored 3 therefore becomes 1 when recording is reported,
    // not 3.
    const Case cases[] = {
        {0, 1, 1}, {2, 1, 1}, {3, 1, 1},   // recording clears the paused bit
        {2, 2, 0}, {1, 2, 0}, {3, 2, 0},   // stopped
        {1, 3, 2}, {0, 3, 2},              // paused
        {1, 0, 1}, {2, 7, 2}, {3, -1, 3},  // anything else: unchanged
    };
    for (const Case& c : cases) {
        center->setRecordingStatus(c.before);
        center->broadcastManagerDidSetRecordingStatus(c.status);
        EXPECT_EQ(center->recordingStatus(), c.after) << c.before << " then " << c.status;
    }
}

TEST_F(CenterDevicesTest, EachDeviceRequestReachesItsEngineSlot) {
    struct Case {
        const char* name;
        std::function<bool(QNMeetingCenter*)> call;
        Texts reached;
        bool answer;
    };
    // The camera calls return nothing, so their lambdas answer a fixed false; only the microphone
    // rows test a real answer.
    const Case cases[] = {
        {"open camera", [](QNMeetingCenter* c) { c->openUserCamera(7); return false; }, {"RoomOpenUserVideo(7)"}, false},
        {"close camera", [](QNMeetingCenter* c) { c->closeUserCamera(7); return false; }, {"RoomCloseUserVideo(7)"}, false},
        {"open microphone", [](QNMeetingCenter* c) { return c->openUserMicrophone(7); }, {"RoomOpenUserAudio(7)"}, true},
        {"close microphone", [](QNMeetingCenter* c) { return c->closeUserMicrophone(7); }, {"RoomCloseUserAudio(7)"},
         true},
        {"open camera of 0", [](QNMeetingCenter* c) { c->openUserCamera(0); return false; }, {}, false},
        {"close camera of 0", [](QNMeetingCenter* c) { c->closeUserCamera(0); return false; }, {}, false},
        {"open microphone of 0", [](QNMeetingCenter* c) { return c->openUserMicrophone(0); }, {}, false},
        {"close microphone of 0", [](QNMeetingCenter* c) { return c->closeUserMicrophone(0); }, {}, false},
    };
    for (const Case& c : cases) {
        engine()->calls.clear();
        EXPECT_EQ(c.call(center), c.answer) << c.name;
        EXPECT_EQ(requests(), c.reached) << c.name;
    }
    // The id is valid here, so the false can only be the engine's answer handed through.
    engine()->boolAnswers["RoomOpenUserAudio"] = false;
    EXPECT_FALSE(center->openUserMicrophone(7));
}

// The camera engine's consent: only my own request allows the capture start.
struct AllowanceRecorder final : CameraEngineCalls {
    int allowed = 0;
    void allowCaptureStart() override { ++allowed; }
};

TEST_F(CenterDevicesTest, OpeningMyOwnCameraAllowsItsCaptureStartAndNobodyElsesDoes) {
    AllowanceRecorder camera;
    CameraEngineCalls::install(&camera);
    center->setMyUserID(42);
    center->openUserCamera(7);
    EXPECT_EQ(camera.allowed, 0);
    engine()->calls.clear();
    center->openUserCamera(42);
    EXPECT_EQ(camera.allowed, 1);
    EXPECT_EQ(requests(), Texts{"RoomOpenUserVideo(42)"});
    // The recorder is a local object and must be unregistered before it goes out of scope.
    CameraEngineCalls::install(nullptr);
}

TEST_F(CenterDevicesTest, WithoutAnEngineTheMicrophoneRequestsAnswerFalse) {
    ASSERT_EQ(FakeEngine::current(), nullptr);
    EXPECT_FALSE(center->openUserMicrophone(7));
    EXPECT_FALSE(center->closeUserMicrophone(7));
    // Asking for a microphone must not create an engine on the way.
    EXPECT_EQ(FakeEngine::objectsMade(), 0);
}

TEST_F(CenterDevicesTest, IdTextForwardersAreTheCoreUtilities) {
    EXPECT_EQ(QNMeetingCenter::stringForLongLong(-42), QStringLiteral("-42"));
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    EXPECT_EQ(QNMeetingCenter::longlongForString(QStringLiteral("  42abc")), 42);
}
