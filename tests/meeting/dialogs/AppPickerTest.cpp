// The application-window picker on a window list of the test's own: the
// list built at the first poll that finds the window visible (fake clock),
// the grid of three columns and its height, what is left out, one selected
// tile, the start that posts the chosen window and the start without one,
// the refresh that drops the selection, and the pane without an X11 list.

#include "ShareLeaveTestSupport.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/dialogs/QNShareAppWindowController.h"
#include "platform/Clock.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QScrollArea>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<QNScreenWindowInfos> windowRecord(qint64 number, const QString& name, const QString& owner,
                                            QRgb colour = qRgb(200, 40, 40)) {
    auto info = std::make_shared<QNScreenWindowInfos>();
    info->windowNumber = number;
    if (!name.isNull()) info->windowName = name;
    info->windowOwnerName = owner;
    info->windowImage = QImage(80, 60, QImage::Format_ARGB32);
    info->windowImage.fill(colour);
    return info;
}

class AppPickerTest : public ShareLeaveTest {
protected:
    void SetUp() override {
        ShareLeaveTest::SetUp();
        QNMeetingShareAppView::setWindowListSourceForTests([this](int flags) -> QNMeetingShareAppView::WindowList {
            lastFlags = flags;
            ++listings;
            if (noX11) return std::nullopt;
            return windows;
        });
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(MeetingNotificationName::toolBarShareApplicationDidPressed), &context,
            [this](const nk::Notification& n) { posts.push_back(n); });
    }
    void TearDown() override {
        nk::NotificationCenter::defaultCenter().removeObserver(&context);
        QNMeetingShareAppView::setWindowListSourceForTests(nullptr);
        ShareLeaveTest::TearDown();
    }
    // The picker built by the registry, shown, and its list built.
    QNShareAppWindowController* openListed() {
        registry()->showWindowForKey(QStringLiteral("MyShareAppWindowControllerKey"));
        auto* c = dynamic_cast<QNShareAppWindowController*>(
            registry()->getWindowControllerWithKey(QStringLiteral("MyShareAppWindowControllerKey")));
        clock.advance(QNMeetingShareAppView::kPollMs);
        nk::MainDispatcher::drain();
        nk::MainDispatcher::drain();
        return c;
    }

    nk::ManualClock clock;
    std::vector<std::shared_ptr<QNScreenWindowInfos>> windows;
    bool noX11 = false;
    int listings = 0;
    int lastFlags = -1;
    QObject context;
    std::vector<nk::Notification> posts;
};

TEST_F(AppPickerTest, TheListIsBuiltAtTheFirstPollThatFindsTheWindowVisibleAndOnlyThen) {
    windows = {windowRecord(101, QStringLiteral("文档"), QStringLiteral("editor"))};
    // A picker whose window has not shown yet keeps polling.
    auto* hidden = QNShareAppWindowController::createShareAppWindowController();
    QNMeetingShareAppView* pane = hidden->contentPane();
    EXPECT_TRUE(pane->isProgressAnimation());
    for (int i = 0; i < 3; ++i) {
        clock.advance(QNMeetingShareAppView::kPollMs);
        nk::MainDispatcher::drain();
        EXPECT_EQ(listings, 0);
        EXPECT_TRUE(pane->isPolling());
    }
    hidden->window()->show();
    clock.advance(QNMeetingShareAppView::kPollMs);
    nk::MainDispatcher::drain();
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(lastFlags, QNScreenWindowInfos::kSkipSystemLevels);
    EXPECT_FALSE(pane->isPolling());
    EXPECT_FALSE(pane->isProgressAnimation());
    EXPECT_EQ(pane->itemList().size(), 1);
    clock.advance(10 * QNMeetingShareAppView::kPollMs);
    nk::MainDispatcher::drain();
    EXPECT_EQ(listings, 1) << "no periodic refresh";
    // Closing stops a poll that "刷新" armed.
    pane->refreshButtonDidPressed(pane->refreshButton());
    EXPECT_TRUE(pane->isPolling());
    hidden->window()->close();
    EXPECT_FALSE(pane->isPolling());
    nk::MainDispatcher::drain();
    delete hidden;
}

