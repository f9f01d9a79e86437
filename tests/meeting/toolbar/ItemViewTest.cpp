// One toolbar item: its button geometry by scale, the pictures it takes
// from the item table by tag, state and pointer, the triangle's visibility,
// the hand-over of the pointer between items, the spinner, and the network
// icon's reload notice.

#include "ToolbarTestSupport.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseView.h"
#include "ui/QNImageData.h"
#include "util/QNDispatchThreadHelp.h"

#include "../../ui/UiTestSupport.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNDismissPopoverController.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString btn(const char* variant, const char* picture) {
    return QStringLiteral("LeftToolBar-btn-") + QString::fromUtf8(variant) + '-' + QString::fromUtf8(picture) +
           QStringLiteral("@2x");
}

// The picture object the table caches for `name` in the entry of `tag`.
QNImageDataPtr cached(qint64 tag, const QString& name) {
    return QNLeftToolBarInfo::sharedInstance()
        .itemInfoByTag(tag)
        .value(QNLeftToolBarInfo::imageNameSourceKey(name))
        .value<QNImageDataPtr>();
}

class ItemViewTest : public ToolbarFixture {
protected:
    std::unique_ptr<QNLeftToolBarItemView> item(qint64 tag) {
        return std::make_unique<QNLeftToolBarItemView>(QRectF(6, 0, 116, 88), tag, QStringLiteral("x"));
    }
};

}  // namespace

TEST_F(ItemViewTest, ButtonsFollowTheScaleAndTheContainersKeepTheirSize) {
    const struct {
        double s;
    } rows[] = {{1.0}, {0.5}, {490.0 / 622}};
    for (const auto& row : rows) {
        auto view = item(1);
        view->setFixSizeScale(row.s);
        const double s = row.s;
        EXPECT_TRUE(sameRect(view->leftBaseButton()->frame(), QRectF(0, 0, 84 * s, 84 * s))) << s;
        EXPECT_TRUE(sameRect(view->rightBaseButton()->frame(), QRectF(84 * s, 0, 28 * s, 84 * s))) << s;
        EXPECT_TRUE(sameRect(view->clipItemView()->frame(), QRectF(0, 0, 112, 84))) << s;
        EXPECT_TRUE(sameRect(view->spinnerFrame(), QRectF(42 * s - 24, 42 * s - 24, 48, 48))) << s;
        EXPECT_EQ(view->progressIndicator()->size(), QSize(48, 48));
    }
    auto half = item(1);
    half->setFixSizeScale(0.5);
    EXPECT_TRUE(sameRect(half->leftBaseButton()->frame(), QRectF(0, 0, 42, 42)));
    EXPECT_TRUE(sameRect(half->rightBaseButton()->frame(), QRectF(42, 0, 14, 42)));
    EXPECT_EQ(half->spinnerFrame().center(), QPointF(21, 21));
}

TEST_F(ItemViewTest, PicturesFollowTheTagAndTheState) {
    const struct {
        qint64 tag;
        qint64 state;
        const char* normal;
        const char* select;
        bool triangle;
    } rows[] = {{1, 0, "取消静音", "取消静音", true}, {1, 1, "静音", "静音", true},
                {3, 1, "电话静音", "电话静音", true}, {4, 0, "打开视频", "打开视频", true},
                {5, 0, "数据", "数据", false},        {6, 1, "有新消息", "有新消息", false},
                {7, 1, "取消举手", "取消举手", false}, {8, 0, "更多", "更多", false}};
    for (const auto& row : rows) {
        auto view = item(row.tag);
        view->setItemState(row.state);
        QNBaseButton* main = view->leftBaseButton();
        ASSERT_TRUE(main->imageNormal()) << row.tag;
        EXPECT_EQ(main->imageNormal(), cached(row.tag, btn("正常", row.normal))) << row.tag << " " << row.state;
        EXPECT_EQ(main->imagePress(), cached(row.tag, btn("选中", row.select))) << row.tag;
        EXPECT_EQ(main->imageStateOn(), main->imagePress());
        EXPECT_EQ(main->imageEnter(), cached(row.tag, btn("浮动大", row.normal))) << row.tag;
        EXPECT_EQ(!view->rightBaseButton()->isHidden(), row.triangle) << row.tag;
        if (row.triangle) {
            EXPECT_EQ(view->rightBaseButton()->imageNormal(), cached(16, btn("正常", "三角更多")));
        }
    }
    // The video item has disabled pictures; the microphone item none.
    auto video = item(4);
    EXPECT_EQ(video->leftBaseButton()->imageDisable(), cached(4, btn("停用", "打开视频")));
    auto audio = item(1);
    EXPECT_FALSE(audio->leftBaseButton()->imageDisable());
}

