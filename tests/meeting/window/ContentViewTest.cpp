// The main window's content view: its regions in the first 1290.24 x 756
// content, with the video panel shown, in the two region full-screen
// layouts and after a resize; the right pane's collapse; the display tests.

#include "WindowTestSupport.h"
#include "FirstState.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "meeting/video/QNMeetingVideoView2.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/Clock.h"
#include "ui/MyBaseView.h"
#include "ui/QNMeetingBaseLoading.h"
#include "ui/QNStateButton.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds the content view without a window or a meeting controller and checks its geometry, its
// collapse animation and its display decisions as plain values. Frames are relative to the parent
// view and y grows upwards, so a panel at y = 756 in a 756 pt high pane lies just above the
// visible part. The tests change state through the view's own setters and toggles, drain the event
// queue before reading posts, and advance a manual clock to get past the animation.
class ContentViewTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        view = std::make_unique<QNMeetingWindowView2>(QRectF(0, 0, 1290.24, 756));
        view->installAllSubviewsWhenHasParentWindow();
    }
    // Destroys the view while the clock member still exists.
    void TearDown() override {
        view.reset();
    }
    nk::ManualClock clock;
    std::unique_ptr<QNMeetingWindowView2> view;
};

}  // namespace

TEST_F(ContentViewTest, RegionsOfTheFirstContentWithAndWithoutTheVideoPanel) {
    const int children = view->children().size();
    view->installAllSubviews();  // a second call builds nothing
    EXPECT_EQ(view->children().size(), children);

    struct Row {
        const char* what;
        QRectF actual;
        QRectF expected;
    };
    // The widths add up to the content: 120 for the column, 774.24 for the middle and 396 for the
    // pane make 1290.24. The pane's contents are 395 wide, 1 less than the pane. The hidden video
    // panel keeps its 338 pt height and is parked above the pane instead of being shrunk.
    const Row hidden[] = {
        {"left column", view->leftContainer()->frame(), {0, 0, 120, 756}},
        {"middle region", view->multiContainerView()->frame(), {120, 0, 774.24, 756}},
        {"right pane", view->rightContainer()->frame(), {894.24, 0, 396, 756}},
        {"participants", view->contactView()->frame(), {0, 0, 395, 756}},
        {"video panel (above the pane)", view->videoContainer()->frame(), {0, 756, 395, 338}},
        {"collapse strip", view->rightHideButton()->frame(), {0, 0, 8, 756}},
        {"multi-view area", view->multiMediaView()->frame(), {0, 0, 774.24, 756}},
        {"top shadow", view->topShadowView()->frame(), {1, 756 - 48.5, 772.24, 5.5}},
        {"leaving overlay", view->leaveingView()->frame(), {0, 0, 1290.24, 756}},
    };
    for (const Row& row : hidden) EXPECT_TRUE(sameRect(row.actual, row.expected)) << row.what;
    EXPECT_TRUE(view->isHideVideoContainer());
    EXPECT_TRUE(view->leaveingView()->isHidden());

    view->showRightContainerVideoView();
    // The panel slides down by its own height, 756 - 338 = 418, and the participants list gives up
    // exactly that space, so the two meet at y = 418 without overlapping.
    EXPECT_TRUE(sameRect(view->videoContainer()->frame(), {0, 418, 395, 338}));
    EXPECT_TRUE(sameRect(view->contactView()->frame(), {0, 0, 395, 418}));

    // A resize keeps the pane on the right edge and the column at 120 pt;
    // the overlay keeps covering everything.
    view->setFrameSize(QSizeF(1600, 900));
    // Only the middle region absorbs the new width: the pane starts at 1600 - 396 = 1204, which
    // leaves 1204 - 120 = 1084 for the middle.
    EXPECT_TRUE(sameRect(view->rightContainer()->frame(), {1204, 0, 396, 900}));
    EXPECT_TRUE(sameRect(view->multiContainerView()->frame(), {120, 0, 1084, 900}));
    EXPECT_TRUE(sameRect(view->leftContainer()->frame(), {0, 0, 120, 900}));
    EXPECT_TRUE(sameRect(view->leaveingView()->frame(), {0, 0, 1600, 900}));
}

TEST_F(ContentViewTest, CollapsingMovesThePaneAtOncePostsOnceAndSwapsTheStripAfterTheAnimation) {
    PostRecorder posts({QString::fromLatin1(MeetingNotificationName::containerHidden),
                        QString::fromLatin1(MeetingNotificationName::containerShow)});
    EXPECT_FALSE(view->rightContainer()->isShadow(MyBaseView::Left));
    view->rightContainerShowToggleCollapse(view->rightHideButton());
    // Only the 8 pt strip stays in view: 1290.24 - 8 = 1282.24, and the middle grows to 1282.24 -
    // 120 = 1162.24. The pane keeps its width of 396 and runs out past the right edge. These
    // frames are final before the clock has moved, so layout code can read them during the
    // animation.
    EXPECT_TRUE(sameRect(view->rightContainer()->frame(), {1282.24, 0, 396, 756}));
    EXPECT_TRUE(sameRect(view->multiContainerView()->frame(), {120, 0, 1162.24, 756}));
    // The list makes room for the strip, starting at 8 and narrowing to 395 - 8 = 387.
    EXPECT_TRUE(sameRect(view->contactView()->frame(), {8, 0, 387, 756}));
    EXPECT_FALSE(view->rightShadowView()->isHidden());
    drainEvents();
    // The posts are read only after draining the queue. Exactly one is expected for each toggle,
    // with showState as a string, "0" for collapsed and "1" for shown.
    ASSERT_EQ(posts.posts.size(), 1u);
    EXPECT_EQ(posts.posts[0].name, QString::fromLatin1(MeetingNotificationName::containerHidden));
    EXPECT_EQ(posts.posts[0].object, (QVariantMap{{"showState", "0"}}));

    // The swap has to fall between 290 and 310 ms, a margin around the animation's end rather than
    // an exact tick.
    clock.advance(290);
    EXPECT_FALSE(view->rightShadowView()->isHidden());
    clock.advance(20);
    EXPECT_TRUE(view->rightShadowView()->isHidden());
    EXPECT_TRUE(view->rightContainer()->isShadow(MyBaseView::Left));
    EXPECT_DOUBLE_EQ(view->rightContainer()->shadowSize(MyBaseView::Left), 8.5);

    view->rightContainerShowToggleCollapse(view->rightHideButton());
    drainEvents();
    clock.advance(300);
    ASSERT_EQ(posts.posts.size(), 2u);
    EXPECT_EQ(posts.posts[1].object, (QVariantMap{{"showState", "1"}}));
    EXPECT_TRUE(sameRect(view->rightContainer()->frame(), {894.24, 0, 396, 756}));
    EXPECT_FALSE(view->rightShadowView()->isHidden());
    // The edge band stays from the first collapse on.
    EXPECT_TRUE(view->rightContainer()->isShadow(MyBaseView::Left));
}

