// The left toolbar column's layout and its scale rule; the item table, its
// image names and the network icons chosen by level and reachability; the
// generator draws every picture the table names.

#include "ToolbarTestSupport.h"
#include "ToolbarAssets.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "ui/QNBaseButton.h"

#include <QDir>
#include <QImage>
#include <QWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

QString netIcon(const char* level) {
    return QString::fromUtf8("LeftToolBar-icon-网络状态-") + QString::fromUtf8(level) + QStringLiteral("@2x");
}

class ToolbarTest : public ToolbarFixture {};

}  // namespace

TEST_F(ToolbarTest, ScaleFollowsTheVisibleHeightOfTheScreen) {
    const struct {
        double height;
        double scale;
    } rows[] = {{600, 490.0 / 622}, {700, 590.0 / 622}, {731, 621.0 / 622}, {740, 1.0}, {756, 1.0},
                {1080, 1.0},        {110, 0.0},         {NAN, 1.0}};
    for (const auto& row : rows)
        EXPECT_NEAR(QNLeftToolBarView::fixSizeScaleForVisibleHeight(row.height), row.scale, 1e-9) << row.height;
    EXPECT_NEAR(QNLeftToolBarView::fixSizeScaleForVisibleHeight(600), 0.7878, 1e-4);
    EXPECT_NEAR(QNLeftToolBarView::fixSizeScaleForVisibleHeight(700), 0.9486, 1e-4);
}

TEST_F(ToolbarTest, ColumnStacksTopItemsFromTheTopAndBottomItemsSixAboveTheBottom) {
    const struct {
        double visible;
        double s;
    } rows[] = {{600, 490.0 / 622}, {740, 1.0}, {-1, 1.0}};  // -1: a window on no screen
    for (const auto& row : rows) {
        QNLeftToolBarView column(QRectF(0, 0, 128, 900));
        column.setVisibleHeightForTests(row.visible);
        column.layoutAllSubviews();
        const double w = 116 * row.s, h = 88 * row.s;
        EXPECT_NEAR(column.fixSizeScale(), row.s, 1e-9);
        ASSERT_EQ(column.topItems().size(), 4);
        ASSERT_EQ(column.bottomItems().size(), 3);
        const QNLeftToolBarItemView* top[] = {column.audioItem(), column.videoItem(), column.shareItem(),
                                              column.chatItem()};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(column.topItems().at(i), top[i]);
            EXPECT_TRUE(sameRect(top[i]->frame(), QRectF(6, 900 - (i + 1) * h, w, h))) << row.visible << " " << i;
            EXPECT_NEAR(top[i]->fixSizeScale(), row.s, 1e-9);
        }
        const QNLeftToolBarItemView* bottom[] = {column.handItem(), column.moreItem(), column.netStateItem()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(column.bottomItems().at(i), bottom[i]);
            EXPECT_TRUE(sameRect(bottom[i]->frame(), QRectF(6, 6 + (2 - i) * h, w, h))) << row.visible << " " << i;
        }
    }
    QNLeftToolBarView column(QRectF(0, 0, 128, 900));
    column.setVisibleHeightForTests(600);
    column.layoutAllSubviews();
    EXPECT_NEAR(column.audioItem()->frame().width(), 91.4, 0.05);
    EXPECT_NEAR(column.audioItem()->frame().height(), 69.3, 0.05);
}

TEST_F(ToolbarTest, ItemsStartWithTheirTagsAndTheHandRaised) {
    QNLeftToolBarView column(QRectF(0, 0, 128, 900));
    const struct {
        const QNLeftToolBarItemView* item;
        qint64 tag;
        qint64 state;
    } rows[] = {{column.audioItem(), 1, 0}, {column.videoItem(), 4, 0}, {column.shareItem(), 5, 0},
                {column.chatItem(), 6, 0},  {column.handItem(), 7, 1},  {column.moreItem(), 8, 0},
                {column.netStateItem(), 9, 0}};
    for (const auto& row : rows) {
        ASSERT_TRUE(row.item);
        EXPECT_EQ(row.item->itemTag(), row.tag);
        EXPECT_EQ(row.item->itemState(), row.state) << row.tag;
        EXPECT_EQ(row.item->parentWidget(), &column);
    }
    EXPECT_TRUE(column.netStateItem()->leftBaseButton()->isEnabled());
    EXPECT_FALSE(column.netStateItem()->rightBaseButton()->isEnabled());
}

