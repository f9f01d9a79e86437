// The content view's notices: a received chat message marks the toolbar's
// chat item and, as the message-notice settings say, shows the chat preview
// beside it; the chat's line for a private chat the engine gave up; the
// video panel's show and hide requests. On the recording engine with a
// manual clock.

#include "MeetingWindowTest.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QTextCursor>
#include "dispatch/QNNotificationNames.h"
#include "meeting/chat/QNChatTextView.h"
#include "records/VLChatMessage.h"
#include "meeting/video/QNMeetingVideoView2.h"
#include "ui/MyBaseView.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/chat/QNMeetingChatPreview.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "records/VLChatMessageInfo.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNDismissChatController.h"

namespace {

class ChatNoticeTest : public MeetingWindowTest {
protected:
    void SetUp() override {
        MeetingWindowTest::SetUp();
        // The chat window exists from start-up, hidden; its panel lays the
        // preview out as its rows.
        QNChatWindowController::registerChatWindowController();
        dispatch->chatWindowController();
        joinAs(7);
        controller->window()->show();
        drainEvents();
    }
    static std::shared_ptr<VLChatMessageInfo> message(qint64 type, const QString& text = QStringLiteral("你好")) {
        auto info = std::make_shared<VLChatMessageInfo>();
        info->setMessageType(type);
        info->setSenderUserID(11);
        info->setSenderUserName(QStringLiteral("bot"));
        auto chat = std::make_shared<VLChatMessage>();
        chat->setText(text);
        info->setChatMessage(chat);
        info->setChatContent({text});
        return info;
    }
    void receive(const std::shared_ptr<VLChatMessageInfo>& info, bool isPublic) {
        nk::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(MeetingNotificationName::chatViewDidReceiveChatMessageInfo),
            QVariantMap{{"messageInfo", QVariant::fromValue(info)}, {"isPublic", isPublic ? "1" : "0"}});
    }
    static void setNotice(const char* publicValue, const char* privateValue) {
        nk::UserDefaults::standard().setString(QStringLiteral("save.msg.notif.chat.public"), publicValue);
        nk::UserDefaults::standard().setString(QStringLiteral("save.msg.notif.chat.private"), privateValue);
    }
    QNLeftToolBarItemView* chatItem() { return view->leftToolBarView()->chatItem(); }
    MyFlashLightView* light() { return chatItem()->QNBasePopoverView::flashlightView(); }
    void resetItem() {
        if (QNDismissPopoverController* shown = view->chatNoticeController()) shown->closePopover();
        drainEvents();
        if (light()) light()->stopAnimation();
        chatItem()->setItemState(0);
        light()->setStrokeLight(QColor());
    }
};

}  // namespace

TEST_F(ChatNoticeTest, AMessageMarksTheChatItemAndShowsThePreviewAsTheSettingsSay) {
    struct Case {
        const char* what;
        const char* publicSetting;
        const char* privateSetting;
        bool isPublic;
        bool preview;
    } const cases[] = {
        {"public, public notices on", "1", "0", true, true},
        {"public, public notices off", "0", "1", true, false},
        {"private, private notices on", "0", "1", false, true},
        {"private, private notices off", "1", "0", false, false},
        {"private, no setting", "1", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetItem();
        setNotice(c.publicSetting, c.privateSetting);
        receive(message(c.isPublic ? VLChatMessageInfo::kPublic : VLChatMessageInfo::kPrivate), c.isPublic);
        EXPECT_EQ(chatItem()->itemState(), 1) << "the new-message state";
        auto* shown = qobject_cast<QNDismissChatController*>(view->chatNoticeController());
        EXPECT_EQ(shown != nullptr, c.preview);
        if (shown) {
            auto* body = qobject_cast<QNDismissChatView*>(shown->dismissView());
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->chatCellView()->findChildren<QNMeetingChatPreview*>().size(), 1)
                << "the chat panel's own row";
            EXPECT_EQ(body->popoverBackgroundColor, QColor(248, 248, 248, 254));
            EXPECT_EQ(body->popoverBorderColor, QColor(176, 176, 176, 254));
            EXPECT_EQ(shown->flashlightView, light());
            EXPECT_TRUE(light()->isBlinking());
        } else {
            EXPECT_FALSE(light()->isBlinking());
            EXPECT_EQ(light()->strokeLight(), QColor(121, 147, 231, 239)) << "the frame's colour only";
        }
    }
}

