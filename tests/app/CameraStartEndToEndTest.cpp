// My own "open camera" with the start-up's upward calls, through our engine
// library and the meeting service: the camera opens at once, and no request
// for my consent goes out.

#include "Journal.h"
#include "MeetingJoin.h"
#include "RecordingBroadcastDelegate.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "app/Startup.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLExtraInitParam.h"
#include "center/QNMeetingCenter.h"
#include "media/VLCameraEngine.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <gtest/gtest.h>

TEST(CameraStartEndToEnd, MyOwnOpenCameraStartsTheCaptureWithoutAskingForConsent) {
    // The shared camera engine is made by start-up, over a synthetic camera.
    qputenv("NETKORVEL_CAMERA_BACKEND", "synthetic");
    EngineLibrary::install(EngineLibrary::linked());
    nk::app::start();
    VLCameraEngine* camera = VLCameraEngine::sharedInstance();
    QObject context;
    int consentAsked = 0;
    nk::NotificationCenter::defaultCenter().addObserver(VLCameraEngine::kNeedsConsentNotification, &context,
                                                        [&](const nk::Notification&) { ++consentAsked; });

    nk::test::RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    Journal journal;
    RecordingBroadcastDelegate broadcast(&journal);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    VLExtraInitParam param;
    manager->connectExtraInitParam(&param);
    manager->setBroadcastDelegate(&broadcast);
    const qint64 me = joinMeetingWithLaunchCode(manager, &journal, relay.launchCode(QStringLiteral("我")));
    ASSERT_NE(me, 0) << journal.entries().join('\n').toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    center->setMyUserID(me);

    center->openUserCamera(me);
    EXPECT_TRUE(nk::test::waitFor([&] { return camera->mSink() != nullptr || camera->hasPendingCapture(); }, 15000));
    EXPECT_NE(camera->mSink(), nullptr);
    EXPECT_FALSE(camera->hasPendingCapture());
    EXPECT_EQ(consentAsked, 0);

    manager->inactivateCamera();
    nk::test::waitFor([&] { return camera->mSink() == nullptr; }, 15000);
    manager->invalidate();
    manager->setBroadcastDelegate(nullptr);
}
