// Desktop sharing on the X server the tests run on (Xvfb): the window list
// with a probe window of another process and this test's own window, window
// and screen captures through the engine's pull, and the closing of the
// shared window. The tests share the one X server, so they hold its lock.

#include "CenterTest.h"
#include "ProbeWindow.h"
#include "TestSupport.h"
#include "bridge/IAsEventOSX.h"
#include "media/QNDesktopEngine.h"
#include "media/QNScreenWindowInfos.h"
#include "media/X11CaptureSource.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"

#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Probe = ProbeWindow;

// Checks the X11 side of desktop sharing against a live server, using a window whose place, size,
// title and colour are known in advance. The fixture builds an engine over an X11 capture source
// and installs it for the capture calls; a test then starts a capture, calls OnAsBegin and polls
// for frames through a sink made anew for each pull. Window ids tie the parts together: the probe
// prints its id, the list is searched for it and the closing notice names it. The last test needs
// no server and only checks how levels are classed.
std::shared_ptr<QNScreenWindowInfos> find(const std::vector<std::shared_ptr<QNScreenWindowInfos>>& list, qint64 number) {
    for (const auto& r : list)
        if (r->windowNumber == number) return r;
    return nullptr;
}

class X11DesktopTest : public CenterTest {
protected:
    void SetUp() override {
        CenterTest::SetUp();
        // The skip leaves SetUp at once, but TearDown still runs; desktop is then null, and
        // resetting it does nothing.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
        center->setMyUserID(42);
        engine();
        desktop = std::make_unique<QNDesktopEngine>(std::make_unique<X11CaptureSource>());
        // The engine is handed over as a raw pointer and stays owned by the fixture, so TearDown
        // resets the global state before it destroys the engine.
        DesktopCaptureCalls::install(desktop.get());
    }
    void TearDown() override {
        nk::resetAllForTests();
        desktop.reset();
        CenterTest::TearDown();
    }
    // Asks once, without waiting. The size is written even when the answer is false, so callers
    // must look at the result first; the bytes are copied only if a place for them is given.
    bool pull(QSize* size, std::string* data = nullptr) {
        IAsEventOSX sink(manager);
        std::string bytes;
        int32_t w = 0, h = 0;
        const bool answered = sink.OnAsCaptureData(bytes, w, h);
        *size = QSize(w, h);
        if (data) *data = bytes;
        return answered;
    }
    // Pulls until one answers with a frame.
    bool pullFrame(QSize* size, std::string* data) {
        return nk::test::waitFor([&] { return pull(size, data); }, 5000);
    }
    std::unique_ptr<QNDesktopEngine> desktop;
};

TEST_F(X11DesktopTest, TheWindowListHoldsTheProbeAndMyOwnWindowOnlyWhenAsked) {
    Probe probe;
    ASSERT_NE(probe.window(), 0u);
    QWidget mine;
    mine.setWindowTitle(QStringLiteral("mine"));
    mine.setGeometry(400, 300, 100, 80);
    mine.show();
    // show() only requests the mapping, so the test waits until the server reports the window
    // viewable; listing it sooner could miss it.
    ASSERT_TRUE(nk::test::waitFor([&] { return X11CaptureSource().isWindowViewable(uint32_t(mine.winId())); }));

    const auto listed = QNScreenWindowInfos::arrayWindowInfosWithFlags(QNScreenWindowInfos::kSkipSystemLevels);
    ASSERT_TRUE(listed);
    const auto record = find(*listed, probe.window());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->windowName, QStringLiteral("qn-probe"));
    EXPECT_EQ(record->windowOwnerPID, probe.pid());
    // The owner name is the second string of the probe's WM_CLASS, not the first, which is
    // "qn-probe".
    EXPECT_EQ(record->windowOwnerName, QStringLiteral("QnProbe"));
    EXPECT_EQ(record->windowLayer, 0);
    EXPECT_EQ(record->boundsFromWindowBounds(), QRectF(50, 60, 200, 120));
    EXPECT_FALSE(record->isFullyTransparent());
    EXPECT_TRUE(find(*listed, qint64(mine.winId())));
    const auto withoutMine = QNScreenWindowInfos::arrayWindowInfosWithFlags(QNScreenWindowInfos::kSkipSystemLevels |
                                                                            QNScreenWindowInfos::kSkipMyWindows);
    ASSERT_TRUE(withoutMine);
    EXPECT_FALSE(find(*withoutMine, qint64(mine.winId())));
    EXPECT_TRUE(find(*withoutMine, probe.window()));
    EXPECT_EQ(QNScreenWindowInfos::windowPidWithWindowNumber(probe.window()), probe.pid());
    EXPECT_EQ(QNScreenWindowInfos::screenRectWithWindowNumber(0x7fffff0), QRectF());
}

