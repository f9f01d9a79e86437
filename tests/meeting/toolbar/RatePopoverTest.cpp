// The network rate view and its popover at the toolbar's network-state item,
// in the main meeting window on a manual clock: the rate texts, the
// bandwidth reports and reachability, the two layouts, the hover that opens
// one bubble, and what closes it.

#include "../window/MeetingWindowTest.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/toolbar/QNLeftBytesStatePopover.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNPopoverWindow.h"
#include "util/QNNetworkReachability.h"

#include <QApplication>

namespace {

// The tests feed the view through notifications on the process-wide center and read the result
// from the labels, the popover's controller and the application's top-level windows. Time moves
// with clock.advance, and the drainEvents after it lets the work that has become due run before a
// check. Both pointers are borrowed from the window that the base fixture builds, so they hold no
// longer than one test.
class RatePopoverTest : public MeetingWindowTest {
protected:
    // The base must run first, since it provides the view. The reachability object is shared by
    // the whole process and one test below leaves it at false, so it is set to true before each
    // test. With no popover, rates stays null, which is why tests that use it assert a pointer
    // first.
    void SetUp() override {
        MeetingWindowTest::SetUp();
        QNNetworkReachability::sharedInstance()->setIsServerReach(true);
        popover = view->bytesStatePopover();
        rates = popover ? popover->leftBytesState() : nullptr;
    }
    void post(const char* name, const QVariantMap& object = {}) {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
    }
    // The tag travels as decimal text, so 9 is posted as "9". The tests use 9 for the network item
    // and 7 or 8 for an item that must be ignored.
    void hover(const char* name, qint64 tag) { post(name, {{"itemTag", QString::number(tag)}}); }
    // Counts the visible popover windows of the whole application, not just the one the popover
    // knows, so a second bubble left on the screen is noticed. The && yields 0 or 1 for each
    // window; a bubble that is closed but not yet deleted adds nothing.
    static int popoverWindows() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QNPopoverWindow*>(w) && w->isVisible();
        return n;
    }
    QNLeftBytesStatePopover* popover = nullptr;
    QNLeftBytesStateView* rates = nullptr;
};

}  // namespace

