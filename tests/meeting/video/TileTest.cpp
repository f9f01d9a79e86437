// A video tile, its level meter and its record: the layout of the name bar,
// the picture and the hover buttons, the labels and their role suffixes,
// the hover fades on the fake clock, the posts of presses and double
// clicks, and what a frame or its absence shows.

#include "RegionTestSupport.h"
#include "VideoTestSupport.h"

#include "meeting/MeetingNotificationNames.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoWaveValueView.h"
#include "media/VLVideoFrameRGB.h"
#include "meeting/video/VLShowVideoView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNStateButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

class TileTest : public RegionTest {
protected:
    // The user is set before the layout runs, so the tile is placed as that user's. The caller
    // owns the result and no region lists it; user 0 makes an empty tile.
    std::unique_ptr<QNVideoItemView> tile(const QRectF& frame, qint64 userID) {
        auto t = std::make_unique<QNVideoItemView>(frame);
        t->resetUserID(userID);
        t->layoutAllSubviews();
        return t;
    }
};

TEST_F(TileTest, TheNameBarMeterAndNameAreaFollowTheTilesWidth) {
    joinAs(1);
    auto t = tile(QRectF(0, 0, 320, 240), 0);
    // Places count from the tile's width of 320: the record mark starts at 320 - 16 - 4 = 300, the
    // meter at 320 - 48 = 272, and the name area ends at 4 + 264 = 268, 4 short of the meter.
    EXPECT_TRUE(sameRect(t->labelSuper()->frame(), QRectF(0, 0, 320, 22)));
    EXPECT_TRUE(sameRect(t->recordLabel()->frame(), QRectF(300, 0, 16, 22)));
    EXPECT_TRUE(sameRect(t->waveLabel()->frame(), QRectF(272, 0, 40, 22)));
    // The name area (4, 0, 264, 22) holds the name, then the role suffix.
    EXPECT_EQ(t->videoLabel()->frame().x(), 4);
    EXPECT_EQ(t->videoRoleLabel()->frame().x(), t->videoLabel()->frame().right());
    EXPECT_TRUE(t->labelSuper()->isHidden()) << "no name bar before video";
    EXPECT_TRUE(t->recordLabel()->isHidden());
    // A long name gives way to the suffix, which keeps its width.
    participant(5, VLUserInfo::kRoleOrganizer, QString(60, QChar(u'名')));
    // No layout call follows here, so changing the user must itself measure the two labels again.
    // The name gets what the suffix leaves of 264, and the suffix ends at 4 + 264 = 268.
    t->resetUserID(5);
    const QRectF role = t->videoRoleLabel()->frame();
    EXPECT_EQ(t->videoRoleLabel()->text(), QStringLiteral("(主持人)"));
    EXPECT_NEAR(t->videoLabel()->frame().width() + role.width(), 264, 1e-6);
    EXPECT_NEAR(role.right(), 268, 1e-6);
}

TEST_F(TileTest, ThePictureKeepsItsProportionsCentredInTheTile) {
    joinAs(1);
    auto t = tile(QRectF(0, 0, 320, 180), 0);
    EXPECT_TRUE(sameRect(t->videoView()->frame(), QRectF(0, 0, 320, 180)));
    // The smaller of 320/640 = 0.5 and 180/480 = 0.375 decides: 640 x 480 becomes 240 x 180, with
    // (320 - 240) / 2 = 40 left free on each side.
    t->setVideoSize(QSizeF(640, 480));
    EXPECT_TRUE(sameRect(t->videoView()->frame(), QRectF(40, 0, 240, 180)));
    // The hosted GL view has twice the pixels and covers the picture on screen.
    EXPECT_TRUE(sameRect(t->videoView()->openGLView()->frame(), QRectF(0, 0, 480, 360)));
    EXPECT_EQ(t->videoView()->openGLView()->geometry().size(), QSize(240, 180));
    // An empty size stands for no picture, and the view covers the whole tile again instead of
    // dividing by zero.
    t->setVideoSize(QSizeF(0, 0));
    EXPECT_TRUE(sameRect(t->videoView()->frame(), QRectF(0, 0, 320, 180)));
}