TEST_F(X11DesktopTest, ThePulledWindowIsTheProbesRedUntilItClosesThenTheLastFrameStays) {
    Probe probe;
    ASSERT_NE(probe.window(), 0u);
    QObject context;
    QStringList closed;
    nk::NotificationCenter::defaultCenter().addObserver(
        QNDesktopEngine::kWindowClosedNotification, &context,
        [&](const nk::Notification& n) { closed << n.object.value_or(QVariantMap()).value("windowID").toString(); });
    ASSERT_TRUE(desktop->startCaptureASStreamWithWindow(probe.window()));
    desktop->OnAsBegin(42);
    QSize size;
    std::string data;
    ASSERT_TRUE(pullFrame(&size, &data));
    // Each side comes down to a multiple of 16: 200 to 192 (12 x 16) and 120 to 112 (7 x 16).
    EXPECT_EQ(size, QSize(192, 112));
    ASSERT_GE(data.size(), 3u);
    // The first pixel has red in its third byte: full red stays 0xff, while the two channels the
    // probe leaves at 0 arrive as 1.
    EXPECT_EQ(QByteArray(data.data(), 3), QByteArray("\x01\x01\xff", 3));
    probe.stop();
    ASSERT_TRUE(nk::test::waitFor([&] {
        // Pulling goes on during the wait, which ends only after at least two closing notices.
        pull(&size);
        return closed.size() >= 2;
    }));
    EXPECT_EQ(closed.first(), QString::number(probe.window()));
    EXPECT_TRUE(pull(&size));
    EXPECT_EQ(size, QSize(192, 112));
}

TEST_F(X11DesktopTest, TheScreenIsPulledRoundedToSixteen) {
    ASSERT_TRUE(desktop->startCaptureASStreamDesktop());
    desktop->OnAsBegin(42);
    QSize size;
    std::string data;
    ASSERT_TRUE(pullFrame(&size, &data));
    const QRect screen = X11CaptureSource().primaryScreenRect();
    // The server decides the screen size, so the expected value is computed here instead of
    // written down.
    EXPECT_EQ(size, QSize(nk::media::roundTo16(screen.width()), nk::media::roundTo16(screen.height())));
}

}  // namespace

// The levels of the system's own windows: below the desktop's (negative), the
// dock, the main menu and the status items; every other level is an
// application's.
TEST(ScreenWindowInfos, SystemLevelsAreTheNegativeOnesTheDockTheMenuAndTheStatusItems) {
    // The levels next to the system ones (19 and 21, 23 and 26) are listed too, so a range drawn
    // too wide fails.
    const struct {
        qint64 level;
        bool system;
    } cases[] = {{-2, true}, {-1, true}, {0, false}, {1, false}, {3, false}, {19, false}, {20, true},
                 {21, false}, {23, false}, {24, true}, {25, true}, {26, false}, {101, false}};
    for (const auto& c : cases) EXPECT_EQ(QNScreenWindowInfos::isSystemLevel(c.level), c.system) << c.level;
}
