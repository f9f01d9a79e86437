// The chat panel's targets: the drop-down's size, the target rules (my own
// row, a telephone participant, a forbidden chat kind), the notices, and the
// room events that change the target list.

#include "../support/RecordingBanners.h"
#include "ChatTestSupport.h"
#include "center/CenterNotificationNames.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNChatPopupButton.h"
#include "meeting/chat/QNChatSelectUserView.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNMenu.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNTableView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

using namespace nk::chattest;

namespace {

// Checks who a chat message would go to and how the panel shows it. Participants enter center
// through participant(), room events are posted by hand, and the results are read from
// sendTargetID, the selector's title, the bubble, the banners and the drop-down's list. Center has
// to be changed before the matching notification is posted, because the payload carries little
// more than ids and the panel looks up the rest. Tests call open() themselves, so they can prepare
// people and permissions first and choose whether the window is shown.
class ChatTargets : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        AnchoredBannerCalls::install(&banners);
        center->setIsMeetingReach(true);
        // Set before a panel exists. TearDown removes the key again so that the value does not
        // reach later tests.
        nk::UserDefaults::standard().setValue(QString::fromLatin1(nk::settingskeys::kNotifUserSystem), "1");
        participant(kMe, "Me");
    }
    void TearDown() override {
        panel.reset();
        nk::UserDefaults::standard().remove(QString::fromLatin1(nk::settingskeys::kNotifUserSystem));
        nk::resetAllForTests();
        ChatTest::TearDown();
    }
    // With visible false the panel is built but never shown, which suits tests of sizes and of the
    // silent case. The assertion below ends this helper only; the calling test goes on after a
    // failure.
    void open(bool visible = true) {
        panel = std::make_unique<QNMeetingChatView>(QRectF(0, 0, 400, 600));
        if (!visible) return;
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // Uses the callback for a participant announced by the room. Calling it again with a known id
    // updates that person, which is how a test changes a role. Tests that need the panel to react
    // post the notification separately.
    void participant(qint64 id, const QString& name, qint64 type = 0, qint64 role = 0) {
        auto user = std::make_shared<VLUserInfo>();
        user->setUserID(id);
        user->setUserName(name);
        user->setUserType(type);
        user->setRole(role);
        center->broadcastManagerDidReceiveOtherUser(user);
    }
    // Handlers have run by the time this returns, so tests check the outcome on the next line.
    static void post(const char* name, const QVariantMap& payload) {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), payload);
    }
    // What the drop-down would show now.
    QRectF dropDown() {
        // Sends the announcement without opening the menu, whose own event loop would block the
        // test. The call is not a mere query: it sizes the list by the current rows and then
        // rebuilds them, so two calls in a row can give different heights.
        panel->chatTargetSelector()->postWillPopUp();
        return panel->selectUserView()->frame();
    }
    QString selectorTitle() const { return panel->chatTargetSelector()->cell().title(); }
    // Leaves the bubble open, and gives an empty string when there is none.
    QString bubble() const {
        QNDismissPopoverController* c = panel->chatTargetSelector()->popoverController();
        return c && c->dismissView() ? c->dismissView()->text() : QString();
    }

    RecordingBanners banners;
    std::unique_ptr<QNMeetingChatView> panel;
};