TEST_F(TileTest, AHostSeesCloseAndFullScreenAnAttendeeOnlyFullScreenInTheCorner) {
    // With both buttons, full screen ends at 224 + 40 = 264, 6 before close at 270. Without close
    // it moves to 270 itself, so for an attendee both frames coincide and only the hidden flag
    // keeps close out of the way.
    const struct {
        qint64 myRole;
        bool close;
        QRectF fullScreen;
    } cases[] = {{VLUserInfo::kRoleOrganizer, true, {224, 200, 40, 30}}, {0, false, {270, 200, 40, 30}}};
    for (const auto& c : cases) {
        joinAs(1, c.myRole);
        participant(5);
        auto t = tile(QRectF(0, 0, 320, 240), 5);
        EXPECT_TRUE(sameRect(t->closeVideoButton()->frame(), QRectF(270, 200, 40, 30)));
        EXPECT_TRUE(sameRect(t->fullScreenButton()->frame(), c.fullScreen)) << c.myRole;
        EXPECT_TRUE(t->fullScreenButton()->isHidden()) << "the layout never shows a button";
        // Entering shows what may show after 0.1 s; leaving hides after 0.3 s.
        t->mouseEntered(nullptr);
        clock.advance(100);
        drainEvents();
        EXPECT_FALSE(t->fullScreenButton()->isHidden());
        EXPECT_EQ(t->closeVideoButton()->isHidden(), !c.close) << c.myRole;
        t->mouseExited(nullptr);
        // One millisecond short of the 300 the button must still show; the next step of 1 reaches
        // the limit. Draining after each step lets what has come due run.
        clock.advance(299);
        drainEvents();
        EXPECT_FALSE(t->fullScreenButton()->isHidden());
        clock.advance(1);
        drainEvents();
        EXPECT_TRUE(t->fullScreenButton()->isHidden());
        EXPECT_TRUE(t->closeVideoButton()->isHidden());
    }
    // An empty tile shows nothing on hover.
    auto empty = tile(QRectF(0, 0, 320, 240), 0);
    // 500 ms is well past the 100 after which a tile with a user shows its button.
    empty->mouseEntered(nullptr);
    clock.advance(500);
    drainEvents();
    EXPECT_TRUE(empty->fullScreenButton()->isHidden());
}

TEST_F(TileTest, EnteringATileFadesOutTheButtonsOfOneThatMissedItsExit) {
    joinAs(1);
    participant(5);
    participant(6);
    auto x = tile(QRectF(0, 0, 320, 240), 5);
    auto y = tile(QRectF(0, 0, 320, 240), 6);
    // The pointer counts as being over y alone, while x never gets its exit event. Entering y must
    // therefore start x's fade; 300 ms later x is hidden and y, due after 100, is shown.
    QNVideoItemView::setPointerTestForTests([&](const QNVideoItemView* t) { return t == y.get(); });
    x->mouseEntered(nullptr);
    clock.advance(100);
    drainEvents();
    ASSERT_FALSE(x->fullScreenButton()->isHidden());
    y->mouseEntered(nullptr);
    clock.advance(300);
    drainEvents();
    EXPECT_TRUE(x->fullScreenButton()->isHidden());
    EXPECT_FALSE(y->fullScreenButton()->isHidden());
    EXPECT_EQ(QNVideoItemView::mouserEnterCell(), y.get());
}

