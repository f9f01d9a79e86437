// What the state center and the event dispatch reach of the toolbar through
// the content view's calls: the items, their popover messages and the
// blinking frame they lend, in the main meeting window on the recording
// engine.

#include "../window/MeetingWindowTest.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNPopoverWindow.h"

#include <QTest>

namespace {

constexpr qint64 kMe = 7;

class ViewCallsTest : public MeetingWindowTest {
protected:
    void SetUp() override {
        MeetingWindowTest::SetUp();
        // The items' messages need their window on screen; its first move
        // (which closes messages) comes before the test's.
        controller->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        drainEvents();
    }
    QNLeftToolBarView* toolbar() { return view->leftToolBarView(); }
};

}  // namespace

TEST_F(ViewCallsTest, TheContentViewHandsOutTheToolbarsItems) {
    MeetingContentViewCalls* content = dispatch->meetingView();
    ASSERT_EQ(content, static_cast<MeetingContentViewCalls*>(view));
    LeftToolbarCalls* calls = content->leftToolbar();
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls->toolAudio(), static_cast<ToolbarItemCalls*>(toolbar()->audioItem()));
    EXPECT_EQ(calls->toolVideo(), static_cast<ToolbarItemCalls*>(toolbar()->videoItem()));
    EXPECT_EQ(calls->toolChatInfo(), static_cast<ToolbarItemCalls*>(toolbar()->chatItem()));
    EXPECT_EQ(calls->toolHandUp(), static_cast<ToolbarItemCalls*>(toolbar()->handItem()));
    EXPECT_NE(content->recorderView(), nullptr);
}

TEST_F(ViewCallsTest, TheCentersHandDownMessageTakesOverTheItemsMessageAndItsFrame) {
    joinAs(kMe);
    QNLeftToolBarItemView* hand = toolbar()->handItem();
    center->broadcastManagerHandUpUser(kMe, QString());
    EXPECT_EQ(hand->popoverText(), QStringLiteral("您的举手状态已被打开，请等待主持人进行处理"));
    QNDismissPopoverController* first = hand->messageController();
    ASSERT_NE(first, nullptr);

    center->broadcastManagerHandDownUser(kMe);
    EXPECT_EQ(hand->popoverText(), QStringLiteral("您的举手状态已被关闭"));
    EXPECT_NE(hand->messageController(), first);
    QNDismissPopoverController* second = hand->messageController();
    ASSERT_NE(second, nullptr);
    // At the main button, also while the application is inactive; the new
    // message holds the item's frame, which blinks in its
    // colour.
    EXPECT_EQ(second->popoverController()->positioningView(), static_cast<QWidget*>(hand->leftBaseButton()));
    EXPECT_FALSE(second->popoverController()->closesWhenApplicationBecomesInactive);
    MyFlashLightView* light = hand->flashlightView();
    EXPECT_TRUE(light->isBlinking());
    EXPECT_EQ(light->strokeLight(), QColor(121, 147, 231, 239));
    EXPECT_EQ(second->flashlightView, light);
    hand->closePopoverIfNeeded();
    EXPECT_EQ(hand->messageController(), nullptr);
}

TEST_F(ViewCallsTest, TheDispatchsCameraNoticeShowsAtTheVideoItem) {
    connectEngine();
    joinAs(kMe);
    // The registry places the window when it is first asked for it, and the
    // move closes the items' messages: that has passed before the notice.
    ASSERT_EQ(dispatch->meetingView(), static_cast<MeetingContentViewCalls*>(view));
    drainEvents();
    dispatch->didActivateCamera(manager);
    drainEvents();
    EXPECT_EQ(toolbar()->videoItem()->popoverText(), QStringLiteral("您的视频已被广播，请确保摄像头处于正常状态"));
}
