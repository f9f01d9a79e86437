// The toolbar's audio, video and more menus and the host's participant menu:
// rows by role, state, cameras and saved size, titles widened, headings,
// enabled states and check marks, and the choice posted on a later turn.

#include "ToolbarTestSupport.h"
#include "FirstState.h"
#include "bridge/CameraCaptureCalls.h"
#include "center/QNMeetingCenter.h"
#include "meeting/toolbar/MyMenuHelper.h"
#include "platform/UserDefaults.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyMenuTitleView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMenu.h"
#include "ui/QNMenuItem.h"

#include <QAction>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr qint64 kMe = 7;

struct FakeCameras : CameraCaptureCalls {
    FakeCameras() { CameraCaptureCalls::install(this); }
    ~FakeCameras() override { CameraCaptureCalls::install(nullptr); }
    QVariantList getCurrentCameraInfos() override { return cameras; }
    QVariantList cameras;
};

QVariantMap camera(const QString& unique, const QString& localized = QString()) {
    QVariantMap record{{QStringLiteral("uniqueName"), unique}};
    if (!localized.isNull()) record.insert(QStringLiteral("localizedName"), localized);
    return record;
}

class MenusTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        center = QNMeetingCenter::sharedInstance();
    }
    void TearDown() override {
        menus.clear();
        drainEvents();
    }
    std::shared_ptr<QNUserSession> user(qint64 id, qint64 role, quint32 status = 0, qint64 type = 0, qint64 order = 0) {
        return toolbarTestUser(id, role, status, type, order);
    }
    void me(qint64 role) {
        center->setMyUserID(kMe);
        user(kMe, role);
    }
    QNMenu* keep(QNMenu* menu) {
        if (menu) menus.emplace_back(menu);
        return menu;
    }
    // The shown rows' tags, 0 for a separator.
    static QList<qint64> tags(QMenu* menu) {
        QList<qint64> out;
        for (QAction* a : menu->actions())
            if (a->isVisible()) out << (a->isSeparator() ? 0 : MyMenuHelper::tagOfAction(a));
        return out;
    }
    static QAction* row(QMenu* menu, qint64 tag) {
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && MyMenuHelper::tagOfAction(a) == tag) return a;
        return nullptr;
    }
    // Chooses `tag` and answers the one notice posted on the later turn.
    QVariantMap choose(QMenu* menu, qint64 tag, const char* name) {
        PostRecorder posts({QString::fromLatin1(name)});
        QAction* a = row(menu, tag);
        EXPECT_NE(a, nullptr);
        if (!a) return {};
        a->trigger();
        EXPECT_TRUE(posts.posts.empty());  // not from within the action
        drainEvents();
        EXPECT_EQ(posts.posts.size(), 1u);
        return posts.posts.empty() ? QVariantMap() : posts.posts.front().object;
    }

    QNMeetingCenter* center = nullptr;
    std::vector<std::unique_ptr<QNMenu>> menus;
};

const QString kSpaces(11, QLatin1Char(' '));

}  // namespace

TEST_F(MenusTest, TitlesWidenWhenShortAndStayWhenLongOrEmpty) {
    EXPECT_EQ(MyMenuHelper::testWidthString(QStringLiteral("帮助")), QStringLiteral("帮助") + kSpaces);
    EXPECT_EQ(MyMenuHelper::testWidthString(QStringLiteral("设置")), QStringLiteral("设置") + kSpaces);
    const QString long1 = QStringLiteral("获取主持人身份获取主持人身份");
    EXPECT_EQ(MyMenuHelper::testWidthString(long1), long1);
    EXPECT_EQ(MyMenuHelper::testWidthString(QLatin1String("")), QString(""));
    EXPECT_EQ(MyMenuHelper::testWidthString(QString()), QStringLiteral("  "));
}