TEST_F(TileTest, TheMeterLightsOneBarPerTwentyAndResetsWithTheTile) {
    QNVideoWaveValueView meter(QRectF(0, 0, 40, 22));
    const struct {
        // The level is divided by 20 and rounded up, then held between 0 and 5: 20 lights one bar,
        // 21 already two, 150 no more than five, and a negative level none.
        qint64 level, lit;
    } cases[] = {{0, 0}, {20, 1}, {21, 2}, {80, 4}, {81, 5}, {100, 5}, {150, 5}, {-3, 0}};
    for (const auto& c : cases) {
        meter.resetUserWaveValue(c.level);
        EXPECT_EQ(meter.currentStepOffsetValue(), c.lit) << c.level;
    }
    // The row of bars, 36 wide, centred with 2 to spare on each side.
    EXPECT_TRUE(sameRect(meter.stepRect(0), QRectF(2, 6, 4, 10)));
    EXPECT_TRUE(sameRect(meter.stepRect(4), QRectF(34, 6, 4, 10)));
    meter.resetUserWaveValue(81);
    QImage picture = meter.grab().toImage();
    // The point (3, 11) lies inside the first bar, which spans 2 to 6 across and 6 to 16 down, so
    // its colour tells lit from unlit.
    EXPECT_EQ(picture.pixelColor(3, 11), QColor(92, 196, 0));
    meter.resetUserWaveValue(0);
    picture = meter.grab().toImage();
    EXPECT_EQ(picture.pixelColor(3, 11), QColor(157, 157, 157));

    // The tile's level: only in the meeting with the server there.
    joinAs(1);
    auto t = tile(QRectF(0, 0, 320, 240), 1);
    t->resetWaveValue(60);
    EXPECT_EQ(t->waveLabel()->waveValue(), 60);
    center->setIsMeetingReach(false);
    // The same level of 60 now gives 0: without the server the meter is cleared, not left at its
    // last value.
    t->resetWaveValue(60);
    EXPECT_EQ(t->waveLabel()->waveValue(), 0);
}

TEST_F(TileTest, ADoubleClickPostsTheFullScreenPressWithTheTilesUserWhenItRuns) {
    joinAs(1);
    participant(258258);
    auto t = tile(QRectF(0, 0, 320, 240), 258258);
    PostRecorder posts({n(MeetingNotificationName::videoItemFullScreenButtonDidPress),
                        n(MeetingNotificationName::videoItemCloseVideoButtonDidPress)});
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A double click is reported as a press of the full screen button, so the post carries that
    // button as itemView although the mouse never touched it.
    t->mouseDown(&press);
    EXPECT_TRUE(posts.posts.empty()) << "posted on a later pass";
    drainEvents();
    ASSERT_EQ(posts.posts.size(), 1u);
    const QVariantMap& object = posts.posts[0].object;
    EXPECT_EQ(object.value("itemID").toString(), QStringLiteral("258"));
    EXPECT_EQ(object.value("userID").toString(), QStringLiteral("258258"));
    EXPECT_EQ(object.value("itemView").value<QObject*>(), t->fullScreenButton());
    EXPECT_EQ(object.value("videoItemView").value<QObject*>(), t.get());
    // The item id names the button, not the user: 258 for full screen, 257 for close.
    t->videoItemViewHoverButtonDidPressed(t->closeVideoButton());
    drainEvents();
    ASSERT_EQ(posts.posts.size(), 2u);
    EXPECT_EQ(posts.posts[1].object.value("itemID").toString(), QStringLiteral("257"));
    // An empty tile's double click posts nothing.
    t->resetUserID(0);
    // The count stays at 2 even after a drain, so nothing was queued for user 0.
    t->mouseDown(&press);
    drainEvents();
    EXPECT_EQ(posts.posts.size(), 2u);
}

TEST_F(TileTest, RequestsNeedAUserMeAndTheServerAndTheSameUserChangesNothing) {
    participant(5);
    auto t = tile(QRectF(0, 0, 320, 240), 5);
    t->displayVideo();  // not in the meeting
    EXPECT_TRUE(engineCalls("VideoDisplayVideo").isEmpty());
    joinAs(1);
    t->displayVideo();
    EXPECT_EQ(engineCalls("VideoDisplayVideo"), QStringList({"VideoDisplayVideo(5)"}));
    const int calls = engineCalls("Video").size();
    // Counting all calls that begin with Video shows that setting the same user neither stops nor
    // restarts the picture.
    t->resetUserID(5);
    EXPECT_EQ(engineCalls("Video").size(), calls);
    // Emptying the tile takes back the request for the user it held, 5, not for the new user 0.
    t->resetUserID(0);
    EXPECT_EQ(engineCalls("VideoUndisplayVideo"), QStringList({"VideoUndisplayVideo(5)"}));
    t->displayVideo();
    EXPECT_EQ(engineCalls("VideoDisplayVideo").size(), 1) << "an empty tile asks nothing";
}