TEST_F(ChatTargets, TheDropDownIsSizedByTheRowsShownBeforeItsRebuild) {
    open(false);
    EXPECT_EQ(selectorTitle(), "所有人");
    EXPECT_EQ(panel->chatTargetSelector()->frame(), QRectF(panel->labelSenderTo()->frame().right() + 6, 3.5, 160, 25));
    participant(41, "Ann");
    participant(42, "Bob");
    // No row shown yet: one row high, at least the selector's width less 6.
    QRectF list = dropDown();
    // One row is 21 * 1.095 = 22.995 high. The list is still empty, so one row is the minimum.
    EXPECT_NEAR(list.height(), 22.995, 1e-9);
    // The selector is 160 wide, and 160 - 6 = 154.
    EXPECT_GE(list.width(), 154);
    EXPECT_GE(panel->selectUserMenu()->minimumWidth(), 160);
    EXPECT_EQ(panel->chatTargetSelector()->menu(), panel->selectUserMenu());
    // Everyone, Ann and Bob. My own entry is left out although SetUp added me to the meeting.
    EXPECT_EQ(panel->selectUserView()->selectTableView()->model()->rowCount(), 3);
    // The second call measures the three rows that the first one built: 21 * 3 * 1.095 = 68.985.
    EXPECT_NEAR(dropDown().height(), 68.985, 1e-9);
    for (qint64 id = 50; id < 59; ++id) participant(id, QStringLiteral("p%1").arg(id));
    post(QNNotificationName::didReceiveOtherUser, {});
    // Everyone and eleven participants make twelve targets, but the height is that of eight rows:
    // 21 * 8 * 1.095 = 183.96.
    EXPECT_NEAR(dropDown().height(), 183.96, 1e-9);
    // Joining empties the list: the next drop-down is one row high again.
    post(QNNotificationName::joinSuccessBroadcastReceive, {});
    EXPECT_EQ(panel->selectUserView()->selectTableView()->model()->rowCount(), 0);
    EXPECT_NEAR(dropDown().height(), 22.995, 1e-9);
    // Another pop-up button's announcement builds nothing.
    QObject other;
    // This frame is one row high, while the last drop-down has since refilled the list. Handling
    // the foreign announcement below would therefore change the size and be noticed.
    const QRectF before = panel->selectUserView()->frame();
    participant(60, "Cy");
    post(QNNotificationName::didReceiveOtherUser, {});
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(QNPopUpButton::kWillPopUpNotification),
                                                 QVariantMap{{"sender", QVariant::fromValue(&other)}});
    EXPECT_EQ(panel->selectUserView()->frame(), before);
}

TEST_F(ChatTargets, ARowClickedInTheOpenMenuClosesItAndSetsTheTarget) {
    participant(41, "Ann");
    participant(42, "Bob");
    open();
    QNChatPopupButton* selector = panel->chatTargetSelector();
    // A QPointer turns null if closing the menu deletes it, so the check after the click cannot
    // touch a dead object.
    QPointer<QNMenu> shown;
    QImage menuShot;
    QRect menuFrame;
    bool clicked = false;
    // Inside the menu's own loop: click Ann's row once the menu is up.
    std::function<void()> step = [&] {
        QNMenu* menu = panel->selectUserMenu();
        QNChatSelectUserView* list = panel->selectUserView();
        // The menu and its list may not be up at the first try, so the step puts itself back on
        // the timer every 10 ms until they are.
        if (!menu || !menu->isVisible() || !list->isVisible()) {
            QTimer::singleShot(10, step);
            return;
        }
        shown = menu;
        // Row 0 is everyone, so row 1 is Ann. Her row widget may not exist or be visible yet,
        // which leads to another try.
        auto* ann = list->selectTableView()->indexWidget(list->selectTableView()->model()->index(1, 0));
        if (!ann || !ann->isVisible()) {
            QTimer::singleShot(10, step);
            return;
        }
        // The picture and the geometry are taken before the click, because the click closes the
        // menu.
        menuShot = menu->grab().toImage();
        menuFrame = menu->geometry();
        clicked = true;
        QTest::mouseClick(ann, Qt::LeftButton);
    };
    // Has to be queued before the selector is clicked: that click does not return until the menu
    // closes, and the timer fires inside the menu's loop.
    QTimer::singleShot(0, step);
    // A hang guard only: the click closes the menu.
    QTimer guard;
    guard.setSingleShot(true);
    // If the row was never clicked, closing the menu here lets the selector's click return, and
    // the assertion on clicked then reports the failure.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (panel->selectUserMenu()) panel->selectUserMenu()->close();
    });
    guard.start(10000);
    QTest::mouseClick(selector, Qt::LeftButton);
    guard.stop();
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(shown && shown->isVisible());
    EXPECT_EQ(panel->sendTargetID(), 41);
    EXPECT_EQ(selectorTitle(), "Ann");
    // The menu opened above the selector, holding the list.
    EXPECT_LE(menuFrame.bottom(), selector->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_GE(menuFrame.width(), 160);
    EXPECT_EQ(panel->selectUserView()->itemList().size(), 3);
    // The image is kept for looking at; no check depends on it.
    menuShot.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("chat-target-menu.png")));
}