TEST_F(AppPickerTest, SevenWindowsMakeThreeRowsOfThreeColumnsAndTheLeftOutOnesAreSkipped) {
    for (int i = 0; i < 7; ++i) windows.push_back(windowRecord(200 + i, QStringLiteral("窗口%1").arg(i), QStringLiteral("app")));
    // Left out: a fully transparent picture, window number 0; a window
    // without a title is labelled with its program's name.
    auto clear = windowRecord(300, QStringLiteral("透明"), QStringLiteral("ghost"));
    clear->windowImage.fill(Qt::transparent);
    windows.insert(windows.begin() + 2, clear);
    windows.push_back(windowRecord(0, QStringLiteral("零"), QStringLiteral("zero")));
    windows.push_back(windowRecord(400, QString(), QStringLiteral("终端程序")));
    QNShareAppWindowController* picker = openListed();
    ASSERT_NE(picker, nullptr);
    QNMeetingShareAppView* pane = picker->contentPane();
    EXPECT_EQ(pane->labelTitle()->text(), QStringLiteral("共享程序"));
    EXPECT_EQ(pane->enterButton()->title(), QStringLiteral("开始"));
    EXPECT_EQ(pane->refreshButton()->title(), QStringLiteral("刷新"));
    EXPECT_EQ(pane->refreshButton()->frame(), pane->cancelButton()->frame().translated(-130, 0));
    ASSERT_EQ(pane->itemList().size(), 8);
    EXPECT_EQ(pane->itemForWindowNumber(300), nullptr);
    EXPECT_EQ(pane->itemForWindowNumber(0), nullptr);
    ASSERT_NE(pane->itemForWindowNumber(400), nullptr);
    EXPECT_EQ(pane->itemForWindowNumber(400)->imageLabel()->text(), QStringLiteral("终端程序"));
    EXPECT_EQ(pane->itemForWindowNumber(203)->imageLabel()->text(), QStringLiteral("窗口3"));
    // 8 tiles: 3 rows; the list is 3 x 214 + 60 - 10 high, taller than the view.
    const double W = pane->containerView()->frame().width();
    EXPECT_EQ(W, 720);
    EXPECT_EQ(pane->windowListView()->frame().size(), QSizeF(720, 692));
    const double column = (W - 60) / 3;
    for (int index : {0, 2, 3, 7}) {
        SCOPED_TRACE(index);
        const int i = index / 3, j = index % 3;
        EXPECT_EQ(pane->itemViewAtIndex(quint64(index))->frame(),
                  QRectF(30 + j * column + (column - 200) / 2, 692 - (30 + i * 214 + 204), 200, 204));
        EXPECT_EQ(pane->itemViewAtIndex(quint64(index))->parentWidget(), pane->windowListView());
    }
    // Each tile's label and thumbnail places, and the thumbnail of its window.
    QNShareAppButton* tile = pane->itemViewAtIndex(0);
    EXPECT_EQ(tile->imageLabel()->frame(), QRectF(8, 8, 184, 16));
    EXPECT_EQ(tile->imageView()->frame(), QRectF(8, 28, 184, 168));
    ASSERT_TRUE(tile->imageView()->currentDrawImage() && tile->imageView()->currentDrawImage()->hasImage());
    EXPECT_TRUE(tile->imageView()->currentDrawImage()->isRetina);
    picker->window()->close();
}

TEST_F(AppPickerTest, OneTileIsSelectedAndStartPostsItsWindowOrWarnsWithoutOne) {
    windows = {windowRecord(11, QStringLiteral("A"), QStringLiteral("a")), windowRecord(22, QStringLiteral("B"), QStringLiteral("b"))};
    QNShareAppWindowController* picker = openListed();
    ASSERT_NE(picker, nullptr);
    QPointer<QNMeetingShareAppView> pane = picker->contentPane();
    // Start with nothing selected: a warning; the dialog stays.
    pane->enterButton()->callInvokeAction(nullptr);
    EXPECT_EQ(banners.messages, QStringList{QString::fromUtf8(QNMeetingShareAppView::kNoSelectionMessage)});
    EXPECT_TRUE(picker->window()->isVisible());
    nk::MainDispatcher::drain();
    EXPECT_TRUE(posts.empty());

    QNShareAppButton* a = pane->itemForWindowNumber(11);
    QNShareAppButton* b = pane->itemForWindowNumber(22);
    // The mouse from A to B without A's exit: only B shows the hover look
    // (hover counted also while the dialog's window is not the active one).
    a->setIsTestWindowActive(false);
    b->setIsTestWindowActive(false);
    a->mouseEntered(nullptr);
    EXPECT_TRUE(a->isMouseEnter());
    b->mouseEntered(nullptr);
    EXPECT_FALSE(a->isMouseEnter());
    EXPECT_TRUE(b->isMouseEnter());
    a->callInvokeAction(nullptr);
    b->callInvokeAction(nullptr);
    EXPECT_EQ(a->state(), 0);
    EXPECT_EQ(b->state(), 1);
    EXPECT_EQ(QNShareAppButton::getSelectShareAppButtonItem(), b);
    b->callInvokeAction(nullptr);
    EXPECT_EQ(b->state(), 1) << "a second click keeps it";

    // "刷新" drops the selection once the list is rebuilt.
    pane->refreshButtonDidPressed(pane->refreshButton());
    EXPECT_EQ(QNShareAppButton::getSelectShareAppButtonItem(), b) << "until the rebuild";
    clock.advance(QNMeetingShareAppView::kPollMs);
    nk::MainDispatcher::drain();
    EXPECT_EQ(QNShareAppButton::getSelectShareAppButtonItem(), nullptr);
    pane->itemForWindowNumber(22)->callInvokeAction(nullptr);

    pane->enterButton()->callInvokeAction(nullptr);
    EXPECT_FALSE(picker->window()->isVisible());
    EXPECT_TRUE(posts.empty()) << "posted on a later turn";
    nk::MainDispatcher::drain();
    nk::MainDispatcher::drain();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].object, (QVariantMap{{QStringLiteral("windowNumber"), QStringLiteral("22")}}));
    EXPECT_TRUE(!posts[0].userInfo || posts[0].userInfo->isEmpty());
    EXPECT_TRUE(released("MyShareAppWindowControllerKey"));
}

TEST_F(AppPickerTest, WithoutAnX11DisplayThePaneSaysSharingNeedsOne) {
    noX11 = true;
    QNShareAppWindowController* picker = openListed();
    ASSERT_NE(picker, nullptr);
    QNMeetingShareAppView* pane = picker->contentPane();
    EXPECT_EQ(listings, 1);
    EXPECT_TRUE(pane->itemList().isEmpty());
    EXPECT_FALSE(pane->labelNoWindowList()->isHidden());
    EXPECT_EQ(pane->labelNoWindowList()->text(), QString::fromUtf8(QNMeetingShareAppView::kNoX11Message));
    EXPECT_FALSE(pane->isProgressAnimation());
    pane->enterButton()->callInvokeAction(nullptr);
    EXPECT_EQ(banners.messages.size(), 1);
    picker->window()->close();
}

}  // namespace
