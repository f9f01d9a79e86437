// My own tile in a real meeting, on an X server of the test's own under
// openbox: a person's press on the video item (through the X server, XPerson)
// opens the synthetic camera, the tile of my own participant asks the engine
// like any other tile, and the engine answers with my own pictures, so the
// screen shows my colour bars in the tile.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "VideoTestSupport.h"
#include "../window/WindowTestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "center/QNMeetingCenter.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/video/VLShowVideoView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNBaseButton.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

// The client's synthetic camera: seven bars, left to right.
const QColor kMyBars[] = {QColor(255, 255, 255), QColor(255, 255, 0), QColor(0, 255, 255), QColor(0, 255, 0),
                          QColor(255, 0, 255),   QColor(255, 0, 0),   QColor(0, 0, 255)};

// How many of the seven bars show, in their order, along a line a third of
// the way down the picture (the tile fills its frame, so the outer bars may
// be cut; the moving white sweep may cover one).
int barsInOrder(const QImage& image, const QRect& picture) {
    int next = 0, found = 0;
    const int y = picture.top() + picture.height() / 3;
    for (int x = picture.left(); x < picture.right() && next < 7; ++x)
        for (int bar = next; bar < 7; ++bar)
            if (nk::test::video::channelDistance(image.pixelColor(x, y), kMyBars[bar]) <= 48) {
                next = bar + 1;
                ++found;
                break;
            }
    return found;
}

}  // namespace

TEST(OwnTileEndToEnd, MyOwnTileShowsMySyntheticCamerasBars) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.OwnTileEndToEnd";
    ASSERT_TRUE(person::available()) << "the X server's test extension";
    nk::test::MeetingFixture meeting;
    // The camera button is the host's and the presenter's.
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::hostPassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    const qint64 me = center->myUserID();
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            const auto mine = center->getUserSessionByID(me);
            return mine && mine->userInfo() && mine->userInfo()->hasCamera();
        },
        15000));
    // Another participant displays my camera too.
    nk::test::BotProcess& viewer =
        meeting.addBot(QStringLiteral("观众"), {QStringLiteral("--display-video"), QString::number(me)});
    ASSERT_NE(viewer.joinedUserId(), 0);

    QWidget* cameraButton = meeting.meetingView()->leftToolBarView()->videoItem()->leftBaseButton();
    ASSERT_TRUE(nk::test::waitFor([&] { return cameraButton->isVisible(); }));
    person::pressOn(cameraButton);
    QNVideoRegionView* region = meeting.meetingView()->videoView();
    QNVideoItemView* tile = nullptr;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            tile = region->getVideoItemViewByItemID(me);
            return tile && tile->videoView()->openGLView()->framesDrawn() >= 3;
        },
        20000))
        << "tile " << (tile != nullptr) << " drawn " << (tile ? tile->videoView()->openGLView()->framesDrawn() : 0)
        << " videos " << center->activeVideoUserList().keys().join(',').toStdString() << "\n"
        << viewer.lines().join('\n').toStdString();
    drainEvents();
    // What the X server shows of the tile's picture.
    QImage shot;
    const bool bars = nk::test::waitFor(
        [&] {
            const QWidget* video = tile->videoView();
            shot = xs::readScreen(person::placeOf(video, person::Still::WindowOnly));
            return barsInOrder(shot, shot.rect()) >= 5;
        },
        10000);
    shot.save(QDir::current().filePath(QStringLiteral("own_tile.png")));
    EXPECT_TRUE(bars) << "see own_tile.png";
}

TEST(OwnScreen, OwnTileEndToEnd) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("OwnTileEndToEnd.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