TEST_F(ToolbarTest, TableNamesEveryPictureOfEveryTag) {
    const QNLeftToolBarInfo& info = QNLeftToolBarInfo::sharedInstance();
    const struct {
        qint64 tag;
        const char* key;
        const char* name;  // null: the key is absent
    } rows[] = {{1, "imageNormal", "LeftToolBar-btn-正常-取消静音@2x"},
                {1, "imageCheckHover", "LeftToolBar-btn-浮动大-静音@2x"},
                {1, "imageDisable", nullptr},
                {1, "hasTriangle", "1"},
                {3, "imageCheckSelect", "LeftToolBar-btn-选中-电话静音@2x"},
                {4, "imageCheckDisable", "LeftToolBar-btn-停用-停止视频@2x"},
                {4, "imageCut", "LeftToolBar-btn-浮动小-打开视频@2x"},
                {4, "imageSmall", "LeftToolBar-btn-浮动小-打开视频@2x"},
                {5, "imageDisable", "LeftToolBar-btn-停用-数据@2x"},
                {5, "hasTriangle", "0"},
                {6, "imageCheckNormal", "LeftToolBar-btn-正常-有新消息@2x"},
                {7, "imageCheckNormal", "LeftToolBar-btn-正常-取消举手@2x"},
                {8, "imageCheckNormal", "LeftToolBar-btn-正常-更多@2x"},
                {9, "imageCheckCut", "LeftToolBar-icon-网络状态-full@2x"},
                {9, "imageDisable", nullptr},
                {16, "imageHover", "LeftToolBar-btn-浮动大-三角更多@2x"},
                {16, "hasTriangle", nullptr},
                {16, "itemTag", "16"}};
    for (const auto& row : rows) {
        const QVariantMap entry = info.itemInfoByTag(row.tag);
        const QString key = QString::fromLatin1(row.key);
        if (!row.name) EXPECT_FALSE(entry.contains(key)) << row.tag << " " << row.key;
        else EXPECT_EQ(entry.value(key).toString(), QString::fromUtf8(row.name)) << row.tag << " " << row.key;
    }
    for (qint64 tag : {0, 2, 10, 15, 17, -1}) {
        EXPECT_FALSE(info.hasItemInfo(tag)) << tag;
        EXPECT_TRUE(info.itemInfoByTag(tag).isEmpty()) << tag;
    }
    EXPECT_EQ(QNLeftToolBarInfo::imageNameSourceKey(QStringLiteral("a")), QStringLiteral("aSourceData"));
    EXPECT_EQ(QNLeftToolBarInfo::imageNameSourceKey(QString()), QStringLiteral("SourceData"));
}

TEST_F(ToolbarTest, NetworkIconFollowsTheLevelAndTheServerReach) {
    QNLeftToolBarInfo& info = QNLeftToolBarInfo::sharedInstance();
    const struct {
        int level;
        bool reach;
        const char* icon;
    } rows[] = {{90, true, "full"}, {255, true, "full"}, {89, true, "缺1"}, {80, true, "缺1"}, {79, true, "缺2"},
                {70, true, "缺2"},  {69, true, "缺3"},   {50, true, "缺3"}, {49, true, "缺4"}, {10, true, "缺4"},
                {9, true, "无"},    {0, true, "无"},     {90, false, "无"}, {255, false, "无"}};
    for (const auto& row : rows) {
        QNMeetingCenter::sharedInstance()->setIsMeetingReach(row.reach);
        info.resetNetStateImageFileWithLevel(quint8(row.level));
        const QVariantMap entry = info.itemInfoByTag(9);
        for (const char* key : {"imageCut", "imageCheckCut", "imageSmall", "imageCheckSmall", "imageHover",
                                "imageCheckHover", "imageSelect", "imageCheckSelect", "imageNormal",
                                "imageCheckNormal"})
            EXPECT_EQ(entry.value(QString::fromLatin1(key)).toString(), netIcon(row.icon)) << row.level << key;
    }
}

TEST_F(ToolbarTest, ChangedIconDropsTheOldCachesAndPostsOnceOnALaterTurn) {
    QNLeftToolBarInfo& info = QNLeftToolBarInfo::sharedInstance();
    PostRecorder recorder({QString::fromLatin1(MeetingNotificationName::toolBarResetNetStateImage)});
    const QString oldKey = QNLeftToolBarInfo::imageNameSourceKey(netIcon("full"));
    info.setItemInfoValue(9, oldKey, QStringLiteral("cached"));

    // The icon already shown: nothing is cleaned or posted.
    info.resetNetStateImageFileWithLevel(95);
    drainEvents();
    EXPECT_TRUE(info.itemInfoByTag(9).contains(oldKey));
    EXPECT_TRUE(recorder.posts.empty());

    info.resetNetStateImageFileWithLevel(40);
    EXPECT_TRUE(recorder.posts.empty());  // not before the main loop turns
    info.resetNetStateImageFileWithLevel(30);  // the same icon again
    drainEvents();
    ASSERT_EQ(recorder.posts.size(), 1u);
    EXPECT_FALSE(info.itemInfoByTag(9).contains(oldKey));
    const QVariantMap object = recorder.posts.front().object;
    EXPECT_EQ(object.value(QStringLiteral("itemTag")).toString(), QStringLiteral("9"));
    EXPECT_EQ(object.value(QStringLiteral("itemInfo")).toMap().value(QStringLiteral("imageNormal")).toString(),
              netIcon("缺4"));
    EXPECT_EQ(info.netStateImageIndex(), 1);
}

