// The invite dialog on the recording engine and center, on a manual clock:
// the host's and the others' layout, the invitation text on the clipboard,
// and the host's telephone call-out from the dialog.

#include "DialogTest.h"
#include "center/CenterNotificationNames.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/dialogs/QNInviteUserWindowController.h"
#include "meeting/dialogs/QNMeetingInviteCallView.h"
#include "meeting/dialogs/QNMeetingInviteInfoView.h"
#include "platform/Clock.h"
#include "records/VLUserInfo.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the invite dialog through its own fields and buttons and checks what reaches the pane,
// the clipboard, the center and the recorded engine calls. SetUp makes user 7 a member without the
// host role and stores the meeting's details twice, in the center's own fields and in the login
// answer, so a test can change one and leave the other. Tests get the pane from open(), after
// becomeHost() where the call-out must work. The same dialog serves later openings, so TearDown
// releases it before the base fixture goes.
class InviteDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        meJoined(7, QStringLiteral("林一"));
        center->setMeetingName(QStringLiteral("周会"));
        center->setMeetingGPcode(QStringLiteral("123456"));
        center->setMeetingJoinWebUrl(QStringLiteral("https://meet.example/j/1"));
        center->setMeetingShortUrl(QStringLiteral("https://m.example/s"));
        // The two codes differ, so a text built from "pcode" while "gPcode" is present would show
        // 999999 instead of 123456.
        center->setLoginInfoDictionary({{"confName", "周会"},
                                        {"gPcode", "123456"},
                                        {"pcode", "999999"},
                                        {"shortUrl", "https://m.example/s"},
                                        {"joinWebUrl", "https://meet.example/j/1"}});
        center->setMyPhoneServiceAvailable(true);
    }
    void TearDown() override {
        // Must come before the base TearDown: the kept dialog would otherwise outlast the fixture
        // it was opened on and be found again by the next test.
        nk::meeting::releaseKeptDialog<QNInviteUserWindowController>();
        DialogTest::TearDown();
    }
    // Opens the dialog as the participants panel's invite button does.
    QNMeetingInviteUserView* open() {
        nk::meeting::showInviteUserWindow();
        // A missing controller and one of another type both give null here, so callers that assert
        // on the pane catch either.
        auto* controller = dynamic_cast<QNInviteUserWindowController*>(
            registry()->getWindowControllerWithKey(QStringLiteral("MyInviteUserWindowControllerKey")));
        return controller ? controller->contentPane() : nullptr;
    }
    void becomeHost() {
        // The record carries the id that SetUp joined with, so it changes my own entry instead of
        // adding a second user; the 1 is what turns the organizer role on.
        center->insertOrUpdateUserSessionByInfo(record(7, 1, QStringLiteral("林一")));
    }

    // As a fixture member the clock is in place before SetUp runs and stays until after TearDown,
    // so timers started by the dialog run on it throughout.
    nk::ManualClock clock;
};

}  // namespace

TEST_F(InviteDialogTest, TheHostSeesTheCallOutBesideTheInformationOthersTheInformationCentred) {
    QNMeetingInviteUserView* pane = open();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->size(), QSize(922, 300));
    EXPECT_EQ(pane->labelTitle()->text(), QStringLiteral("邀请"));
    EXPECT_FALSE(pane->isMyUserRoleOrganizer());
    EXPECT_FALSE(pane->meetingUserCall()->isVisible());
    EXPECT_FALSE(pane->separatorLine()->isVisible());
    // Alone in the pane, the 460 wide block is centred: (922 - 460) / 2 = 231.
    EXPECT_EQ(pane->meetingNameInfo()->frame(), QRectF(231, 0, 460, 244));
    // The keys that commonly confirm or cancel a dialog must leave this one open with its return
    // code untouched. The drain that follows runs queued work first, so a close put off to a later
    // turn would be noticed too.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(pane, key);
    nk::MainDispatcher::drain();
    EXPECT_TRUE(pane->window()->isVisible());
    EXPECT_EQ(pane->returnCode, 0);

    becomeHost();
    // The role changed while the dialog was already showing, so the same pane has to move from the
    // centred layout to the two-part one.
    EXPECT_EQ(open(), pane);  // one dialog for the run
    EXPECT_TRUE(pane->isMyUserRoleOrganizer());
    EXPECT_TRUE(pane->meetingUserCall()->isVisible());
    EXPECT_EQ(pane->meetingUserCall()->frame(), QRectF(0, 0, 460, 244));
    EXPECT_EQ(pane->separatorLine()->frame(), QRectF(460, 39, 1, 184));
    EXPECT_TRUE(pane->separatorLine()->isVisible());
    // The parts sit side by side: the call-out covers 0 to 460, the line takes one unit, and the
    // information runs from 461 to 921 of the 922.
    EXPECT_EQ(pane->meetingNameInfo()->frame(), QRectF(461, 0, 460, 244));

    // The rows come from the meeting's state, the short address first.
    QNMeetingInviteInfoView* info = pane->meetingNameInfo();
    EXPECT_EQ(info->textMeetingName()->text(), QStringLiteral("周会"));
    EXPECT_EQ(info->textMeetingPassword()->text(), QStringLiteral("123456"));
    EXPECT_EQ(info->textMeetingJoinUrl()->text(), QStringLiteral("https://m.example/s"));
    // The value column starts right of "会议地址：" and ends 30 from the edge.
    const double L = info->labelColumnWidth();
    // The right edge does not depend on the label width: 30 + L + 400 - L = 430, which is 460 -
    // 30. With L = 70 the field would start at 100 and be 330 wide.
    EXPECT_EQ(info->textMeetingName()->frame(), QRectF(30 + L, 158, 400 - L, 26));
    // Centred in the 460 wide block: (460 - 168) / 2 = 146.
    EXPECT_EQ(info->buttonCopyString()->frame(), QRectF(146, 45, 168, 26));
}

