/*
 * Checks which banner is live in which slot, when a banner starts to fade, and where it is placed
 * in the meeting view's container. A replacement clock drops timed tasks and applies animation
 * changes at once, so a banner that has begun to fade can still be examined afterwards. The
 * fixture shows the main window before a test, and hides it and deletes the leftover banners after
 * it.
 */
#include "DispatchTest.h"
#include "ui/QNBaseButton.h"
#include "ui/QNDismissAlertView.h"
#include "ui/QNMessageClock.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// A clock that never runs anything: banners stay as the test leaves them.
class StillClock : public QNMessageClock {
public:
    // Registers itself as the clock in use for as long as it lives. As a fixture member it exists
    // before SetUp and goes after TearDown, so it covers both.
    StillClock() { QNMessageClock::setForTests(this); }
    ~StillClock() override { QNMessageClock::setForTests(nullptr); }
    // Hands out a new nonzero number, starting at 1, and drops the task: a banner's duration of
    // 3.0 never runs out during a test.
    quint64 after(QObject*, double, Task) override { return ++m_next; }
    void cancel(quint64) override {}
    // The end state of an animation is there at once. The last task is dropped, so what should
    // follow a finished animation does not happen.
    void animate(double, Task changes, Task) override {
        if (changes) changes();
    }

private:
    quint64 m_next = 0;
};

// Either sign counts as a started fade: a disabled close button or the banner's own fade flag.
bool fading(QNDismissAlertView* banner) { return !banner->closeButton()->isEnabled() || banner->isCallFadeOut(); }

class BannerTest : public DispatchTest {
protected:
    // The base SetUp goes first because dispatch is used right after it.
    void SetUp() override {
        DispatchTest::SetUp();
        host = dispatch->meetingView()->multiContainer();
        dispatch->mainMeetingWindowController()->window()->show();
    }
    void TearDown() override {
        dispatch->mainMeetingWindowController()->window()->hide();
        for (QObject* child : host->children())
            if (qobject_cast<QNDismissAlertView*>(child)) delete child;
        DispatchTest::TearDown();
    }
    StillClock clock;
    QWidget* host = nullptr;
};

}  // namespace

TEST_F(BannerTest, ANewNoticeReplacesTheLiveOneOfItsSlotOnly) {
    QNDismissAlertView* first = dispatch->showMainWindowAlertMessageNew(QStringLiteral("会议已锁定"), 3.0);
    QNDismissAlertView* warning = dispatch->showMainWindowAlertWarningNew(QStringLiteral("网络已断开"), 3.0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(first->parentWidget(), host);

    QNDismissAlertView* second = dispatch->showMainWindowAlertMessageNew(QStringLiteral("会议已解锁"), 3.0);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(fading(first)) << "the first starts its fade";
    EXPECT_FALSE(fading(second));
    EXPECT_FALSE(fading(warning)) << "the warning slot is another slot";
    EXPECT_EQ(dispatch->normalAlertNew(), second);
    EXPECT_EQ(dispatch->warningAlertNew(), warning);
}

TEST_F(BannerTest, AnEmptyTextFadesOnlyThroughTheFormWithDuration) {
    QNDismissAlertView* live = dispatch->showMainWindowAlertMessageNew(QStringLiteral("正在重新连接"), 3.0);
    ASSERT_NE(live, nullptr);
    dispatch->showMainWindowAlertMessageNew(QString());
    EXPECT_FALSE(fading(live)) << "the one-argument form leaves it alone";
    // No banner is made for an empty text, so the result is null, but the call still fades the
    // live banner of the slot.
    EXPECT_EQ(dispatch->showMainWindowAlertMessageNew(QString(), 3.0), nullptr);
    EXPECT_TRUE(fading(live));
}

TEST_F(BannerTest, PlainBannersSitBelowTheTopAndNewOnesAboveTheBottom) {
    // A fixed size is set before the banners are made, since their places are measured against it.
    host->resize(800, 600);
    QNDismissAlertView* plain = dispatch->showMainWindowAlertWarning(QStringLiteral("删除失败"));
    QNDismissAlertView* lower = dispatch->showMainWindowAlertMessageNew(QStringLiteral("入会成功"), 3.0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(plain->geometry().top(), 52);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: in a host 600 high,
    // a bottom() of 557 leaves 600 - 557 - 1 = 42 rows free.
    EXPECT_EQ(host->height() - lower->geometry().bottom() - 1, 42);
    // One pixel of tolerance covers odd widths: a banner 301 wide starting at 249 has its centre
    // at 399.5 in a host 800 wide.
    EXPECT_NEAR(QRectF(plain->geometry()).center().x(), host->width() / 2.0, 1.0);
}

TEST_F(BannerTest, TheCentersMainBannerIsKeptAndFadedThroughItsSlot) {
    QObject* banner = MeetingDispatchCalls::current().showMainWindowAlertMessageNew(
        QStringLiteral("主讲人变更为：张三"), 28.0, 0xE0FEFEFE, 0xA6000000, 0.5f, 5.0);
    ASSERT_NE(banner, nullptr);
    // Creating the banner and keeping it are two steps here. The fade below takes no banner
    // argument and works on the one stored by this call.
    MeetingDispatchCalls::current().setNormalAlertMain(banner);
    EXPECT_EQ(dispatch->normalAlertMain(), banner);
    dispatch->fadeOutAlertNormalMain();
    EXPECT_TRUE(fading(dispatch->normalAlertMain()));
    EXPECT_EQ(dispatch->showMainWindowAlertMessageNew(QString(), 28.0, 0, 0, 0.5f, 5.0), nullptr);
}