TEST_F(RatePopoverTest, RatesAreKilobitsWithTwoDecimals) {
    // The value is divided by 1024 and rounded, not cut: 1023 / 1024 is 0.999 and reads 1.00,
    // while 1 / 1024 is 0.00098 and reads 0.00. The last row is the largest quint32, whose
    // 4194303.999 rounds up to 4194304.00.
    const struct {
        quint32 value;
        const char* text;
    } cases[] = {{0, "0.00Kbps"},    {1, "0.00Kbps"},      {512, "0.50Kbps"},
                 {1023, "1.00Kbps"}, {1024, "1.00Kbps"},   {1536, "1.50Kbps"},
                 {102400, "100.00Kbps"}, {4294967295u, "4194304.00Kbps"}};
    for (const auto& c : cases) EXPECT_EQ(QNLeftBytesStateView::rateText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(RatePopoverTest, ReportsWriteBothLabelsUnlessTheServerIsUnreachable) {
    ASSERT_NE(rates, nullptr);
    EXPECT_EQ(rates->bytesSendLabel()->text(), QStringLiteral("0.00Kbps"));
    // The numbers arrive as text and keep their low 32 bits. 4294967296 is 2^32 and becomes 0;
    // 4294968320 is 2^32 + 1024 and becomes 1024, so 1.00Kbps. Clamping to the maximum would show
    // 4194304.00 instead. The last row has an unreadable value and a missing one; it follows a row
    // that left 1.00 in the receive label, so zero there means the label was rewritten.
    const struct {
        QVariantMap report;
        const char* send;
        const char* recv;
    } cases[] = {{{{"bpsSend", "512"}, {"bpsRecv", "1536"}}, "0.50Kbps", "1.50Kbps"},
                 {{{"bpsSend", "4294967296"}, {"bpsRecv", "4294968320"}}, "0.00Kbps", "1.00Kbps"},
                 {{{"bpsSend", "lots"}}, "0.00Kbps", "0.00Kbps"}};
    for (const auto& c : cases) {
        post(QNNotificationName::bytesSendBytesRecv, c.report);
        EXPECT_EQ(rates->bytesSendLabel()->text(), QString::fromLatin1(c.send));
        EXPECT_EQ(rates->bytesRecvLabel()->text(), QString::fromLatin1(c.recv));
    }
    // Puts 2.00Kbps into both labels first. The last case above left them at zero, so without this
    // report the zeros after the reachability event would prove nothing.
    post(QNNotificationName::bytesSendBytesRecv, {{"bpsSend", "2048"}, {"bpsRecv", "2048"}});
    post(MeetingNotificationName::applicationReachabilityDidChanged);  // whatever the change: zero
    EXPECT_EQ(rates->bytesSendLabel()->text(), QStringLiteral("0.00Kbps"));
    EXPECT_EQ(rates->bytesRecvLabel()->text(), QStringLiteral("0.00Kbps"));
    QNNetworkReachability::sharedInstance()->setIsServerReach(false);
    // The labels stand at zero already, and 2048 would read 2.00Kbps if the report were written,
    // so an unchanged zero shows that it was dropped.
    post(QNNotificationName::bytesSendBytesRecv, {{"bpsSend", "2048"}, {"bpsRecv", "2048"}});
    EXPECT_EQ(rates->bytesSendLabel()->text(), QStringLiteral("0.00Kbps"));
}

TEST_F(RatePopoverTest, OneRowForThePopoverTwoRowsOtherwise) {
    ASSERT_NE(rates, nullptr);
    // The parts stand edge to edge: 20 + 26 = 46, 46 + 72 = 118, 118 + 26 = 144, and the last
    // label ends at 216. Icons of 26 and labels of 22 are each centred in the height of 38, hence
    // y 6 and 8.
    EXPECT_TRUE(sameRect(rates->frame(), QRectF(0, 0, 240, 38)));
    EXPECT_TRUE(sameRect(rates->bytesSendState()->frame(), QRectF(20, 6, 26, 26)));
    EXPECT_TRUE(sameRect(rates->bytesSendLabel()->frame(), QRectF(46, 8, 72, 22)));
    EXPECT_TRUE(sameRect(rates->bytesRecvState()->frame(), QRectF(118, 6, 26, 26)));
    EXPECT_TRUE(sameRect(rates->bytesRecvLabel()->frame(), QRectF(144, 8, 72, 22)));
    for (QNBaseButton* icon : {rates->bytesSendState(), rates->bytesRecvState()}) {
        EXPECT_TRUE(icon->imageNormal() && icon->imageNormal()->hasImage());
        EXPECT_TRUE(icon->titleRegion().isEmpty()) << "the title is never drawn";
        EXPECT_FALSE(icon->imageRegion().isEmpty());
    }

    // The host owns the view made by the bare new and deletes it at the end of the test. It is
    // never shown, so isVisible would be false for its child throughout; the checks below
    // therefore ask isHidden, the view's own state.
    QWidget host;
    QNLeftBytesStateView& two = *new QNLeftBytesStateView(QRectF(0, 0, 120, 60), &host);
    // Here sending is the lower row: 34 + 26 reaches the bottom of the 60 high view, and receiving
    // starts at 0. The labels begin where the icons end, at 8 + 26 = 34, and sit 2 lower to be
    // centred on them.
    EXPECT_TRUE(sameRect(two.bytesSendState()->frame(), QRectF(8, 34, 26, 26)));
    EXPECT_TRUE(sameRect(two.bytesSendLabel()->frame(), QRectF(34, 36, 72, 22)));
    EXPECT_TRUE(sameRect(two.bytesRecvState()->frame(), QRectF(8, 0, 26, 26)));
    EXPECT_TRUE(sameRect(two.bytesRecvLabel()->frame(), QRectF(34, 2, 72, 22)));
    // A view that may hide fades out after its creation and in with the hover.
    EXPECT_FALSE(two.isHidden());
    clock.advance(600);
    drainEvents();
    EXPECT_TRUE(two.isHidden());
    hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 8);
    // Waits the full 400 ms in which the right tag brings the view back, so it is the tag 8 and
    // not a short wait that keeps it hidden.
    clock.advance(400);
    drainEvents();
    EXPECT_TRUE(two.isHidden());
    hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 9);
    // Pins the moment from both sides: still hidden at 399 ms after the hover, shown at 400.
    clock.advance(399);
    drainEvents();
    EXPECT_TRUE(two.isHidden());
    clock.advance(1);
    drainEvents();
    EXPECT_FALSE(two.isHidden());
}

