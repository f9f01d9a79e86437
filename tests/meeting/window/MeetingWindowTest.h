#pragma once
// A fixture around the one main meeting window on the recording engine and a
// manual clock: the window registered with the event dispatch's registry, a
// recording application delegate, fake leave dialogs that answer at once,
// and helpers that put me into a meeting with a role.

#include "FakeEngineTest.h"
#include "WindowTestSupport.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/leave/QNLeaveWindowController.h"
#include "meeting/window/MeetingAppCalls.h"
#include "meeting/window/QNMeetingViewController.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/Clock.h"
#include "records/VLUserInfo.h"

#include <memory>

struct RecordingApp : MeetingAppCalls {
    void invokeTerminateApplictaion() override { ++terminations; }
    void showHelp() override { ++helps; }
    void orderFrontStandardAboutPanel() override { ++abouts; }
    int terminations = 0;
    int helps = 0;
    int abouts = 0;
};

// A leave or end-meeting dialog that answers `code` (and the choice) at once.
class FakeLeaveDialog : public QObject, public MeetingLeaveDialogCalls {
public:
    static inline qint64 code = 0;
    static inline bool terminateAll = false;
    static inline int shown = 0;
    qint64 runLeaveDialog(QWidget*) override {
        ++shown;
        return code;
    }
    bool isTerminateAll() const override { return terminateAll; }
    QWidget* window() const { return nullptr; }
    QObject* viewController() const { return nullptr; }
};

class MeetingWindowTest : public FakeEngineTest {
protected:
    void SetUp() override {
        FakeEngineTest::SetUp();
        center = QNMeetingCenter::sharedInstance();
        MeetingCenterQueries::install(center);
        dispatch = QNMeetingDelegate::sharedInstance();
        MeetingDispatchCalls::install(dispatch);
        QNMeetingWindowController::registerWindowController();
        for (const char* key : {"MyLeaveWindowControllerKey", "MyTerminateWindowControllerKey"})
            QNMeetingDelegate::registerWindowController<FakeLeaveDialog>(
                QString::fromLatin1(key), [] { return new FakeLeaveDialog(); }, true);
        FakeLeaveDialog::code = 0;
        FakeLeaveDialog::terminateAll = false;
        FakeLeaveDialog::shown = 0;
        MeetingAppCalls::install(&app);
        QNMeetingWindowController::setAlertPresenter(
            [this](const QString& title, const QString& text, const QStringList&) { alerts << title + "/" + text; });
        controller = QNMeetingWindowController::shareMeetingWindowController();
        view = controller->contentView();
        center->setIsMeetingReach(true);
    }
    void TearDown() override {
        QNMeetingWindowController::setAlertPresenter(nullptr);
        nk::resetAllForTests();  // the window, the slots and the singletons go back to their first state
        drainEvents();
        FakeEngineTest::TearDown();
    }
    // In a meeting as user `me`, with the roles `role` (VLUserInfo bits).
    void joinAs(qint64 me, qint64 role = 0) {
        center->setMyUserID(me);
        center->setMyWorkStatus(center->myWorkStatus() | QNMeetingCenter::kWorkJoined);
        auto info = std::make_shared<VLUserInfo>();
        info->setUserID(me);
        info->setRole(role);
        center->insertOrUpdateUserSessionByInfo(info);
    }
    // Participants the engine knows (the video region orders only those).
    void engineKnows(std::initializer_list<int64_t> ids) {
        if (FakeRoutine* routine = FakeEngine::current())
            for (int64_t id : ids) {
                routine->users[id] = UserInfo{};
                routine->users[id].userID = id;
            }
    }
    void connectEngine() {
        ASSERT_TRUE(manager->connectBroadcastWithLaunchCode("abc"));
        center->setBroadcastManager(manager);
    }
    // The display requests the engine got, in order.
    QStringList displays() {
        QStringList out;
        if (FakeRoutine* routine = FakeEngine::current())
            for (const std::string& call : routine->texts("Video"))
                if (call.rfind("VideoDisplayVideo", 0) == 0 || call.rfind("VideoUndisplayVideo", 0) == 0)
                    out << QString::fromStdString(call);
        return out;
    }

    nk::ManualClock clock;
    RecordingApp app;
    QStringList alerts;
    QNMeetingCenter* center = nullptr;
    QNMeetingDelegate* dispatch = nullptr;
    QNMeetingWindowController* controller = nullptr;
    QNMeetingWindowView2* view = nullptr;
};