TEST_F(ChatNoticeTest, NoNoticeStacksOrShowsWhereItCannotBeSeen) {
    setNotice("1", "1");
    receive(message(VLChatMessageInfo::kPublic), true);
    QPointer<QNDismissPopoverController> first = view->chatNoticeController();
    ASSERT_TRUE(first);
    receive(message(VLChatMessageInfo::kPublic, QStringLiteral("second")), true);
    EXPECT_EQ(view->chatNoticeController(), first.data()) << "the second message shows no second preview";
    // Another window's move leaves it; this window's move closes it.
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(MeetingNotificationName::windowWillMove),
                                                 QVariantMap{{"meetingView", QVariant::fromValue<QObject*>(nullptr)}});
    EXPECT_EQ(view->chatNoticeController(), first.data());
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(MeetingNotificationName::windowWillMove),
                                                 QVariantMap{{"meetingView", QVariant::fromValue<QObject*>(view)}});
    EXPECT_EQ(view->chatNoticeController(), nullptr);
    EXPECT_TRUE(!first || first->isCallClosed);

    // My own message echoed back changes nothing.
    resetItem();
    receive(message(VLChatMessageInfo::kSentByMe), true);
    EXPECT_EQ(chatItem()->itemState(), 0);
    EXPECT_EQ(view->chatNoticeController(), nullptr);

    // The video panel filling the screen: the item is marked, no preview.
    view->setIsFullScreenViewMode(true);
    view->setTheFullScreenState(2);
    receive(message(VLChatMessageInfo::kPublic), true);
    EXPECT_EQ(chatItem()->itemState(), 1);
    EXPECT_EQ(view->chatNoticeController(), nullptr);
    // The middle region filling it: the preview points at the item itself.
    resetItem();
    view->setTheFullScreenState(1);
    receive(message(VLChatMessageInfo::kPublic), true);
    ASSERT_NE(view->chatNoticeController(), nullptr);
    EXPECT_EQ(view->chatNoticeController()->popoverController()->positioningView(), chatItem());
    view->setIsFullScreenViewMode(false);
    view->setTheFullScreenState(0);

    // An envelope without its chat message shows nothing.
    resetItem();
    auto empty = message(VLChatMessageInfo::kPublic);
    empty->setChatMessage(nullptr);
    receive(empty, true);
    EXPECT_EQ(chatItem()->itemState(), 1);
    EXPECT_EQ(view->chatNoticeController(), nullptr);

    // While the chat window is up the message is in plain sight.
    resetItem();
    QWidget* chat = dispatch->windowForKey(QStringLiteral("MyChatWindowControllerKey"));
    ASSERT_NE(chat, nullptr);
    chat->show();
    receive(message(VLChatMessageInfo::kPublic), true);
    EXPECT_EQ(chatItem()->itemState(), 0);
    EXPECT_EQ(view->chatNoticeController(), nullptr);
    chat->hide();
}

TEST_F(ChatNoticeTest, ThePreviewTakesThePlaceOfATextMessageAtTheItem) {
    setNotice("1", "1");
    chatItem()->showDismissPopoverErrorsMessage(QStringLiteral("错误"), 1);
    QPointer<QNDismissPopoverController> text = chatItem()->messageController();
    ASSERT_TRUE(text);
    light()->stopAnimation();  // its blink over, the message still up
    receive(message(VLChatMessageInfo::kPublic), true);
    ASSERT_NE(view->chatNoticeController(), nullptr);
    EXPECT_EQ(chatItem()->messageController(), nullptr);
    EXPECT_TRUE(!text || text->isCallClosed) << "the text message closes";
    EXPECT_TRUE(light()->isBlinking()) << "the frame blinks for the preview";
    EXPECT_EQ(view->chatNoticeController()->flashlightView, light());
}