// The microphone's, the camera's and the hand's pictures show their state,
// as a participant's row does: the microphone and the camera struck through
// (the red line) while closed or muted, plain while open; the hand plain
// while down, the row's orange hand while raised.
TEST_F(ItemViewTest, TheMicrophoneCameraAndHandPicturesShowTheirState) {
    const struct {
        qint64 tag;
        qint64 state;
        bool struck;
        bool orange;
    } rows[] = {{1, 0, true, false}, {1, 1, false, false}, {3, 0, true, false}, {3, 1, false, false},
                {4, 0, true, false}, {4, 1, false, false}, {7, 0, false, false}, {7, 1, false, true}};
    for (const auto& row : rows) {
        auto view = item(row.tag);
        view->setItemState(row.state);
        const QNImageDataPtr picture = view->leftBaseButton()->imageNormal();
        ASSERT_TRUE(picture && !picture->imageData.isNull()) << row.tag;
        const QImage image = picture->imageData.convertToFormat(QImage::Format_ARGB32);
        int red = 0, orange = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                if (c.alpha() <= 128 || c.red() < 200 || c.blue() > 100) continue;
                if (c.green() < 90) ++red;
                else if (c.green() > 140 && c.green() < 190) ++orange;
            }
        EXPECT_EQ(red > 0, row.struck) << "tag " << row.tag << ", state " << row.state << ": " << red << " red pixels";
        EXPECT_EQ(orange > 0, row.orange) << "tag " << row.tag << ", state " << row.state << ": " << orange << " orange pixels";
    }
}

TEST_F(ItemViewTest, TagFiveHidesTheTriangleAndTagOneShowsItAgain) {
    auto view = item(1);
    EXPECT_FALSE(view->rightBaseButton()->isHidden());
    view->setItemTag(5);
    EXPECT_TRUE(view->rightBaseButton()->isHidden());
    view->setItemTag(1);
    EXPECT_FALSE(view->rightBaseButton()->isHidden());
}

TEST_F(ItemViewTest, StateTwoAndUnknownTagsLeaveThePicturesAsTheyWere) {
    auto view = item(6);
    const QNImageDataPtr before = view->leftBaseButton()->imageNormal();
    ASSERT_TRUE(before);
    view->setItemState(2);
    EXPECT_EQ(view->leftBaseButton()->imageNormal(), before);
    view->setItemState(0);
    for (qint64 tag : {0, 2, 10, 15}) {
        view->setItemTag(tag);
        EXPECT_EQ(view->leftBaseButton()->imageNormal(), before) << tag;
    }
}

TEST_F(ItemViewTest, HoverShowsTheSmallPictureUntilThePointerLeaves) {
    auto view = item(1);
    QNBaseButton* main = view->leftBaseButton();
    main->setIsMouseEnter(true);
    view->mouseEntered(nullptr);
    EXPECT_TRUE(view->isMouseEnter());
    EXPECT_EQ(view->mouseEnterView(), main);
    EXPECT_EQ(main->imageNormal(), cached(1, btn("浮动小", "取消静音")));
    EXPECT_TRUE(sameRect(main->frame(), QRectF(0, 0, 84, 84)));  // no larger on hover
    main->setIsMouseEnter(false);
    view->mouseExited(nullptr);
    EXPECT_FALSE(view->isMouseEnter());
    EXPECT_EQ(view->mouseEnterView(), nullptr);
    EXPECT_EQ(main->imageNormal(), cached(1, btn("正常", "取消静音")));
}