TEST_F(InviteDialogTest, TheCopiedInvitationReadsExactlyFromTheLoginAnswer) {
    // Each row is a complete login answer with the exact text it must give, including the line
    // break after the last line.
    const struct {
        QVariantMap answer;
        const char* text;
    } rows[] = {
        {{{"confName", "周会"}, {"gPcode", "123456"}, {"pcode", "999999"}, {"shortUrl", "https://m.example/s"},
          {"joinWebUrl", "https://meet.example/j/1"}},
         "会议名称:周会\n会议密码:123456\n会议地址:https://m.example/s\n"},
        // No "gPcode": the "pcode"; an empty short address: the web address.
        {{{"confName", "周会"}, {"pcode", "999999"}, {"shortUrl", ""}, {"joinWebUrl", "https://meet.example/j/1"}},
         "会议名称:周会\n会议密码:999999\n会议地址:https://meet.example/j/1\n"},
        // Missing values stay empty.
        {{}, "会议名称:\n会议密码:\n会议地址:\n"},
    };
    QNMeetingInviteUserView* pane = open();
    ASSERT_NE(pane, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Only the login answer is replaced; the center's own name, code and addresses from SetUp
        // stay. The last row therefore also shows that the copied text does not fall back on them.
        // The pane is already open, so the answer has to be read at the press.
        center->setLoginInfoDictionary(row.answer);
        // Overwrites the previous row's text, so a press that copies nothing fails instead of
        // passing on old content.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        pane->meetingNameInfo()->buttonCopyString()->callInvokeAction(nullptr);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(row.text));
        // The success banner is expected for the row without values as well.
        EXPECT_EQ(banners.messages.last(), QStringLiteral("复制会议链接成功"));
    }
}

TEST_F(InviteDialogTest, AShortAddressArrivingLaterReplacesTheWebAddress) {
    // The short address has to go from both places, since the one in the login answer would be
    // adopted when the dialog opens, as the end of this test shows.
    center->setMeetingShortUrl(QString());
    center->loginInfoDictionary().remove(QStringLiteral("shortUrl"));
    QNMeetingInviteUserView* pane = open();
    ASSERT_NE(pane, nullptr);
    // This one field is watched through the whole test, which works because opening again keeps
    // the same pane.
    QNBaseTextField* address = pane->meetingNameInfo()->textMeetingJoinUrl();
    EXPECT_EQ(address->text(), QStringLiteral("https://meet.example/j/1"));
    // No second open() here: the dialog that is already showing has to follow the notification by
    // itself.
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(QNNotificationName::upgradedMeetingShortUrl),
                                                 QVariantMap{{"shortUrl", "https://m.example/new"}});
    EXPECT_EQ(address->text(), QStringLiteral("https://m.example/new"));
    // A login answer that carries the address is adopted without a request.
    center->loginInfoDictionary().insert(QStringLiteral("shortUrl"), QStringLiteral("https://m.example/answer"));
    open();
    EXPECT_EQ(center->meetingShortUrl(), QStringLiteral("https://m.example/answer"));
    EXPECT_EQ(address->text(), QStringLiteral("https://m.example/answer"));
}