TEST_F(RatePopoverTest, HoveringTheNetworkItemOpensOneBubbleAndLeavingClosesIt) {
    ASSERT_NE(popover, nullptr);
    QNLeftToolBarItemView* net = view->leftToolBarView()->netStateItem();
    EXPECT_EQ(popover->positionView(), static_cast<QWidget*>(net->leftBaseButton()));
    EXPECT_FALSE(rates->canHideLabelState());
    controller->window()->show();

    hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 7);  // another item
    EXPECT_EQ(popover->popoverController(), nullptr);
    hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 9);
    QNPopoverWindow* bubble = popover->popoverController();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(popover->isPopoverVisible());
    // A second enter without an exit between them must neither replace the bubble nor add one. The
    // pointer comparison covers the first; the window count covers a second bubble that the
    // controller pointer would not reveal.
    hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 9);
    EXPECT_EQ(popover->popoverController(), bubble);
    EXPECT_EQ(popoverWindows(), 1);
    EXPECT_EQ(bubble->contentView(), static_cast<QWidget*>(rates));
    EXPECT_EQ(bubble->contentSize(), QSize(240, 38));
    EXPECT_EQ(bubble->backgroundColor, QColor(247, 249, 118, 199));
    EXPECT_EQ(bubble->borderWidth, 1.0);
    EXPECT_EQ(bubble->arrowDirection(), quint32(QNPopoverWindow::Right));
    // It does not take the focus from the window under the pointer.
    EXPECT_FALSE(bubble->isActiveWindow());
    // A window can be inactive for reasons of the desktop, so the attribute is checked as well.
    EXPECT_TRUE(bubble->testAttribute(Qt::WA_ShowWithoutActivating));

    hover(MeetingNotificationName::toolBarNetStateIsMouseExited, 9);
    // The controller pointer is cleared during the post itself. The windows are counted after
    // drainEvents, once the events left over from the closing have run.
    EXPECT_EQ(popover->popoverController(), nullptr);
    drainEvents();
    EXPECT_EQ(popoverWindows(), 0);
    // The rate view is kept for the next opening.
    ASSERT_NE(popover->leftBytesState(), nullptr);
    // The new bubble must hold the same view object as the first. If closing destroyed the content
    // together with the bubble, rates would dangle here.
    hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 9);
    ASSERT_NE(popover->popoverController(), nullptr);
    EXPECT_EQ(popover->popoverController()->contentView(), static_cast<QWidget*>(rates));
}

TEST_F(RatePopoverTest, TheWindowsChangesCloseItButGoingToTheDockDoesNot) {
    ASSERT_NE(popover, nullptr);
    controller->window()->show();
    // The value is stored as a QObject* because a QVariant remembers the exact type it was given;
    // one holding another pointer type would compare and convert differently.
    const QVariantMap mine{{"meetingView", QVariant::fromValue<QObject*>(view)}};
    QWidget other;
    const QVariantMap theirs{{"meetingView", QVariant::fromValue<QObject*>(&other)}};
    hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 9);
    // Two near misses in a row: the right window with a change that does not close, then a closing
    // change from another window. One check after both covers them; the resize that follows has
    // the right window and the right kind.
    post(MeetingNotificationName::windowWillMiniaturize, mine);
    post(MeetingNotificationName::windowWillMove, theirs);
    EXPECT_TRUE(popover->isPopoverVisible());
    post(MeetingNotificationName::windowWillResize, mine);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverController(), nullptr);

    // A new anchor closes an open bubble; without an anchor nothing opens.
    hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 9);
    // Closing the open bubble is the first effect of the null anchor. The second lasts: the hover
    // with tag 9, which opened a bubble before, now opens none.
    popover->resetPositionView(nullptr);
    EXPECT_FALSE(popover->isPopoverVisible());
    drainEvents();
    hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 9);
    EXPECT_FALSE(popover->isPopoverVisible());
}

TEST_F(RatePopoverTest, EachOfTheSevenWindowChangesClosesTheBubble) {
    ASSERT_NE(popover, nullptr);
    controller->window()->show();
    const QVariantMap mine{{"meetingView", QVariant::fromValue<QObject*>(view)}};
    const struct {
        const char* name;
        bool closes;
    } changes[] = {
        {MeetingNotificationName::windowWillMove, true},
        {MeetingNotificationName::windowWillResize, true},
        {MeetingNotificationName::windowWillUseStandardFrame, true},
        {MeetingNotificationName::viewWillEnterFullScreen, true},
        {MeetingNotificationName::viewWillExitFullScreen, true},
        {MeetingNotificationName::windowWillEnterFullScreen, true},
        {MeetingNotificationName::windowWillExitFullScreen, true},
        {MeetingNotificationName::windowWillMiniaturize, false},
        {MeetingNotificationName::windowDidDeminiaturize, false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // Opened again for every row, since the row before may have closed it. The ASSERT keeps a
        // bubble that never opened from passing as one that was closed.
        hover(MeetingNotificationName::toolBarNetStateIsMouseEntered, 9);
        ASSERT_TRUE(popover->isPopoverVisible());
        post(change.name, mine);
        EXPECT_EQ(popover->isPopoverVisible(), !change.closes);
        EXPECT_EQ(popover->popoverController() == nullptr, change.closes);
        // After the two rows that leave the bubble open, this closes it so that the next row
        // starts with a new one. After the other seven it runs with nothing open.
        popover->closePopover();
        drainEvents();
    }
}
