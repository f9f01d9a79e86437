// One run through our engine library and the meeting service: a bot's
// camera and a bot's desktop share reach the main view controller through
// the dispatch, each frame as the renderer made it.

#include "BotProcess.h"
#include "Journal.h"
#include "MeetingJoin.h"
#include "RecordingBroadcastDelegate.h"
#include "RecordingMeetingViewController.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "bridge/DesktopShareRenderCalls.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLExtraInitParam.h"
#include "bridge/VideoRenderCalls.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "media/VLASStreamRender.h"
#include "media/VLVideoFrame.h"
#include "media/VLVideoRender.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "records/MeetingCenterQueries.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using nk::test::BotProcess;

// Wires the singletons into one chain: the manager hands camera and share frames to the dispatch,
// its video and stream delegate, and the dispatch routes them to the recorder standing in the main
// window's place. The relay and the bots run beside it, so the tests can only wait for the effects
// of frames, not trigger them directly.
class MediaHandOverEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        EngineLibrary::install(EngineLibrary::linked());
        nk::resetAllForTests();
        manager = QNMeetingManager::sharedInstance();
        center = QNMeetingCenter::sharedInstance();
        center->setBroadcastManager(manager);
        MeetingCenterQueries::install(center);
        dispatch = QNMeetingDelegate::sharedInstance();
        // The meeting layer's window is above the dispatch: a stand-in takes its row.
        StandInMeetingWindow::registerWindow();
        view = RecordingMeetingViewController::install(&journal);
        VideoRenderCalls::install(VLVideoRender::sharedInstance());
        DesktopShareRenderCalls::install(VLASStreamRender::sharedInstance());
        // The broadcast delegate writes to a journal of its own, so the recorder's journal holds
        // view calls alone and can be counted.
        broadcast = std::make_unique<RecordingBroadcastDelegate>(&joinJournal);
        VLExtraInitParam param;
        manager->connectExtraInitParam(&param);
        manager->setBroadcastDelegate(broadcast.get());
        manager->setVideoDelegate(dispatch);
        manager->setStreamDelegate(dispatch);
        // A fatal failure here skips the test body but still runs TearDown, which is why the
        // manager and its delegates are set up before this point.
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        me = joinMeetingWithLaunchCode(manager, &joinJournal, relay.launchCode(QStringLiteral("观众")));
        ASSERT_NE(me, 0) << joinJournal.entries().join('\n').toStdString();
        center->setMyUserID(me);
    }
    // The delegates are detached first, because the broadcast delegate dies with the fixture while
    // the manager is a shared instance. The recorder goes last: it writes through a raw pointer to
    // the fixture's journal, so it must not stay in the shared window after the test.
    void TearDown() override {
        manager->invalidate();
        manager->setVideoDelegate(nullptr);
        manager->setStreamDelegate(nullptr);
        manager->setBroadcastDelegate(nullptr);
        // Frames and closures already queued run against the recorder.
        QCoreApplication::processEvents();
        nk::resetAllForTests();
        RecordingMeetingViewController::uninstall();
    }
    // Builds a bot's command line with a launch code of its own and the extra switches last, for
    // example --launch-code CODE --leave-after 30 --camera.
    QStringList botArgs(const QString& name, QStringList extra,
                        nk::test::RelayProcess::Standing standing = nk::test::RelayProcess::Standing::Attendee) {
        return QStringList{QStringLiteral("--launch-code"), relay.launchCode(name, standing), QStringLiteral("--leave-after"),
                           QStringLiteral("30")} +
               extra;
    }

    // Members are destroyed in reverse order, so the broadcast delegate goes before the journal it
    // writes to, and the relay goes last.
    nk::test::RelayProcess relay;
    Journal journal, joinJournal;
    std::unique_ptr<RecordingBroadcastDelegate> broadcast;
    QNMeetingManager* manager = nullptr;
    QNMeetingCenter* center = nullptr;
    QNMeetingDelegate* dispatch = nullptr;
    RecordingMeetingViewController* view = nullptr;
    qint64 me = 0;
};

TEST_F(MediaHandOverEndToEnd, ABotsCameraAndDesktopShareReachTheMainView) {
    BotProcess camera(botArgs(QStringLiteral("camera"), {QStringLiteral("--camera")}));
    const qint64 id = camera.joinedUserId();
    ASSERT_NE(id, 0);
    // The closing parenthesis belongs to the searched text: it keeps user 7 apart from user 70,
    // and the opening one keeps this call apart from didRenderVideoRGB.
    const QString tile = QStringLiteral("view.didRenderVideo(%1)").arg(id);
    // Waits until the center lists the camera, whose IDs it keeps as strings, before asking for
    // the picture; the request itself is repeated until it answers true.
    ASSERT_TRUE(nk::test::waitFor([&] { return center->activeVideoUserList().contains(QString::number(id)); }, 15000));
    ASSERT_TRUE(nk::test::waitFor([&] { return manager->displayVideo(id); }, 15000));
    ASSERT_TRUE(nk::test::waitFor([&] { return journal.matching(tile).size() >= 3; }, 15000))
        << lines(journal);
    ASSERT_FALSE(view->yuv.empty());
    // The reference points into the recorder's vector, where a later push may move the elements,
    // so it is used up before the next wait.
    const std::shared_ptr<VLVideoFrame>& frame = view->yuv.back();
    EXPECT_GT(frame->width(), 0);
    EXPECT_GT(frame->height(), 0);

    BotProcess presenter(botArgs(QStringLiteral("presenter"), {QStringLiteral("--share-desktop")}, nk::test::RelayProcess::Standing::Presenter));
    const qint64 sharer = presenter.joinedUserId();
    ASSERT_NE(sharer, 0);
    const QString share = QStringLiteral("view.didRenderDesktopShareImage(%1)").arg(sharer);
    // The Image suffix is the recorder's mark for the QImage overload; a share delivered as a YUV
    // or RGB frame would not satisfy this wait.
    ASSERT_TRUE(nk::test::waitFor([&] { return journal.matching(share).size() >= 2; }, 15000)) << lines(journal);
    EXPECT_EQ(center->activeDesktopShareUserID(), sharer);
    // Activation is announced once per share, however many images follow.
    EXPECT_EQ(journal.matching(QStringLiteral("view.didActivateDesktopShare(%1)").arg(sharer)).size(), 1);
    ASSERT_FALSE(view->images.empty());
    EXPECT_FALSE(view->images.back().isNull());
}