TEST_F(MenusTest, TheAudioMenuHasItsHeadingsCheckedDevicesAndTelephoneRow) {
    QNMenu* menu = keep(MyMenuHelper::sharedInstance().menuAudioInfoWithUserRole(0));
    EXPECT_EQ(tags(menu), (QList<qint64>{102, 131, 0, 101, 111, 0, 103, 104}));
    EXPECT_GE(menu->minimumWidth(), 140);
    auto* heading = qobject_cast<QNMenuItem*>(row(menu, 102));
    ASSERT_NE(heading, nullptr);
    EXPECT_FALSE(heading->isEnabled());
    auto* title = qobject_cast<MyMenuTitleView*>(heading->contentView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->labelTitle()->text(), QStringLiteral("麦克风"));
    EXPECT_EQ(title->size(), QSize(120, 22));
    EXPECT_TRUE(row(menu, 131)->isChecked());
    EXPECT_TRUE(row(menu, 111)->isChecked());
    EXPECT_FALSE(row(menu, 104)->isEnabled());
    EXPECT_TRUE(row(menu, 103)->text().startsWith(QStringLiteral("呼叫我的电话")));

    const QVariantMap chosen = choose(menu, 131, "leftToolBarItem_rightMenuItemDidPressed:");
    EXPECT_EQ(chosen.value(QStringLiteral("itemTag")).toString(), QStringLiteral("131"));
    EXPECT_EQ(chosen.value(QStringLiteral("itemState")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(chosen.contains(QStringLiteral("representedObject")));

    center->setMyTelphoneIsActivate(true);
    QNMenu* phone = keep(MyMenuHelper::sharedInstance().menuAudioInfoWithUserRole(0));
    EXPECT_TRUE(row(phone, 103)->text().startsWith(QStringLiteral("挂断我的电话")));
}

TEST_F(MenusTest, TheVideoMenuListsTheCamerasAndChecksOnlyTheSavedOneWithASize) {
    FakeCameras cams;
    cams.cameras = {camera("usb-1", "A&B"), camera("usb-2")};
    auto& defaults = nk::UserDefaults::standard();
    const struct {
        const char* name;
        const char* saved;
        const char* width;
        const char* height;
        bool firstOn, secondOn;
        qint64 switchTag;
    } cases[] = {
        {"saved second with a size", "usb-2", "640", "480", false, true, 204},
        {"saved first, width 0", "usb-1", "0", "480", false, false, 203},
        {"saved first, height 0", "usb-1", "640", "0", false, false, 203},
        {"a saved name no camera has", "usb-9", "640", "480", false, false, 204},
        {"nothing saved", nullptr, nullptr, nullptr, false, false, 203},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"save.video.uniqueName", "save.video.width", "save.video.height"})
            defaults.remove(QString::fromLatin1(key));
        if (c.saved) defaults.setString(QStringLiteral("save.video.uniqueName"), QString::fromLatin1(c.saved));
        if (c.width) defaults.setString(QStringLiteral("save.video.width"), QString::fromLatin1(c.width));
        if (c.height) defaults.setString(QStringLiteral("save.video.height"), QString::fromLatin1(c.height));
        QNMenu* menu = keep(MyMenuHelper::sharedInstance().menuVideoInfoWithUserRole(0));
        EXPECT_EQ(tags(menu), (QList<qint64>{201, 211, 212, 0, c.switchTag, 0, 202}));
        EXPECT_EQ(row(menu, 211)->isChecked(), c.firstOn);
        EXPECT_EQ(row(menu, 212)->isChecked(), c.secondOn);
    }
    QNMenu* menu = menus.back().get();
    // "&" is shown as itself, the unique name stands in for a missing localized one.
    EXPECT_EQ(row(menu, 211)->text(), QStringLiteral("A&&B") + kSpaces);
    EXPECT_EQ(row(menu, 212)->text(), QStringLiteral("usb-2") + kSpaces);
    const QVariantMap chosen = choose(menu, 212, "leftToolBarItem_rightMenuItemDidPressed:");
    EXPECT_EQ(chosen.value(QStringLiteral("itemTag")).toString(), QStringLiteral("212"));
    EXPECT_EQ(chosen.value(QStringLiteral("representedObject")).toMap(), camera("usb-2"));

    // No camera, and an entry that is no description.
    cams.cameras.clear();
    EXPECT_EQ(tags(keep(MyMenuHelper::sharedInstance().menuVideoInfoWithUserRole(0))),
              (QList<qint64>{201, 0, 203, 0, 202}));
    cams.cameras = {QStringLiteral("odd")};
    QNMenu* odd = keep(MyMenuHelper::sharedInstance().menuVideoInfoWithUserRole(0));
    EXPECT_EQ(row(odd, 211)->text(), QStringLiteral("  "));
    EXPECT_EQ(row(odd, 211)->data().toString(), QStringLiteral("odd"));
}

