// The share chooser: three tiles in a row of the 660-wide container and a
// hidden fourth below them; a tile's click closes with -1002 and its tag,
// every other way out with tag 0; each opening starts afresh.

#include "ShareLeaveTestSupport.h"
#include "meeting/dialogs/QNShareDataWindowController.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNMeetingHeaderView.h"
#include "ui/QNMeetingWindow.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using ShareChooserTest = ShareLeaveTest;

// The tests call this without opening the chooser first, so the lookup by key has to yield a
// controller by itself, and a new one after the last was released. The cast gives null for a
// controller of another type, which is why callers check the result before using it.
QNShareDataWindowController* chooser() {
    return dynamic_cast<QNShareDataWindowController*>(
        QNMeetingDelegate::sharedInstance()->getWindowControllerWithKey(QStringLiteral("MyShareDataWindowControllerKey")));
}

TEST_F(ShareChooserTest, TilesStandInARowOfThreeAndTheVideoTileIsHiddenBelow) {
    QNShareDataWindowController* dialog = chooser();
    ASSERT_NE(dialog, nullptr);
    QNMeetingShareDataView* pane = dialog->contentPane();
    EXPECT_EQ(pane->size(), QSize(720, 605));
    EXPECT_EQ(pane->labelTitle()->text(), QStringLiteral("数据共享"));
    EXPECT_EQ(pane->enterButton()->title(), QStringLiteral("关闭"));
    EXPECT_EQ(pane->cancelButton()->title(), QStringLiteral("取消"));
    ASSERT_EQ(pane->containerView()->frame().width(), 660);
    // Frames count y upwards from the container's bottom, so the first row ends at H: H - 204 plus
    // the tile's 204. The second row starts at H - 418, which is 204 + 10 + 204 below the top and
    // leaves a gap of 10. Columns step by 220: 10, 230, 450, and 450 + 200 leaves 10 of the 660 on
    // the right.
    const double H = pane->containerView()->frame().height();
    const struct {
        const char* title;
        qint64 tag;
        QRectF frame;
        bool shown;
    } rows[] = {
        {"添加白板", 2, QRectF(10, H - 204, 200, 204), true},
        {"共享桌面", 3, QRectF(230, H - 204, 200, 204), true},
        {"共享程序", 5, QRectF(450, H - 204, 200, 204), true},
        // Row 1, column 0.
        {"添加视频", 4, QRectF(10, H - 418, 200, 204), false},
    };
    // The rows follow the order of the items, not of the tags: index 2 has tag 5 and index 3 has
    // tag 4.
    ASSERT_EQ(pane->itemList().size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].title);
        QNShareBaseButton* tile = pane->itemViewAtIndex(quint64(i));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->title(), QString::fromUtf8(rows[i].title));
        EXPECT_EQ(tile->tag(), rows[i].tag);
        EXPECT_EQ(tile->frame(), rows[i].frame);
        EXPECT_EQ(tile->isHidden(), !rows[i].shown);
        EXPECT_TRUE(tile->imageNormal() && tile->imageNormal()->hasImage()) << "its 未选 icon";
        EXPECT_TRUE(tile->imageEnter() && tile->imageEnter()->hasImage()) << "its 已选 icon";
    }
    // An index one past the last tile gives null, not a stray tile.
    EXPECT_EQ(pane->itemViewAtIndex(4), nullptr);
    EXPECT_EQ(pane->selectTag(), 0);
    dialog->window()->close();
    EXPECT_TRUE(released("MyShareDataWindowControllerKey"));
}