TEST_F(ChatTargets, PickingARowOrANameAppliesTheTargetRules) {
    participant(41, "Ann");
    participant(43, "电话", VLUserInfo::kUserTypeTelephone);
    open();
    // A participant from the list: the current name in the selector and the bubble.
    post(MeetingNotificationName::chatSelectUserCellDidSelectMenuCellDidPress,
         {{"itemUserID", "41"}, {"itemUserName", "decorated"}});
    // The menu row sends its id as a string, while the name links further down send a number. The
    // name "decorated" in the payload is not used.
    EXPECT_EQ(panel->sendTargetID(), 41);
    EXPECT_EQ(panel->selectUserView()->selectItemID(), 41);
    EXPECT_EQ(selectorTitle(), "Ann");
    EXPECT_EQ(bubble(), "私聊模式（Ann）");
    EXPECT_TRUE(banners.messages.isEmpty());
    // My own name, a telephone participant and a participant who left change nothing.
    post(MeetingNotificationName::chatCellClickUserName, {{"selectTargetID", kMe}, {"textUserName", "Me"}});
    // Nobody with id 44 was ever added, which stands for a person who has left.
    post(MeetingNotificationName::chatCellClickUserName, {{"selectTargetID", 44}, {"textUserName", "gone"}});
    EXPECT_TRUE(banners.messages.isEmpty());
    post(MeetingNotificationName::chatCellClickUserName, {{"selectTargetID", 43}, {"textUserName", "电话"}});
    // Of the three ignored names the telephone participant alone gets a notice, and the target
    // stays Ann.
    EXPECT_EQ(banners.messages, QStringList{"该用户类型目前不支持私聊！"});
    EXPECT_EQ(panel->sendTargetID(), 41);
    EXPECT_EQ(selectorTitle(), "Ann");
    // Everyone from a name link keeps the link's text.
    post(MeetingNotificationName::chatCellClickUserName, {{"selectTargetID", 0}, {"textUserName", "所有人"}});
    EXPECT_EQ(panel->sendTargetID(), 0);
    EXPECT_EQ(bubble(), "群聊模式（所有人）");
    // With private chat forbidden a participant still becomes the target, with the notice.
    banners.messages.clear();
    // The value 0 forbids private chat. That blocks sending to Ann, not choosing her.
    center->broadcastManagerDidReceiveBroadcastInfoKey("room.enable.private.chat", 0);
    panel->chatSelectUserWithTextLinkOrMenuCellWithUserID(41, "Ann");
    EXPECT_EQ(panel->sendTargetID(), 41);
    EXPECT_EQ(banners.messages, QStringList{"主持人已禁止私聊"});
    EXPECT_EQ(panel->textInputView()->placeholder(), "主持人已经已禁止私聊");
}

TEST_F(ChatTargets, TheHostGetsNoForbiddenNoticeAndTheBoxFollowsTheRole) {
    // Makes me the host by announcing kMe again with the organizer role, before the panel is
    // built.
    participant(kMe, "Me", 0, VLUserInfo::kRoleOrganizer);
    participant(41, "Ann");
    center->broadcastManagerDidReceiveBroadcastInfoKey("room.enable.private.chat", 0);
    open();
    panel->chatSelectUserWithTextLinkOrMenuCellWithUserID(41, "Ann");
    EXPECT_EQ(panel->sendTargetID(), 41);
    EXPECT_TRUE(banners.messages.isEmpty());
    EXPECT_TRUE(panel->checkPrivate()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->checkPrivate()->isChecked());
    // Handing the host role away hides the box.
    participant(kMe, "Me", 0, 0);
    // My role was already lowered in center by the line above, so the panel finds the new state
    // when it handles the event. The two ids travel as strings.
    post(MeetingNotificationName::roomDidCancelRoleOrganizer,
         {{"oldRoleOrganizer", QString::number(kMe)}, {"newRoleOrganizer", "41"}});
    EXPECT_FALSE(panel->checkPrivate()->isVisibleTo(panel.get()));
}