TEST_F(InviteDialogTest, TheHostCallsATelephoneInAndItsMicrophoneIsClosedAsItJoins) {
    becomeHost();
    QNMeetingInviteCallView* call = open()->meetingUserCall();
    // Filling the field is what makes the call button usable; the last check of the sixty-second
    // test shows it disabled again once the field is empty.
    call->textCallPhone()->setText(QStringLiteral("010-12345678"));
    ASSERT_TRUE(call->buttonCallPhone()->isEnabled());
    call->buttonCallPhone()->callInvokeAction(nullptr);
    EXPECT_EQ(calls("RoomCallPhone"), (std::vector<std::string>{R"(RoomCallPhone("010-12345678"))"}));
    // Pending under its digits without the leading zero: the line's user id.
    EXPECT_EQ(center->callTelphoneJoinNumber().value(QStringLiteral("1012345678")), QStringLiteral("NO"));
    // The clock has not moved yet, so the countdown already stands at 59 right after the press.
    EXPECT_EQ(call->buttonCallPhone()->title(), QStringLiteral("(59)"));
    EXPECT_EQ(call->labelCallState()->text(), QStringLiteral("呼叫服务连接中，请稍后。。。"));

    // The id equals the pending key, which is how the joining line is matched to this call.
    auto line = record(1012345678, 0, QStringLiteral("010-12345678"));
    line->setUserType(VLUserInfo::kUserTypeTelephone);
    center->broadcastManagerDidReceiveOtherUser(line);
    EXPECT_EQ(call->labelCallState()->text(), QStringLiteral("呼叫电话连接成功"));
    EXPECT_EQ(call->labelCallState()->textColor(), QNMeetingInviteCallView::normalColor());
    EXPECT_FALSE(call->isTestCall());
    EXPECT_EQ(call->buttonCallPhone()->title(), QStringLiteral("呼叫"));
    // The state center closes it for the pending number, the pane once more.
    EXPECT_EQ(calls("RoomCloseUserAudio"),
              (std::vector<std::string>{"RoomCloseUserAudio(1012345678)", "RoomCloseUserAudio(1012345678)"}));
}

TEST_F(InviteDialogTest, ACallOutThatGetsNoLineIsCancelledAfterSixtySeconds) {
    becomeHost();
    QNMeetingInviteCallView* call = open()->meetingUserCall();
    call->textCallPhone()->setText(QStringLiteral("13812345678"));
    call->buttonCallPhone()->callInvokeAction(nullptr);
    // A report of another call is not this one's.
    QNMeetingDelegate::sharedInstance()->onRoomPhoneCallingStatusReasonStatus(manager, QStringLiteral("13900000000"), 4, 0);
    nk::MainDispatcher::drain();
    EXPECT_TRUE(call->isTestCall());
    // Nobody joined in the meantime, so the whole countdown runs out in this one step.
    clock.advance(60000);
    EXPECT_EQ(call->labelCallState()->text(), QStringLiteral("呼叫电话失败，请重试"));
    EXPECT_EQ(calls("RoomCancelCalling"), (std::vector<std::string>{R"(RoomCancelCalling("13812345678"))"}));
    EXPECT_FALSE(center->callTelphoneJoinNumber().contains(QStringLiteral("13812345678")));
    EXPECT_EQ(call->buttonCallPhone()->title(), QStringLiteral("呼叫"));

    // Leaving empties the field and stops nothing more.
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(CenterNotificationName::clearMyselfBroadcastLeave));
    EXPECT_EQ(call->textCallPhone()->text(), QString());
    EXPECT_FALSE(call->buttonCallPhone()->isEnabled());
    EXPECT_EQ(call->labelCallState()->text(), QStringLiteral("呼叫电话失败，请重试"));
}

TEST_F(InviteDialogTest, OnlyTheHostCallsOut) {
    // The call part is hidden from a member but still exists, so its action can be run directly.
    // This shows that the role is checked in the action as well, before the engine is asked for
    // anything.
    QNMeetingInviteCallView* call = open()->meetingUserCall();
    call->textCallPhone()->setText(QStringLiteral("13812345678"));
    call->buttonCallPhone()->callInvokeAction(nullptr);
    EXPECT_EQ(call->labelCallState()->text(), QStringLiteral("您现在不是主持人，不能呼叫电话用户入会"));
    EXPECT_EQ(call->labelCallState()->textColor(), QNMeetingInviteCallView::warningColor());
    EXPECT_TRUE(calls("RoomCallPhone").empty());
    EXPECT_FALSE(call->isTestCall());
}