TEST_F(ToolbarTest, ResetWithItemInfoTakesTheFullIconForAnEmptyName) {
    QVariantMap entry;
    QNLeftToolBarInfo::resetNetStateImageWithItemInfo(entry, QString());
    EXPECT_EQ(entry.size(), 10);
    EXPECT_EQ(entry.value(QStringLiteral("imageCheckSelect")).toString(), netIcon("full"));
    entry.insert(QNLeftToolBarInfo::imageNameSourceKey(netIcon("full")), 1);
    entry.insert(QStringLiteral("imageDisable"), QStringLiteral("x"));
    entry.insert(QStringLiteral("xSourceData"), 2);
    QNLeftToolBarInfo::cleanCachedImageDataWithItemInfo(entry);
    EXPECT_FALSE(entry.contains(QNLeftToolBarInfo::imageNameSourceKey(netIcon("full"))));
    EXPECT_TRUE(entry.contains(QStringLiteral("xSourceData")));  // the Disable keys are not visited
}

TEST_F(ToolbarTest, GeneratorDrawsEveryPictureTheTableNames) {
    QStringList named;
    for (qint64 tag : {1, 3, 4, 5, 6, 7, 8, 16})
        for (const QVariant& value : QNLeftToolBarInfo::sharedInstance().itemInfoByTag(tag)) {
            const QString name = value.toString();
            if (name.startsWith(QStringLiteral("LeftToolBar-"))) named << name;
        }
    for (const char* level : {"full", "缺1", "缺2", "缺3", "缺4", "无"}) named << netIcon(level);
    named.removeDuplicates();
    EXPECT_EQ(named.size(), 55 + 6);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(ToolbarAssets::write(dir.path()));
    const QStringList drawn = ToolbarAssets::names();
    for (const QString& name : named) {
        EXPECT_TRUE(drawn.contains(name)) << name.toStdString();
        const QImage image(dir.filePath(name + QStringLiteral(".png")));
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        const bool triangle = name.contains(QString::fromUtf8("三角更多"));
        EXPECT_EQ(image.size(), QSize(triangle ? 56 : 168, 168)) << name.toStdString();
    }
    for (const char* kind : {"开始录制", "暂停", "停止可用", "停止不可用"}) {
        const QString name = QString::fromUtf8("Settings-更多-录制-") + QString::fromUtf8(kind) + QStringLiteral("@2x");
        EXPECT_FALSE(QImage(dir.filePath(name + QStringLiteral(".png"))).isNull()) << name.toStdString();
    }
}

TEST_F(ToolbarTest, TheColumnDrawsItsPicturesAndTheNetworkLevel) {
    QWidget host;
    host.resize(128, 740);
    host.setStyleSheet(QStringLiteral("background: white"));
    auto* column = new QNLeftToolBarView(QRectF(0, 0, 128, 740), &host);
    column->setVisibleHeightForTests(1080);
    column->layoutAllSubviews();
    QNLeftToolBarInfo::sharedInstance().resetNetStateImageFileWithLevel(60);  // "缺3": two orange bars
    drainEvents();
    host.show();
    const QImage image = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QStringLiteral("screenshots/toolbar-column.png"));
    // Each item's main button shows a picture: ink in its square.
    for (const QNLeftToolBarItemView* item : column->topItems()) {
        const QRect square(item->leftBaseButton()->mapTo(&host, QPoint()), item->leftBaseButton()->size());
        int ink = 0;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x) ink += qGray(image.pixel(x, y)) < 160;
        EXPECT_GT(ink, 30) << item->itemTag();
    }
    const QRect net(column->netStateItem()->leftBaseButton()->mapTo(&host, QPoint()),
                    column->netStateItem()->leftBaseButton()->size());
    int orange = 0;
    for (int y = net.top(); y <= net.bottom(); ++y)
        for (int x = net.left(); x <= net.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            orange += c.red() > 200 && c.green() > 100 && c.green() < 160 && c.blue() < 90;
        }
    EXPECT_GT(orange, 20);
}
