// The chat panel's tools row: its layout, who sees the permission boxes, a
// click while the server is away, and the notices of the room's chat keys.

#include "../support/RecordingBanners.h"
#include "ChatTestSupport.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"

#include <QAbstractButton>

using namespace nk::chattest;

namespace {

// Holds the panel and the recorded banners for one test. SetUp leaves the panel unmade: a test
// calls open() with the role it needs, so that my user record is in the center before the panel is
// built. The server counts as reachable from the start; a test that wants it away lowers the flag
// itself.
class ChatTools : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        AnchoredBannerCalls::install(&banners);
        center->setIsMeetingReach(true);
    }
    void TearDown() override {
        // The panel goes before the reset, so it is never left alive over shared state that has
        // been reset beneath it.
        panel.reset();
        nk::resetAllForTests();
        ChatTest::TearDown();
    }
    void open(bool host) {
        auto user = std::make_shared<VLUserInfo>();
        user->setUserID(kMe);
        user->setUserName("Me");
        user->setRole(host ? qint64(VLUserInfo::kRoleOrganizer) : 0);
        center->insertUserSessionByID(kMe)->updateSessionUserInfo(user);
        panel = std::make_unique<QNMeetingChatView>(QRectF(0, 0, 300, 600));
    }
    // The center takes the value first and the notification follows, so an observer that looks the
    // key up in the center finds the new value. The notification carries the value as text, 0 as
    // "0".
    void roomKey(const char* key, qint64 value) {
        center->broadcastManagerDidReceiveBroadcastInfoKey(QString::fromLatin1(key), value);
        nk::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(QNNotificationName::didReceiveBroadcastInfoKeyValue),
            QVariantMap{{"key", QString::fromLatin1(key)}, {"value", QString::number(value)}});
    }
    // The panel is never shown in these tests, so isVisible() would be false throughout;
    // isVisibleTo() asks whether a part would show if the panel did. Box and label are listed
    // apart, so one without the other fails the comparison.
    QString visibleBoxes() const {
        QStringList shown;
        if (panel->checkPublic()->isVisibleTo(panel.get())) shown << "public";
        if (panel->labelPublic()->isVisibleTo(panel.get())) shown << "允许群聊";
        if (panel->checkPrivate()->isVisibleTo(panel.get())) shown << "private";
        if (panel->labelPrivate()->isVisibleTo(panel.get())) shown << "允许私聊";
        return shown.join(' ');
    }

    RecordingBanners banners;
    std::unique_ptr<QNMeetingChatView> panel;
};

TEST_F(ChatTools, ARowThreeHundredWidePutsTheEmoticonButtonAt258AndTheLabelsEndAt234) {
    open(true);
    // 258 + 22 = 280 leaves 20 at the right edge of 300, and the labels end 24 before the button.
    EXPECT_EQ(panel->chatEmojiSelectButton()->geometry().x(), 258);
    EXPECT_EQ(panel->chatEmojiSelectButton()->geometry().width(), 22);
    const QRectF label = panel->labelPublic()->frame();
    EXPECT_DOUBLE_EQ(label.x() + label.width(), 234);
    EXPECT_EQ(panel->labelPrivate()->frame(), label);
    // QRect::right() is x + width - 1, hence the 1 added to get the edge where the label starts.
    EXPECT_EQ(panel->checkPublic()->geometry().right() + 1, qRound(label.x()));
    EXPECT_DOUBLE_EQ(panel->labelSenderTo()->frame().x(), 24);
}

TEST_F(ChatTools, TheSendToLabelIsBoldFourteenInDarkGrey) {
    open(false);
    const QNBaseLabel* sendTo = panel->labelSenderTo();
    EXPECT_EQ(sendTo->text(), QStringLiteral("发给"));
    EXPECT_EQ(sendTo->textColor(), QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_TRUE(sendTo->font().bold());
}

TEST_F(ChatTools, OnlyTheHostSeesTheBoxOfTheCurrentMode) {
    open(false);
    EXPECT_EQ(visibleBoxes(), "");
    panel->setSendTargetID(42);
    panel->updateChatMessageCheckButtonState();
    EXPECT_EQ(visibleBoxes(), "");
    panel.reset();
    open(true);
    EXPECT_EQ(visibleBoxes(), "public 允许群聊");
    // A room without either key allows both.
    EXPECT_TRUE(panel->checkPublic()->isChecked());
    EXPECT_TRUE(panel->checkPrivate()->isChecked());
    panel->setSendTargetID(42);
    panel->updateChatMessageCheckButtonState();
    EXPECT_EQ(visibleBoxes(), "private 允许私聊");
}

TEST_F(ChatTools, AClickWhileTheServerIsAwayWarnsAndRevertsTheBox) {
    open(true);
    center->setIsMeetingReach(false);
    const QString unreachable = center->reachabilityStringInfo();
    panel->checkPublic()->click();
    // click() toggles a box that starts checked, so finding it checked again means the panel put
    // it back.
    EXPECT_TRUE(panel->checkPublic()->isChecked());
    EXPECT_EQ(banners.messages, QStringList{unreachable});
}

TEST_F(ChatTools, AChatKeyOfTheCurrentModeShowsItsNoticeAndRefreshes) {
    open(false);
    roomKey("room.enable.public.chat", 0);
    EXPECT_EQ(banners.messages, QStringList{"主持人已禁止群聊"});
    EXPECT_EQ(panel->textInputView()->placeholder(), "主持人已经已禁止群聊");
    // The private key while the target is everyone waits for the next refresh.
    roomKey("room.enable.private.chat", 0);
    EXPECT_EQ(banners.messages, QStringList{"主持人已禁止群聊"});
    panel->setSendTargetID(42);
    roomKey("room.enable.public.chat", 1);
    roomKey("room.enable.private.chat", 1);
    // Four keys have come but two banners: public 0 while the target was everyone, and private 1
    // while it was 42. The other two keys were for the mode not in use.
    EXPECT_EQ(banners.messages, QStringList({"主持人已禁止群聊", "主持人已启用私聊"}));
    EXPECT_EQ(panel->textInputView()->placeholder(), "输入消息...");
}

}  // namespace
