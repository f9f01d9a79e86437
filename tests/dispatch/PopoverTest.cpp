// The toolbar popovers of the camera, chat-permission and microphone events:
// their texts, their items, and when they are left out.

#include "DispatchTest.h"
#include "Journal.h"
#include "dispatch/QNNotificationNames.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

namespace {

// Turns each popover request into a journal line that starts with the item's name, such as
// video.popover(text, 1). The base-button variant gets a different verb, so a test notices when
// the dispatch picks the wrong one.
class Item final : public ToolbarItemCalls {
public:
    Item(Journal* journal, QString name) : m_journal(journal), m_name(std::move(name)) {}
    void showDismissPopoverNormalMessage(const QString& text, int arrow) override {
        // The two-string arg fills %1 and %2 in one pass and leaves %3 for the arrow.
        m_journal->add(QStringLiteral("%1.popover(%2, %3)").arg(m_name, text).arg(arrow));
    }
    void showDismissPopoverMessageAtBaseButton(const QString& text, int arrow) override {
        m_journal->add(QStringLiteral("%1.popoverAtBase(%2, %3)").arg(m_name, text).arg(arrow));
    }

private:
    Journal* m_journal;
    QString m_name;
};

// Answers pointers to its own members, so whoever holds the toolbar must let go of it before it is
// destroyed.
class Toolbar final : public LeftToolbarCalls {
public:
    explicit Toolbar(Journal* journal) : audio(journal, "audio"), handUp(journal, "handUp"), video(journal, "video"), chat(journal, "chat") {}
    ToolbarItemCalls* toolAudio() override { return &audio; }
    ToolbarItemCalls* toolHandUp() override { return &handUp; }
    ToolbarItemCalls* toolVideo() override { return &video; }
    ToolbarItemCalls* toolChatInfo() override { return &chat; }
    Item audio, handUp, video, chat;
};

}  // namespace

class PopoverTest : public DispatchTest {
protected:
    // The base set-up runs first; the shared window then gets the toolbar through which the
    // dispatch finds the items.
    void SetUp() override {
        DispatchTest::SetUp();
        StandInMeetingWindow::shared()->contentView()->setLeftToolbar(&toolbar);
    }
    // The shared window outlives the fixture, so its pointer to the toolbar member is cleared
    // before that member is destroyed.
    void TearDown() override {
        DispatchTest::TearDown();
        StandInMeetingWindow::shared()->contentView()->setLeftToolbar(nullptr);
    }
    QStringList popovers() { return journal.matching(""); }
    Toolbar toolbar{&journal};
};

// Makes all four calls before the queue is drained, so the expected list also fixes that the
// popovers appear in the order of the calls.
TEST_F(PopoverTest, CameraAndMicrophoneNoticesFollowTheirPosts) {
    bool posted = false;
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNNotificationName::didActivateCamera), &observerContext, [&](const nk::Notification&) {
            posted = true;
            EXPECT_TRUE(journal.entries().isEmpty());  // the popover comes after the post
        });
    dispatch->didActivateCamera(manager);
    dispatch->didInactivateCamera(manager);
    dispatch->didActivateMicrophone(manager);
    dispatch->didInactivateMicrophone(manager);
    drain();
    EXPECT_TRUE(posted);
    EXPECT_EQ(popovers(), (QStringList{"video.popover(您的视频已被广播，请确保摄像头处于正常状态, 1)",
                                       "video.popover(您的视频已被关闭, 1)",
                                       "audio.popover(您的语音已被打开，请确保麦克风处于正常状态, 1)",
                                       "audio.popover(您的语音已被关闭, 1)"}))
        << lines(journal);
}

// The microphone still becomes active and its notification is still posted; only the popover is
// left out, because my session has a phone ID.
TEST_F(PopoverTest, NoMicrophoneNoticeWhileMyAudioRunsThroughMyTelephoneLine) {
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(12);
    center->setMyUserID(12);
    // The session for user 12 has to exist before the phone ID can be set on it, and 12 is also my
    // own ID, which makes it my line.
    center->broadcastManagerDidReceiveOtherUser(info);
    center->getUserSessionByID(12)->setUserPhoneID(77);
    record(QString::fromLatin1(QNNotificationName::didActivateMicrophone));
    dispatch->didActivateMicrophone(manager);
    drain();
    EXPECT_TRUE(center->myMicrophoneIsActivate());
    EXPECT_EQ(posts.size(), 1u);
    EXPECT_TRUE(popovers().isEmpty());
}

// The popover's text is chosen when the queued closure runs, not when the change arrives.
// Disabling and then enabling before the drain therefore gives two popovers that both say enabled.
TEST_F(PopoverTest, TwoPermissionChangesBeforeTheirClosuresBothShowTheLatest) {
    dispatch->didSetChattingEnabled(manager, false);
    dispatch->didSetChattingEnabled(manager, true);
    drain();
    EXPECT_EQ(popovers(), (QStringList{"chat.popover(您的聊天功能已设置为打开, 1)",
                                       "chat.popover(您的聊天功能已设置为打开, 1)"}));
    // With a single change before the drain, the closure finds that change still current and
    // reports disabled.
    journal.clear();
    dispatch->didSetChattingEnabled(manager, false);
    drain();
    EXPECT_EQ(popovers(), QStringList{"chat.popover(您的聊天功能已设置为禁止, 1)"});
}