TEST_F(TileTest, RoleSuffixesAndTheirRefreshOnARoleChange) {
    joinAs(1, VLUserInfo::kRoleOrganizer);
    participant(2, 0x10);
    participant(3);
    // My own mark joins the role inside one pair of brackets. A participant without a role and an
    // id nobody has, 9, both give an empty suffix.
    EXPECT_EQ(QNVideoItemView::roleNameByUserID(1), QStringLiteral("(主持人,我)"));
    EXPECT_EQ(QNVideoItemView::roleNameByUserID(2), QStringLiteral("(Web)"));
    EXPECT_EQ(QNVideoItemView::roleNameByUserID(3), QString());
    EXPECT_EQ(QNVideoItemView::roleNameByUserID(9), QString());
    auto a = tile(QRectF(0, 0, 320, 240), 2);
    auto b = tile(QRectF(0, 0, 320, 240), 3);
    // The center learns the new role before the notification goes out, so a tile that looks it up
    // on receipt finds the lecturer. The label is checked without a drain: the refresh happens
    // within the post.
    participant(3, VLUserInfo::kRoleLecturer);
    nk::NotificationCenter::defaultCenter().post(n(CenterNotificationName::setRoleLecturer),
                                                 QVariantMap{{"newRoleLecturer", "3"}, {"oldRoleLecturer", "0"}});
    EXPECT_EQ(b->videoRoleLabel()->text(), QStringLiteral("(主讲人)"));
    EXPECT_EQ(a->videoRoleLabel()->text(), QStringLiteral("(Web)"));
}

TEST_F(TileTest, EscapeLeavesOnlyTheDocumentAreasViewFullScreen) {
    joinAs(1);
    auto t = tile(QRectF(0, 0, 320, 240), 0);
    PostRecorder posts({n(MeetingNotificationName::exitFullScreenButtonDidPress)});
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    window.fullScreenViewMode = true;
    // Full screen mode stays on for both presses and only the state differs, so one post in total
    // means the state decides. The tile is empty, which does not stop the key.
    for (qint64 state : {2, 1}) {
        window.fullScreenState = state;
        t->keyDown(&escape);
    }
    drainEvents();
    EXPECT_EQ(posts.count(n(MeetingNotificationName::exitFullScreenButtonDidPress)), 1);
}

TEST_F(TileTest, TheRecordShowsVideoOrTheWaitingPanel) {
    joinAs(1);
    participant(5);
    makeRegion(QRectF(0, 0, 320, 240));
    // Joining video makes the region create both the record and its tile; the region keeps them
    // until the fixture lets it go.
    region->didUserJoinVideo(5);
    QNVideoItemInfo* info = region->getVideoItemInfoByItemID(5);
    QNVideoItemView* t = info->itemView();
    ASSERT_NE(t, nullptr);
    info->renderVideoFrame(nk::test::video::yuvFrame(640, 480, nk::test::video::colourBars(640, 480)));
    EXPECT_FALSE(t->labelSuper()->isHidden());
    EXPECT_TRUE(t->backgroundView()->isHidden());
    EXPECT_TRUE(t->emptyView().hidden);
    EXPECT_TRUE(t->videoView()->openGLView()->hasFrame());
    EXPECT_EQ(t->videoSize(), QSizeF(640, 480));
    // A level other than 0 is set so that the 0 after the missing frame proves a reset.
    t->waveLabel()->resetUserWaveValue(50);
    // An RGB frame changes neither the bar, the panel nor the picture.
    info->renderVideoFrameRGB(std::make_shared<VLVideoFrameRGB>());
    EXPECT_FALSE(t->labelSuper()->isHidden());
    EXPECT_TRUE(t->videoView()->openGLView()->hasFrame());
    // A null frame means the video has gone: bar, picture, level and size all return to the
    // waiting state.
    info->renderVideoFrame(nullptr);
    EXPECT_TRUE(t->labelSuper()->isHidden());
    EXPECT_FALSE(t->backgroundView()->isHidden());
    EXPECT_FALSE(t->videoView()->openGLView()->hasFrame());
    EXPECT_EQ(t->waveLabel()->waveValue(), 0);
    EXPECT_EQ(t->videoSize(), QSizeF(0, 0));
    // A record without a tile takes frames without effect.
    QNVideoItemInfo loose;
    // The record has no tile to draw on; the check is that the call returns.
    loose.renderVideoFrame(nk::test::video::yuvFrame(64, 32, nk::test::video::colourBars(64, 32)));
}

}  // namespace
