// The sharing strip while I share my desktop in a real meeting, read from
// the X server's screen under openbox on an X server of the test's own: the
// strip's thumbnail above "停止共享" shows the shared screen live (a large
// window of mine shows there in its colour, and in its new colour once it
// changes), shared by a person's presses on the toolbar's share item and the
// chooser's "共享桌面", and a person's press on "停止共享" ends the share: the bot sees
// it end, the strip's window leaves the screen and the meeting window is the
// top one of mine. Waits are hang guards.

#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "bridge/DesktopCaptureCalls.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "records/MeetingCenterQueries.h"
#include "dispatch/QNMeetingDelegate.h"
#include "media/QNDesktopEngine.h"
#include "meeting/dialogs/QNMeetingASStreamView.h"
#include "meeting/dialogs/QNShareDataWindowController.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseView.h"

#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

namespace {

// Pixels of `image` within `tolerance` of `colour` in each channel.
int pixelsNear(const QImage& image, const QColor& colour, int tolerance) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - colour.red()) <= tolerance && std::abs(qGreen(p) - colour.green()) <= tolerance &&
                std::abs(qBlue(p) - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// `widget`'s rectangle on the root window, by its top-level window's place
// there as the X server holds it.
QRect onRoot(QWidget* widget) {
    const QRect inside = xs::rootRect(xs::Window(widget->window()->winId()));
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()).translated(inside.topLeft());
}

bool mine(xs::Window window) {
    const std::vector<xs::Window> windows = xs::windowsOfProcess(QCoreApplication::applicationPid());
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

TEST(SharingStripOnScreen, TheThumbnailShowsMyDesktopLiveAndAPressOnStopEndsTheShare) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheSharingStripShowsTheDesktopAndStops";
    ASSERT_TRUE(person::available());
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    nk::test::BotProcess& viewer = meeting.addBot(QStringLiteral("观众"));
    ASSERT_NE(viewer.joinedUserId(), 0);
    ASSERT_TRUE(center->broadcastManager()->RoomGrantPresentor(me));
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000));
    // What start-up installs for my own share (the fixture does not run it).
    if (!MeetingCenterQueries::isInstalled()) MeetingCenterQueries::install(center);
    DesktopCaptureCalls::install(QNDesktopEngine::sharedInstance());

    // The toolbar's share item opens the chooser; "共享桌面" there shares the
    // desktop: a person's presses on both.
    QNMeetingDelegate* registry = QNMeetingDelegate::sharedInstance();
    person::pressOnceShown([]() -> QWidget* {
        auto* chooser = person::builtController<QNShareDataWindowController>("MyShareDataWindowControllerKey");
        QNMeetingShareDataView* pane = chooser ? chooser->contentPane() : nullptr;
        return pane ? pane->itemViewAtIndex(1) : nullptr;
    });
    person::press(meeting.meetingView()->leftToolBarView()->shareItem()->leftBaseButton());
    ASSERT_TRUE(nk::test::waitFor([&] { return registry->asstreamView() != nullptr; }, 15000));
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("OnAsBegin"), {{"id", me}}, 15000));
    auto* strip = dynamic_cast<QNMeetingASStreamView*>(registry->asstreamView());
    ASSERT_NE(strip, nullptr);
    const xs::Window stripWindow = xs::Window(strip->window()->winId());
    ASSERT_TRUE(nk::test::waitFor([&] { return mine(stripWindow); }, 15000)) << "the strip's window is not on the screen";

    // A large plain window of mine on the desktop, shown once the share began
    // (before, it would lie over the toolbar): what the thumbnail shows of it.
    QWidget board;
    board.setWindowTitle(QStringLiteral("board"));
    board.setAutoFillBackground(true);
    const auto paint = [&board](const QColor& colour) {
        QPalette palette = board.palette();
        palette.setColor(QPalette::Window, colour);
        board.setPalette(palette);
        board.update();
    };
    paint(QColor(230, 40, 40));
    board.setGeometry(0, 0, 900, 1000);
    board.show();
    ASSERT_TRUE(nk::test::waitFor([&] { return mine(xs::Window(board.winId())); }, 15000));

    // The thumbnail, as the X server shows it, lies above the button.
    const QRect thumbnail = onRoot(strip->imageView());
    const QRect stop = onRoot(strip->hoverStopButton());
    EXPECT_LE(thumbnail.bottom(), stop.top()) << "the thumbnail is not above 停止共享";
    // The board lies away from the strip, so its colour in the thumbnail
    // comes from the picture of the screen alone: in the thumbnail's left
    // part, as on the screen, and not in its right part.
    ASSERT_FALSE(xs::rootRect(stripWindow).intersects(xs::rootRect(xs::Window(board.winId()))));
    const auto shows = [&](const QColor& colour) {
        const QImage image = xs::readScreen(thumbnail);
        const int w = image.width(), h = image.height();
        const QImage left = image.copy(0, 0, w / 3, h), right = image.copy(w - w / 3, 0, w / 3, h);
        return !xs::singleColour(image) && pixelsNear(left, colour, 40) > left.width() * left.height() / 2 &&
               pixelsNear(right, colour, 40) < right.width() * right.height() / 10;
    };
    // The board's red in the thumbnail; a new colour of the board follows there.
    EXPECT_TRUE(nk::test::waitFor([&] { return shows(QColor(230, 40, 40)); }, 20000))
        << "the thumbnail does not show the desktop";
    paint(QColor(40, 60, 230));
    EXPECT_TRUE(nk::test::waitFor([&] { return shows(QColor(40, 60, 230)); }, 20000))
        << "the thumbnail does not follow the desktop";
    if (::testing::Test::HasFailure()) xs::readScreen(QRect(0, 0, 1920, 1080)).save(QStringLiteral("sharing-strip-screen.png"));

    // A person's press on 停止共享.
    person::click(stop.center());
    EXPECT_TRUE(viewer.waitFor(QStringLiteral("OnAsEnd"), {}, 15000)) << "the bot did not see the share end";
    EXPECT_TRUE(nk::test::waitFor([&] { return !mine(stripWindow); }, 15000)) << "the strip's window stayed on the screen";
    const xs::Window main = xs::Window(meeting.windowController()->window()->winId());
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            const std::vector<xs::Window> windows = xs::windowsOfProcess(QCoreApplication::applicationPid());
            return !windows.empty() && windows.back() == main;
        },
        15000))
        << "the meeting window did not come to the front";
    EXPECT_TRUE(nk::test::waitFor([] { return !QNDesktopEngine::sharedInstance()->isBegin(); }, 15000));
    DesktopCaptureCalls::install(nullptr);
}

TEST(OwnScreen, TheSharingStripShowsTheDesktopAndStops) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("SharingStripOnScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
