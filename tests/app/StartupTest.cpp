#include "TestSupport.h"
#include "app/Startup.h"
#include "bridge/DiagnosisFiles.h"
#include "bridge/DocumentManagerCalls.h"
#include "bridge/DocumentRecordCalls.h"
#include "bridge/VideoRenderCalls.h"
#include "document/DocumentCenterCalls.h"
#include "platform/CallSlot.h"
#include "records/LodEngineRequests.h"

#include <gtest/gtest.h>

// Start-up names every upward interface still on its stand-in, one line each,
// and no interface that got its implementation. The geometry guards are not
// announced: nothing calls them yet at start-up.
TEST(Startup, NamesEachInterfaceOnItsStandInAndAnnouncesNoGuards) {
    nk::test::LogCapture log;
    nk::app::start();

    EXPECT_TRUE(DiagnosisFiles::isInstalled());
    EXPECT_TRUE(VideoRenderCalls::isInstalled());
    EXPECT_TRUE(LodEngineRequests::isInstalled());
    EXPECT_TRUE(DocumentManagerCalls::isInstalled());
    EXPECT_TRUE(DocumentRecordCalls::isInstalled());
    EXPECT_TRUE(DocumentCenterCalls::isInstalled());
    const std::vector<std::string> standIns = nk::callslot::namesOnStandIn();
    EXPECT_FALSE(standIns.empty());
    for (const std::string& name : standIns)
        EXPECT_EQ(log.count(QStringLiteral("Upward calls: %1 answers through its stand-in").arg(name.c_str())), 1)
            << name;
    EXPECT_EQ(log.count("answers through its stand-in"), int(standIns.size()));
    for (const char* installed : {"DiagnosisFiles", "VideoRenderCalls", "DesktopShareRenderCalls", "LodEngineRequests",
                                  "DocumentManagerCalls", "DocumentRecordCalls", "DocumentCenterCalls"})
        EXPECT_EQ(log.count(QStringLiteral("Upward calls: %1 ").arg(installed)), 0) << installed;

    EXPECT_EQ(log.count("test NSView version"), 0);
    EXPECT_EQ(log.count("test CALayer version"), 0);
}