TEST_F(ContentViewTest, RegionFullScreenLayouts) {
    view->showRightContainerVideoView();
    view->setIsFullScreenViewMode(true);
    view->setTheFullScreenState(1);
    view->layoutContainerAllSubviews();
    // In state 1 both side regions keep their size and are moved just outside, the column to -120
    // and the pane to 1290.24, while the middle takes the whole width.
    EXPECT_TRUE(sameRect(view->leftContainer()->frame(), {-120, 0, 120, 756}));
    EXPECT_TRUE(sameRect(view->rightContainer()->frame(), {1290.24, 0, 396, 756}));
    EXPECT_TRUE(sameRect(view->multiContainerView()->frame(), {0, 0, 1290.24, 756}));

    // State 2 fills the view with the video panel, collapsed pane or not.
    view->rightContainerShowToggleCollapse(nullptr);
    view->setTheFullScreenState(2);
    view->layoutContainerAllSubviews();
    // The pane starts 8 pt left of the view and is 8 pt wider, 1290.24 + 8 = 1298.24. The video
    // panel sits at x = 8 inside it, so it lands at 0 in the view and the strip stays out of
    // sight.
    EXPECT_TRUE(sameRect(view->rightContainer()->frame(), {-8, 0, 1298.24, 756}));
    // The middle region is parked with its right edge at exactly 0, so nothing of it shows.
    EXPECT_TRUE(sameRect(view->multiContainerView()->frame(), {-1024, 0, 1024, 756}));
    EXPECT_TRUE(sameRect(view->videoContainer()->frame(), {8, 0, 1290.24, 756}));
    // The top edge of the participants list is below the pane's bottom edge, so none of it is
    // visible under the video.
    EXPECT_LT(view->contactView()->frame().y() + view->contactView()->frame().height(), 0);

    // Window full screen alone keeps the normal layout.
    view->setIsFullScreenViewMode(false);
    view->setTheFullScreenState(0);
    view->setIsFullScreenMode(true);
    // The pane is still collapsed from the state 2 step; this toggle opens it again, hence the
    // normal 894.24 below.
    view->rightContainerShowToggleCollapse(nullptr);
    view->layoutContainerAllSubviews();
    EXPECT_TRUE(sameRect(view->rightContainer()->frame(), {894.24, 0, 396, 756}));
}

TEST_F(ContentViewTest, DisplayTestsFollowTheMeetingThePaneAndTheFullScreenState) {
    struct Row {
        qint64 me;
        bool collapsed;
        bool videoShown;
        bool viewFullScreen;
        qint64 state;
        bool video, share, media;
    };
    // Share and media give the same answer in every row, while video also needs an open pane and a
    // shown panel. Full-screen state counts only together with view full screen: state 2 hides
    // share and media in the sixth row but not in the last.
    const Row rows[] = {
        {0, false, true, false, 0, false, false, false},  // not in a meeting
        {7, false, true, false, 0, true, true, true},
        {7, true, true, false, 0, false, true, true},     // collapsed pane
        {7, false, false, false, 0, false, true, true},   // video panel hidden
        {7, false, true, true, 1, false, true, true},     // the middle region covers the window
        {7, false, true, true, 2, true, false, false},    // the video panel covers it
        {7, false, true, false, 2, true, true, true},     // a state without view full screen
    };
    for (const Row& r : rows) {
        QNMeetingCenter::sharedInstance()->setMyUserID(r.me);
        // The call flips the pane instead of setting it, and the view is carried over from row to
        // row, so it is made only when the current state differs from the row's.
        if (view->isHideRightContainer() != r.collapsed) view->rightContainerShowToggleCollapse(nullptr);
        if (r.videoShown) view->showRightContainerVideoView();
        else view->hideRightContainerVideoView();
        view->setIsFullScreenViewMode(r.viewFullScreen);
        view->setTheFullScreenState(r.state);
        EXPECT_EQ(view->isCanDisplayVideoState(), r.video) << r.me << r.collapsed << r.videoShown << r.state;
        EXPECT_EQ(view->isCanDisplayASStreamState(), r.share) << r.me << r.collapsed << r.videoShown << r.state;
        EXPECT_EQ(view->isCanDisplayLiveodItemState(), r.media) << r.me << r.collapsed << r.videoShown << r.state;
    }
}