TEST_F(ChatNoticeTest, TheVideoPanelsRequestsLayOutOnlyWhenTheyChangeSomething) {
    auto& notices = nk::NotificationCenter::defaultCenter();
    const auto post = [&notices](const char* name) {
        notices.post(QString::fromLatin1(name), QVariantMap{{"showState", "1"}});
    };
    post(MeetingNotificationName::videoViewShow);
    EXPECT_FALSE(view->isHideVideoContainer());
    const double paneHeight = view->rightContainer()->frame().height();
    EXPECT_TRUE(sameRect(view->videoContainer()->frame(), QRectF(0, paneHeight - 338, 395, 338)));
    // A frame no layout pass would give: a request that changes nothing leaves it.
    const QRectF marker(1, 2, 30, 40);
    view->videoContainer()->setFrame(marker);
    post(MeetingNotificationName::videoViewShow);
    EXPECT_TRUE(sameRect(view->videoContainer()->frame(), marker)) << "shown already: no layout pass";
    post(MeetingNotificationName::videoViewHidden);
    EXPECT_TRUE(view->isHideVideoContainer());
    EXPECT_TRUE(sameRect(view->videoContainer()->frame(), QRectF(0, paneHeight, 395, 338)));
    view->videoContainer()->setFrame(marker);
    post(MeetingNotificationName::videoViewHidden);
    EXPECT_TRUE(sameRect(view->videoContainer()->frame(), marker)) << "hidden already: no layout pass";
}

namespace {
QStringList* g_warnings = nullptr;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (g_warnings && type != QtDebugMsg && type != QtInfoMsg) g_warnings->append(text);
}
}  // namespace

TEST_F(ChatNoticeTest, PressingTheChatItemRefreshesThePanelWithoutAWarning) {
    auto* chat = qobject_cast<QNMeetingChatView*>(dispatch->chatView());
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->checkPublic(), nullptr);
    // I became host without the panel hearing of it: only the press's
    // refreshes bring the host's switch in.
    joinAs(7, VLUserInfo::kRoleOrganizer);
    chat->checkPublic()->setVisible(false);
    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    view->toolBarItemLeftButtonDidPressed(
        nk::Notification{QString(), QVariantMap{{"itemTag", 6}}, std::nullopt});
    drainEvents();
    qInstallMessageHandler(previous);
    g_warnings = nullptr;
    EXPECT_EQ(warnings, QStringList{});
    EXPECT_FALSE(chat->checkPublic()->isHidden()) << "the check buttons' refresh ran";
}

// A private chat I sent while the meeting reconnected, which the engine then
// held over a restart of the service for a receiver who did not come back:
// the engine's word that it will never deliver it gives the sender's chat
// one line saying so, and the end of the meeting later adds none.
TEST_F(ChatNoticeTest, APrivateChatTheEngineGaveUpGetsOneFailureLineInMyChat) {
    connectEngine();
    dispatch->installBroadcastManagerEventDelegate(dispatch);
    FakeRoutine* engine = FakeEngine::current();
    ASSERT_TRUE(engine && engine->chatSink);
    auto* chat = qobject_cast<QNMeetingChatView*>(dispatch->chatView());
    ASSERT_NE(chat, nullptr);
    auto bob = std::make_shared<VLUserInfo>();
    bob->setUserID(12);
    bob->setUserName(QStringLiteral("bob"));
    center->insertOrUpdateUserSessionByInfo(bob);
    auto post = [](const char* name) { nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), QVariantMap{}); };
    auto failureLines = [chat] {
        QStringList lines;
        for (const auto& info : chat->chatAllList())
            if (info->messageType() == VLChatMessageInfo::kSystem) lines << info->chatContent().join(QString());
        return lines;
    };

    post(QNNotificationName::willStartReconnect);
    chat->setSendTargetID(12);
    chat->textInputView()->textCursor().insertText(QStringLiteral("仅给bob"));
    chat->textInputViewChatSendButtonDidPress();
    ASSERT_EQ(engine->count("ChatWithPersion"), 1);
    ASSERT_EQ(chat->sentWhileReconnecting().size(), 1);
    const QString sent = chat->sentWhileReconnecting().first()->chatMessage()->text();
    // The rejoin is in: what the engine holds now is its own to report.
    post(QNNotificationName::joinSuccessBroadcastReceive);
    drainEvents();
    EXPECT_EQ(failureLines(), QStringList{});

    engine->chatSink->OnChatWithPersionFailed(sent.toStdString(), "<SPAN>仅给bob</SPAN>");
    EXPECT_TRUE(nk::test::waitFor([&] { return !failureLines().isEmpty(); }, 10000));
    EXPECT_EQ(failureLines(), QStringList{QStringLiteral("私聊消息发送失败，请稍后重试：仅给bob")});
    post(QNNotificationName::didSelfLeaveBroadcastFor);
    drainEvents();
    EXPECT_EQ(failureLines().size(), 1) << failureLines().join('\n').toStdString();
}