TEST_F(ShareChooserTest, ATileClosesWithItsTagAndEveryOtherWayOutWithNone) {
    struct Way {
        const char* how;
        qint64 code;
        qint64 tag;
    };
    // The return code tells the kind of exit and the tag tells the tile. 关闭 and Return share
    // -1000, while 取消, Escape and the window's close button share 0.
    const Way ways[] = {
        {"共享程序", -1002, 5}, {"添加白板", -1002, 2}, {"共享桌面", -1002, 3}, {"关闭", -1000, 0},
        {"取消", 0, 0},         {"Return", -1000, 0},   {"Escape", 0, 0},       {"close button", 0, 0},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        // Closing may delete the dialog or its pane, so both are held by QPointer, which turns
        // null when its object dies.
        QPointer<QNShareDataWindowController> dialog = chooser();
        ASSERT_TRUE(dialog);
        QPointer<QNMeetingShareDataView> pane = dialog->contentPane();
        qint64 code = 1;
        const QString how = QString::fromUtf8(way.how);
        // The step is queued before doModal because that call blocks until the dialog ends. Each
        // branch returns after one action, so an opening is left in exactly one way.
        sharetest::inModalLoop([&] {
            if (!pane) return;
            // The tiles are matched by title first. A name that no branch knows falls through to
            // the window's close button, so a new row in the table needs a branch of its own
            // unless it names a tile.
            for (QNShareBaseButton* tile : pane->itemList())
                if (tile->title() == how) return tile->callInvokeAction(nullptr);
            if (how == QStringLiteral("关闭")) return pane->enterButton()->callInvokeAction(nullptr);
            if (how == QStringLiteral("取消")) return pane->cancelButton()->callInvokeAction(nullptr);
            if (how == QLatin1String("Return")) return QTest::keyClick(pane, Qt::Key_Return);
            if (how == QLatin1String("Escape")) return QTest::keyClick(pane, Qt::Key_Escape);
            dialog->windowCloseButton->callInvokeAction(nullptr);
        });
        dialog->doModal(parent.get());
        // The code lives in the pane, so it can be read only while the pane is still there. The
        // tag is also a property of the dialog, which must outlive the modal run.
        if (pane) code = pane->returnCode;
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->property("selectTag").toLongLong(), way.tag);
        if (pane) {
            EXPECT_EQ(pane->selectTag(), way.tag);
            EXPECT_EQ(code, way.code);
        }
        EXPECT_FALSE(dialog->window()->isVisible());
        EXPECT_TRUE(released("MyShareDataWindowControllerKey"));
        // The next opening starts with no choice.
        QNShareDataWindowController* next = chooser();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->contentPane()->selectTag(), 0);
        next->window()->close();
        EXPECT_TRUE(released("MyShareDataWindowControllerKey"));
    }
}

TEST_F(ShareChooserTest, TheDrawnChooserShowsItsTitleAndTileIcons) {
    // The grab needs a window on the screen, so this test shows the chooser through the registry
    // instead of only looking it up.
    registry()->showWindowForKey(QStringLiteral("MyShareDataWindowControllerKey"));
    QNShareDataWindowController* dialog = chooser();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window()));
    const QImage image = sharetest::grabWindow(dialog->window());
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(sharetest::savePng(image, "share_chooser.png"));
    QNMeetingShareDataView* pane = dialog->contentPane();
    // "数据共享" in the title band.
    EXPECT_GT(sharetest::darkPixels(image, sharetest::inWindow(pane->labelTitle())), 30);
    // Each shown tile's blue icon and its dark-grey title.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect tile = sharetest::inWindow(pane->itemViewAtIndex(quint64(i)));
        // A tolerance of 40 accepts red up to 43, green 60 to 140 and blue 149 to 229.
        EXPECT_GT(sharetest::pixelsNear(image, tile, QColor(3, 100, 189), 40), 200) << "icon";
        // Only the tile's lowest 40 rows are searched. The icon's blue has a grey value of about
        // 80, under the limit of 140, and would count as dark too.
        EXPECT_GT(sharetest::darkPixels(image, tile.adjusted(0, tile.height() - 40, 0, 0)), 20) << "title";
    }
    dialog->window()->close();
}

}  // namespace