TEST_F(MenusTest, TheMoreMenuStartsWithTheHostsRowsOrTheClaimRow) {
    // Outside a meeting, and as an attendee: the claim row.
    QNMenu* outside = keep(MyMenuHelper::sharedInstance().menuMoresInfoWithUserRole(0));
    EXPECT_EQ(tags(outside), (QList<qint64>{417, 0, 306, 310, 304, 0, 305}));
    me(VLUserInfo::kRoleLecturer);
    EXPECT_EQ(tags(keep(MyMenuHelper::sharedInstance().menuMoresInfoWithUserRole(0))).front(), 417);

    me(VLUserInfo::kRoleOrganizer);
    QNMenu* host = keep(MyMenuHelper::sharedInstance().menuMoresInfoWithUserRole(0));
    EXPECT_EQ(tags(host), (QList<qint64>{302, 303, 0, 306, 310, 304, 0, 305}));
    EXPECT_TRUE(row(host, 302)->text().startsWith(QStringLiteral("录制 ")));
    EXPECT_TRUE(row(host, 303)->text().startsWith(QStringLiteral("锁定 ")));
    QMenu* settings = row(host, 306)->menu();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(tags(settings), (QList<qint64>{307, 0, 104, 202, 0, 308, 0}));
    EXPECT_FALSE(row(settings, 104)->isEnabled());
    EXPECT_TRUE(row(settings, 202)->isEnabled());

    center->setRecordingStatus(QNMeetingCenter::kRecording | QNMeetingCenter::kRecordingPaused);
    center->setBroadcastLocked(1);
    QNMenu* busy = keep(MyMenuHelper::sharedInstance().menuMoresInfoWithUserRole(0));
    EXPECT_TRUE(row(busy, 302)->text().startsWith(QStringLiteral("录制中")));
    EXPECT_TRUE(row(busy, 303)->text().startsWith(QStringLiteral("解除锁定")));
    center->setRecordingStatus(QNMeetingCenter::kRecordingPaused);
    EXPECT_TRUE(row(keep(MyMenuHelper::sharedInstance().menuMoresInfoWithUserRole(0)), 302)
                    ->text()
                    .startsWith(QStringLiteral("录制 ")));
}

TEST_F(MenusTest, TheParticipantMenuOffersTheHostsActionsByRoleAndClient) {
    const qint64 pc = 0, web = 1, ipad = 7, phone = 10, mac = 11, telephone = 12;
    const struct {
        const char* name;
        qint64 myRole;
        qint64 id;  // kMe: my own row
        qint64 role;
        qint64 type;
        quint32 status;
        qint64 order;
        QList<qint64> rows;  // null: no menu
        bool menu;
    } cases[] = {
        {"not host: only the hidden row", 0, 42, 0, pc, VLUserInfo::kStatusHandup, 0, {}, true},
        {"host, a PC attendee with a raised hand", 1, 42, 0, pc, VLUserInfo::kStatusHandup, 0, {401, 405, 416, 403, 407}, true},
        {"host, a pinned Mac presenter", 1, 42, 2, mac, 0, 3, {402, 406, 416, 407}, true},
        {"host, another host", 1, 42, 1, pc, 0, 0, {401, 405, 407}, true},
        {"host, an iPad", 1, 42, 0, ipad, 0, 0, {401, 416, 407}, true},
        {"host, an Android phone", 1, 42, 0, phone, 0, 0, {401, 416, 407}, true},
        {"host, a web client", 1, 42, 0, web, 0, 0, {401, 407}, true},
        {"host, a telephone", 1, 42, 0, telephone, 0, 0, {401, 407}, true},
        {"host, a presenter on a web client", 1, 42, 2, web, 0, 0, {401, 406, 407}, true},
        {"host, my own row with my hand raised", 1, kMe, 1, pc, VLUserInfo::kStatusHandup, 0, {405, 403}, true},
        {"host and presenter, my own row", 3, kMe, 3, pc, 0, 0, {}, false},
        {"a participant the center does not hold", 1, 404, 0, pc, 0, 0, {}, false},
        {"user id 0", 1, 0, 0, pc, 0, 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nk::resetAllForTests();
        center = QNMeetingCenter::sharedInstance();
        center->setMyUserID(kMe);
        if (c.id != kMe) user(kMe, c.myRole);
        if (c.id != 404 && c.id != 0) user(c.id, c.id == kMe ? c.myRole : c.role, c.status, c.type, c.order);
        QNMenu* menu = keep(MyMenuHelper::sharedInstance().menuMoresUserWithUserRole(c.role, c.id));
        ASSERT_EQ(menu != nullptr, c.menu);
        if (!menu) continue;
        QList<qint64> shown;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) shown << MyMenuHelper::tagOfAction(a);
        EXPECT_EQ(shown, c.rows);
        // The hidden first row is always there.
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_FALSE(menu->actions().front()->isVisible());
        EXPECT_EQ(MyMenuHelper::tagOfAction(menu->actions().front()), 0);
    }
}

TEST_F(MenusTest, EjectingParticipant42PostsItsTagStateAndId) {
    me(VLUserInfo::kRoleOrganizer);
    user(42, 0);
    QNMenu* menu = keep(MyMenuHelper::sharedInstance().menuMoresUserWithUserRole(0, 42));
    const QVariantMap chosen = choose(menu, 407, "contactViewCell_moreMenuItemDidPressed:");
    EXPECT_EQ(chosen.value(QStringLiteral("itemTag")).toString(), QStringLiteral("407"));
    EXPECT_EQ(chosen.value(QStringLiteral("itemState")).toString(), QStringLiteral("0"));
    EXPECT_EQ(chosen.value(QStringLiteral("itemUserID")).toString(), QStringLiteral("42"));
    EXPECT_EQ(chosen.value(QStringLiteral("itemView")).value<QObject*>(), row(menu, 407));
    EXPECT_TRUE(row(menu, 407)->text().startsWith(QStringLiteral("请出")));
}
