#include "ClientStartUp.h"
#include "FirstState.h"
#include "TestSupport.h"
#include "app/QNScreenSaverHelper.h"
#include "app/Startup.h"
#include "bridge/CameraCaptureCalls.h"
#include "bridge/CameraRenderCalls.h"
#include "bridge/DesktopCaptureCalls.h"
#include "bridge/DesktopShareRenderCalls.h"
#include "bridge/QNMeetingManager.h"
#include "center/CameraEngineCalls.h"
#include "center/DesktopEngineCalls.h"
#include "center/KeepAwakeCalls.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "document/VLDocManager.h"
#include "media/MediaCaptureCalls.h"
#include "media/QNDesktopEngine.h"
#include "media/VLASStreamRender.h"
#include "media/VLCameraEngine.h"
#include "media/VLCameraRender.h"
#include "media/VLVideoRender.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "bridge/DiagnosisFiles.h"
#include "bridge/DocumentManagerCalls.h"
#include "bridge/DocumentRecordCalls.h"
#include "bridge/VideoRenderCalls.h"
#include "document/DocumentCenterCalls.h"
#include "platform/CallSlot.h"
#include "records/LodEngineRequests.h"
#include "records/MeetingCenterQueries.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Adds nothing to the base fixture; it gives the test a suite name of its own while keeping the
// base's preparation.
class StartupRun : public nk::test::FirstStateTest {};

}  // namespace

// Start-up names every upward interface still on its stand-in once it has
// run, the lower layers' start and the application delegate's launch, one
// line each, and no interface that got its implementation, the delegate's
// own among them. The geometry guards are not announced: nothing calls them
// yet at start-up.
TEST_F(StartupRun, NamesEachInterfaceStillOnItsStandInOnceStartUpHasRunAndAnnouncesNoGuards) {
    // Created before the first stage, so that its log capture also sees the lines written by the
    // lower layers' start.
    ClientStartUp client;
    nk::test::LogCapture& log = client.log;
    // The lower layers' start leaves the interfaces the delegate's launch
    // installs on their stand-in, and names none yet.
    nk::app::start();
    const std::vector<std::string> afterStart = nk::callslot::namesOnStandIn();
    for (const char* delegates : {"HandUpNoticeCalls", "MeetingAppCalls"})
        EXPECT_NE(std::find(afterStart.begin(), afterStart.end(), delegates), afterStart.end()) << delegates;
    EXPECT_EQ(log.count("answers through its stand-in"), 0);
    ASSERT_TRUE(client.start());

    EXPECT_TRUE(DiagnosisFiles::isInstalled());
    EXPECT_TRUE(VideoRenderCalls::isInstalled());
    EXPECT_TRUE(LodEngineRequests::isInstalled());
    EXPECT_TRUE(DocumentManagerCalls::isInstalled());
    EXPECT_TRUE(DocumentRecordCalls::isInstalled());
    EXPECT_TRUE(DocumentCenterCalls::isInstalled());
    // The expected lines are taken from the slots themselves, so this check needs no edit when an
    // interface gains its implementation.
    const std::vector<std::string> standIns = nk::callslot::namesOnStandIn();
    for (const std::string& name : standIns)
        EXPECT_EQ(log.count(QStringLiteral("Upward calls: %1 answers through its stand-in").arg(name.c_str())), 1)
            << name;
    EXPECT_EQ(log.count("answers through its stand-in"), int(standIns.size()));
    // The space after the name in the pattern keeps a name from matching a longer one that starts
    // with the same letters. The pattern stops there, so any line about these interfaces counts,
    // whatever it says.
    for (const char* installed : {"DiagnosisFiles", "VideoRenderCalls", "DesktopShareRenderCalls", "LodEngineRequests",
                                  "DocumentManagerCalls", "DocumentRecordCalls", "DocumentCenterCalls",
                                  "ApplicationQuitCalls", "HandUpNoticeCalls", "MeetingAppCalls"})
        EXPECT_EQ(log.count(QStringLiteral("Upward calls: %1 ").arg(installed)), 0) << installed;

    EXPECT_EQ(log.count("test NSView version"), 0);
    EXPECT_EQ(log.count("test CALayer version"), 0);
}

// Each slot holds the object meant for it; in particular the center's camera
// calls are the capture engines' one object, which also answers my own
// camera start's consent.
TEST(Startup, EachSlotHoldsItsImplementation) {
    // The capture must exist before the start, or a line about a refusal written during it would
    // be missed.
    nk::test::LogCapture log;
    nk::app::start();
    EXPECT_EQ(log.count("was refused"), 0);
    // The cast gives null when the slot holds an object of another type. The null check has to
    // stop the test, because if both slots held something else, both casts would be null and the
    // comparison after it would pass.
    const auto* capture = dynamic_cast<MediaCaptureCalls*>(&CameraEngineCalls::current());
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(dynamic_cast<MediaCaptureCalls*>(&DesktopEngineCalls::current()), capture);
    // Addresses are compared as untyped pointers, so the compiler no longer adjusts them between a
    // class and its bases. An object with several bases can have a different address for each,
    // which is why most rows first cast to the slot's own interface. QNMultiTitleViewManage shows
    // the need: one object fills two slots, and each row must compare with the address of its own
    // interface. Rows without a cast hold only while the interface starts where the object does.
    const std::vector<std::pair<const char*, std::pair<const void*, const void*>>> held = {
        {"CameraCaptureCalls", {&CameraCaptureCalls::current(), VLCameraEngine::sharedInstance()}},
        {"CameraRenderCalls", {&CameraRenderCalls::current(), VLCameraRender::sharedInstance()}},
        {"DesktopCaptureCalls", {&DesktopCaptureCalls::current(), QNDesktopEngine::sharedInstance()}},
        {"VideoRenderCalls", {&VideoRenderCalls::current(), VLVideoRender::sharedInstance()}},
        {"DesktopShareRenderCalls", {&DesktopShareRenderCalls::current(), VLASStreamRender::sharedInstance()}},
        {"LodEngineRequests", {&LodEngineRequests::current(), static_cast<LodEngineRequests*>(QNMeetingManager::sharedInstance())}},
        {"MeetingCenterQueries", {&MeetingCenterQueries::current(), static_cast<MeetingCenterQueries*>(QNMeetingCenter::sharedInstance())}},
        {"MeetingDispatchCalls", {&MeetingDispatchCalls::current(), static_cast<MeetingDispatchCalls*>(QNMeetingDelegate::sharedInstance())}},
        {"DocumentManagerCalls", {&DocumentManagerCalls::current(), static_cast<DocumentManagerCalls*>(VLDocManager::shareDocumentManager())}},
        {"KeepAwakeCalls", {&KeepAwakeCalls::current(), static_cast<KeepAwakeCalls*>(QNScreenSaverHelper::sharedInstance())}},
        {"MultiViewCalls", {&MultiViewCalls::current(), static_cast<MultiViewCalls*>(QNMultiTitleViewManage::sharedInstance())}},
        {"MultiTitleCalls", {&MultiTitleCalls::current(), static_cast<MultiTitleCalls*>(QNMultiTitleViewManage::sharedInstance())}},
    };
    // A mismatch does not end the loop, so one run reports every wrong slot by name.
    for (const auto& [name, objects] : held) EXPECT_EQ(objects.first, objects.second) << name;
}