TEST_F(ItemViewTest, EnteringAnotherItemUnhoversTheNetworkItemWhoseExitWasLost) {
    const QString entered = QString::fromLatin1(MeetingNotificationName::toolBarNetStateIsMouseEntered);
    const QString exited = QString::fromLatin1(MeetingNotificationName::toolBarNetStateIsMouseExited);
    PostRecorder recorder({entered, exited});
    auto net = item(9);
    auto more = item(8);
    net->leftBaseButton()->setIsMouseEnter(true);
    net->mouseEntered(nullptr);
    drainEvents();
    EXPECT_EQ(recorder.count(entered), 1);
    EXPECT_EQ(recorder.count(exited), 0);
    EXPECT_EQ(QNLeftToolBarItemView::oldMouseEnterView(), net.get());
    // The network item's exit never arrives.
    more->leftBaseButton()->setIsMouseEnter(true);
    more->mouseEntered(nullptr);
    more->leftBaseButton()->setIsMouseEnter(false);
    more->mouseExited(nullptr);
    drainEvents();
    EXPECT_EQ(recorder.count(entered), 1);
    ASSERT_EQ(recorder.count(exited), 1);  // the end of its hover, and nothing for the other item
    EXPECT_EQ(recorder.posts.back().object.value(QStringLiteral("itemSender")).value<QObject*>(),
              net->leftBaseButton());
    EXPECT_FALSE(net->isMouseEnter());
    EXPECT_FALSE(net->leftBaseButton()->isMouseEnter());
    EXPECT_EQ(QNLeftToolBarItemView::oldMouseEnterView(), more.get());
}

TEST_F(ItemViewTest, SpinnerTakesTheMainButtonsPlace) {
    auto view = item(7);
    view->startAnimation();
    view->startAnimation();
    EXPECT_TRUE(view->isProgressAnimation());
    EXPECT_TRUE(view->leftBaseButton()->isHidden());
    view->stopAnimation();
    EXPECT_FALSE(view->isProgressAnimation());
    EXPECT_FALSE(view->leftBaseButton()->isHidden());
    view->leftBaseButton()->hide();
    view->stopAnimation();  // idle: still shows the main button
    EXPECT_FALSE(view->leftBaseButton()->isHidden());
}

TEST_F(ItemViewTest, NetworkReloadNoticeReloadsOnlyTheNetworkItem) {
    auto net = item(9);
    auto audio = item(1);
    const QNImageDataPtr audioBefore = audio->leftBaseButton()->imageNormal();
    QNLeftToolBarInfo::sharedInstance().resetNetStateImageFileWithLevel(20);
    drainEvents();
    EXPECT_EQ(net->leftBaseButton()->imageNormal(),
              cached(9, QString::fromUtf8("LeftToolBar-icon-网络状态-缺4@2x")));
    EXPECT_EQ(audio->leftBaseButton()->imageNormal(), audioBefore);
    // A notice without a tag reads 0 and reloads nothing.
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        QString::fromLatin1(MeetingNotificationName::toolBarResetNetStateImage), QVariantMap(), std::nullopt, false);
    drainEvents();
    EXPECT_EQ(audio->leftBaseButton()->imageNormal(), audioBefore);
}