TEST_F(ChatTargets, TheTargetLeavingFallsBackToEveryone) {
    participant(41, "Ann");
    participant(42, "Bob");
    open();
    panel->chatSelectUserWithTextLinkOrMenuCellWithUserID(41, "Ann");
    // No drop-down was opened in this test, so the list is filled by hand; the counts below start
    // from three rows.
    panel->selectUserView()->updateResetAndInsertCurrentUserListInfo();
    ASSERT_EQ(panel->selectUserView()->itemList().size(), 3);
    // Another participant leaving changes the list only.
    center->broadcastManagerDidLoseOtherUser(42);
    // Center has already dropped Bob when this is posted, so a list rebuilt from it goes from
    // three rows to two.
    post(QNNotificationName::didLoseOtherUser, {{"loseUserID", "42"}});
    EXPECT_EQ(panel->sendTargetID(), 41);
    EXPECT_EQ(panel->selectUserView()->itemList().size(), 2);
    EXPECT_TRUE(banners.messages.isEmpty());
    center->broadcastManagerDidLoseOtherUser(41);
    post(QNNotificationName::didLoseOtherUser, {{"loseUserID", "41"}});
    EXPECT_EQ(panel->sendTargetID(), 0);
    EXPECT_EQ(selectorTitle(), "所有人");
    // One notice for the change of target; Bob's leaving added none.
    EXPECT_EQ(banners.messages, QStringList{"聊天用户已离会，变更聊天用户为所有人"});
    EXPECT_EQ(panel->selectUserView()->itemList().size(), 1);
    // Leaving the meeting empties the list but keeps the target and its title.
    panel->chatSelectUserWithTextLinkOrMenuCellWithUserID(0, QString());
    // The list is emptied completely, without even the row for everyone, yet the selector still
    // shows its title.
    post(QNNotificationName::clearMyselfBroadcastLeave, {});
    EXPECT_TRUE(panel->selectUserView()->itemList().isEmpty());
    EXPECT_EQ(selectorTitle(), "所有人");
}

TEST_F(ChatTargets, TwoRowsMakeADropDownTwoRowsHigh) {
    participant(41, "Ann");
    open(false);
    dropDown();  // the rebuild: everyone and Ann
    ASSERT_EQ(panel->selectUserView()->selectTableView()->model()->rowCount(), 2);
    // The first call found no rows and built two, so this one measures 21 * 2 * 1.095 = 45.99.
    EXPECT_NEAR(dropDown().height(), 21 * 2 * 1.095, 1e-9);
}

TEST_F(ChatTargets, TheTargetLeavingWhileTheWindowIsHiddenFallsBackWithoutANotice) {
    participant(41, "Ann");
    // The panel exists but is not shown, which is the one condition that differs from the test of
    // the visible fallback.
    open(false);
    panel->chatSelectUserWithTextLinkOrMenuCellWithUserID(41, "Ann");
    ASSERT_EQ(panel->sendTargetID(), 41);
    // Drops whatever choosing Ann may have raised, so the last check sees her leaving alone.
    banners.messages.clear();
    center->broadcastManagerDidLoseOtherUser(41);
    post(QNNotificationName::didLoseOtherUser, {{"loseUserID", "41"}});
    // The target and the title change just as in a visible window; being hidden suppresses the
    // notice and nothing else checked here.
    EXPECT_EQ(panel->sendTargetID(), 0);
    EXPECT_EQ(selectorTitle(), "所有人");
    EXPECT_TRUE(banners.messages.isEmpty()) << banners.messages.join(' ').toStdString();
}

}  // namespace