TEST_F(ItemViewTest, AClickPostsOnePressWithTheFourKeysOnALaterTurn) {
    const QString left = QString::fromLatin1(MeetingNotificationName::toolBarLeftButtonDidPressed);
    const QString right = QString::fromLatin1(MeetingNotificationName::toolBarRightButtonDidPressed);
    const struct {
        bool triangle;
        const QString& name;
    } rows[] = {{false, left}, {true, right}};
    for (const auto& row : rows) {
        nk::uitest::HostWindow host(200, 120);
        auto* view = new QNLeftToolBarItemView(QRectF(0, 0, 116, 88), 1, QStringLiteral("x"), &host.window);
        view->show();
        view->setItemTag(3);  // my telephone line is bound
        PostRecorder recorder({left, right});
        QNBaseButton* button = row.triangle ? view->rightBaseButton() : view->leftBaseButton();
        const QPoint inside(button->width() / 2, button->height() / 2);
        QTest::mousePress(button, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(button, Qt::LeftButton, {}, inside);
        EXPECT_TRUE(recorder.posts.empty());  // after the button's own handling
        drainEvents();
        ASSERT_EQ(recorder.posts.size(), 1u) << row.triangle;
        const auto& post = recorder.posts.front();
        EXPECT_EQ(post.name, row.name);
        EXPECT_EQ(post.object.size(), 4);
        EXPECT_EQ(post.object.value(QStringLiteral("itemView")).value<QObject*>(), view);
        EXPECT_EQ(post.object.value(QStringLiteral("itemSender")).value<QObject*>(), button);
        EXPECT_EQ(post.object.value(QStringLiteral("itemTag")).toString(), QStringLiteral("3"));
        EXPECT_EQ(post.object.value(QStringLiteral("itemState")).toString(), QStringLiteral("0"));
    }
}

TEST_F(ItemViewTest, MessagesReplaceEachOtherAndNeedTextAndAShownItem) {
    nk::uitest::HostWindow host(300, 200);
    auto* view = new QNLeftToolBarItemView(QRectF(0, 0, 116, 88), 7, QStringLiteral("x"), &host.window);
    view->show();
    view->showDismissPopoverNormalMessage(QStringLiteral("first"), 1);
    EXPECT_EQ(view->popoverText(), QStringLiteral("first"));
    QNDismissPopoverController* first = view->messageController();
    view->showDismissPopoverErrorsMessage(QString(), 1);  // no text: the first stays
    EXPECT_EQ(view->messageController(), first);
    view->showDismissPopoverErrorsMessage(QStringLiteral("second"), 1);
    EXPECT_EQ(view->popoverText(), QStringLiteral("second"));
    EXPECT_NE(view->messageController(), first);
    view->closePopoverIfNeeded();
    EXPECT_EQ(view->messageController(), nullptr);
    view->closePopoverIfNeeded();  // nothing left to close

    view->hide();
    view->showDismissPopoverNormalMessage(QStringLiteral("x"), 1);
    EXPECT_EQ(view->messageController(), nullptr);
}

TEST_F(ItemViewTest, EachTextKindHasItsBackBorderAndBlinkColour) {
    nk::uitest::HostWindow host(300, 200);
    auto* view = new QNLeftToolBarItemView(QRectF(0, 0, 116, 88), 7, QStringLiteral("x"), &host.window);
    view->show();
    const struct {
        const char* kind;
        void (QNLeftToolBarItemView::*show)(const QString&, int);
        QColor colour;
    } kinds[] = {
        {"normal", &QNLeftToolBarItemView::showDismissPopoverNormalMessage, QColor(121, 147, 231, 239)},
        {"error", &QNLeftToolBarItemView::showDismissPopoverErrorsMessage, QColor(236, 43, 61, 239)},
        {"warning", &QNLeftToolBarItemView::showDismissPopoverForciblyMessage, QColor(0, 0, 0, 166)},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        (view->*k.show)(QString::fromLatin1(k.kind), 1);
        QNDismissPopoverController* bubble = view->messageController();
        ASSERT_TRUE(bubble && bubble->dismissView());
        EXPECT_EQ(bubble->dismissView()->popoverBackgroundColor, k.colour);
        EXPECT_EQ(bubble->dismissView()->popoverBorderColor, k.colour);
        EXPECT_EQ(view->QNBasePopoverView::flashlightView()->strokeLight(), k.colour);
        view->closePopoverIfNeeded();
    }
}
