// The call-my-phone dialog on the recording engine and center, on a manual
// clock: which numbers may be called and what is dialled, the call's states
// from the call-progress reports the event dispatch posts, the 60 s limit,
// the pairing of my line and its hang-up, and the delayed closes.

#include "DialogTest.h"
#include "bridge/QNMeetingManager.h"
#include "meeting/settings/QNCallPhoneWindowController.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "center/CenterNotificationNames.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "records/VLUserInfo.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNEventWindow.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kHangUpStroke(195, 42, 50);
const QColor kCallStroke(3, 100, 189);

class CallPhonePaneTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        nk::UserDefaults::standard().remove(QString::fromLatin1(nk::settingskeys::kCallMyPhoneNumber));
        me = meJoined(7, QStringLiteral("林一"));
        UserInfo mine;
        mine.userID = 7;
        mine.userName = "林一";
        engine()->users[7] = mine;
        hostJoined(9);
        center->setMyPhoneServiceAvailable(true);
        openPane();
    }
    void TearDown() override {
        nk::meeting::releaseKeptDialog<QNCallPhoneWindowController>();
        DialogTest::TearDown();
    }
    void openPane() { pane = DialogTest::openPane<QNCallPhoneWindowController>(); }
    void hostJoined(qint64 id) {
        center->insertOrUpdateUserSessionByInfo(record(id, 1, QStringLiteral("主持人")));
        center->activeUserList().insert(QString::number(id), QString::number(id));
    }
    void type(const QString& number) { pane->textCallPhone()->setText(number); }
    void press() { pane->buttonCallPhone()->callInvokeAction(nullptr); }
    // A report of the telephone service, as the engine raises it.
    void report(const QString& number, qint32 reason, qint32 status) {
        QNMeetingDelegate::sharedInstance()->onRoomPhoneCallingStatusReasonStatus(manager, number, reason, status);
        nk::MainDispatcher::drain();
    }
    // The telephone line of `id` joins, as the engine announces it.
    void lineJoins(qint64 id, const QString& name) {
        auto info = record(id, 0, name);
        info->setUserType(VLUserInfo::kUserTypeTelephone);
        UserInfo line;
        line.userID = id;
        line.userName = name.toStdString();
        line.userType = VLUserInfo::kUserTypeTelephone;
        engine()->users[id] = line;
        center->broadcastManagerDidReceiveOtherUser(info);
    }
    QString state() const { return pane->labelCallState()->text(); }
    QString title() const { return pane->buttonCallPhone()->title(); }
    bool enabled() const { return pane->buttonCallPhone()->isEnabled(); }
    QColor look() const { return pane->buttonCallPhone()->rectStroke(); }
    QWidget* window() const { return pane->window(); }

    nk::ManualClock clock;
    std::shared_ptr<QNUserSession> me;
    QNMeetingCallPhoneView* pane = nullptr;
};

}  // namespace

TEST_F(CallPhonePaneTest, NumbersAreFilteredCutAndDialledByTheirForm) {
    // The keys of OK and Cancel do nothing here.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(pane, key);
    nk::MainDispatcher::drain();
    EXPECT_TRUE(window()->isVisible());
    const struct {
        const char* typed;
        const char* field;
        bool callable;
        const char* dialled;
    } rows[] = {
        // Only digits and dashes stay; 86 without 00 is no known form.
        {"+86 138 1234 5678", "8613812345678", false, ""},
        // 31 digits keep their first 30.
        {"0012345678901234567890123456789", "001234567890123456789012345678", false, ""},
        // A mobile number admits no dashes; without them it is dialled as typed.
        {"138-1234-5678", "138-1234-5678", false, ""},
        {"13812345678", "13812345678", true, "13812345678"},
        // A fixed line with an extension keeps both dashes.
        {"010-12345678-1234", "010-12345678-1234", true, "010-12345678-1234"},
        {"00441234567890", "00441234567890", true, "00441234567890"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        type(QString::fromUtf8(row.typed));
        EXPECT_EQ(pane->textCallPhone()->text(), QString::fromUtf8(row.field));
        EXPECT_EQ(enabled(), row.callable);
        EXPECT_EQ(pane->status(), row.callable ? qint64(QNPhoneCallAttempt::kNumberValid) : 0);
        if (row.callable) {
            EXPECT_EQ(pane->getCallStringNumber(), QString::fromUtf8(row.dialled));
        }
    }
    // The extension number is mine without its dashes once the call is accepted.
    type(QStringLiteral("010-12345678-1234"));
    press();
    EXPECT_EQ(calls("RoomCallPhone"), (std::vector<std::string>{R"(RoomCallPhone("010-12345678-1234"))"}));
    EXPECT_EQ(center->myTelphoneNumber(), QStringLiteral("010123456781234"));
    EXPECT_EQ(calls("RoomRename").back(), R"(RoomRename(7, "林一", "010123456781234"))");
}

TEST_F(CallPhonePaneTest, AnAcceptedCallCountsDownRingsAndGivesUpAfterSixtySeconds) {
    type(QStringLiteral("13812345678"));
    press();
    EXPECT_EQ(title(), QStringLiteral("(59)"));
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(pane->textCallPhone()->isEnabled());
    EXPECT_EQ(state(), QStringLiteral("呼叫服务连接中，请稍后。。。"));
    EXPECT_EQ(pane->labelCallState()->textColor(), QNMeetingCallPhoneView::normalColor());

    report(QStringLiteral("13812345678"), 0, 3);  // the service connects the telephone
    EXPECT_TRUE(enabled());
    EXPECT_EQ(look(), kHangUpStroke);
    EXPECT_EQ(title(), QStringLiteral("(59)"));
    EXPECT_EQ(state(), QStringLiteral("电话连接中，请等待。。。"));
    EXPECT_EQ(pane->status(), QNPhoneCallAttempt::kNumberValid | QNPhoneCallAttempt::kRinging);

    clock.advance(59000);
    EXPECT_EQ(title(), QStringLiteral("(0)"));
    EXPECT_TRUE(calls("RoomCancelCalling").empty());
    clock.advance(1000);
    EXPECT_EQ(state(), QStringLiteral("呼叫电话失败，请重试"));
    EXPECT_EQ(title(), QStringLiteral("呼叫"));
    EXPECT_TRUE(enabled());
    EXPECT_EQ(look(), kCallStroke);
    // The service stops calling, my user data and my number are forgotten.
    EXPECT_EQ(calls("RoomCancelCalling"), (std::vector<std::string>{R"(RoomCancelCalling("13812345678"))"}));
    EXPECT_EQ(calls("RoomRename").back(), R"(RoomRename(7, "林一", ""))");
    EXPECT_TRUE(center->myTelphoneNumber().isEmpty());
    // The cancel's own report changes nothing after the end.
    report(QStringLiteral("13812345678"), 1, 0);
    EXPECT_EQ(state(), QStringLiteral("呼叫电话失败，请重试"));
    // From here on, a line of that number is not taken for mine.
    lineJoins(13812345678, QStringLiteral("13812345678"));
    EXPECT_FALSE(center->myTelphoneIsActivate());
}

TEST_F(CallPhonePaneTest, TheServicesFinalReportEndsTheAttemptWithItsReasonsText) {
    const struct {
        qint32 reason;
        const char* shown;
    } rows[] = {
        {4, "参会人电话占线，请重试"}, {1, ""}, {2, ""}, {0, "呼叫失败，请重试"}, {5, "呼叫失败(未知错误)，请重试"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        type(QStringLiteral("13812345678"));
        press();
        ASSERT_TRUE(pane->isTestCall());
        report(QStringLiteral("13812345678"), row.reason, 0);
        EXPECT_EQ(state(), QString::fromUtf8(row.shown));
        EXPECT_FALSE(pane->isTestCall());
        EXPECT_EQ(title(), QStringLiteral("呼叫"));
        EXPECT_EQ(pane->status(), QNPhoneCallAttempt::kNumberValid);
        EXPECT_TRUE(center->myTelphoneNumber().isEmpty());
    }
}

TEST_F(CallPhonePaneTest, ReportsOfAnotherNumberLeaveTheCallAlone) {
    // Two numbers of one area code are two calls.
    type(QStringLiteral("010-1111111"));
    press();
    report(QStringLiteral("010-2222222"), 4, 0);
    report(QStringLiteral("010-2222222"), 0, 3);
    EXPECT_TRUE(pane->isTestCall());
    EXPECT_EQ(state(), QStringLiteral("呼叫服务连接中，请稍后。。。"));
    EXPECT_EQ(pane->status(), QNPhoneCallAttempt::kNumberValid | QNPhoneCallAttempt::kCallRequested);
    // The same digits written without the dash are the call.
    report(QStringLiteral("0101111111"), 4, 0);
    EXPECT_EQ(state(), QStringLiteral("参会人电话占线，请重试"));
}

TEST_F(CallPhonePaneTest, PressesThatCallNothing) {
    // No host in the meeting.
    center->removeUserSessionByID(9);
    center->activeUserList().remove(QStringLiteral("9"));
    type(QStringLiteral("13812345678"));
    press();
    EXPECT_EQ(state(), QStringLiteral("主持人不在会中，不能将语音切换为电话"));
    hostJoined(9);
    // The number is another participant's line: the name shows cut at ten characters.
    auto owner = center->insertOrUpdateUserSessionByInfo(record(20, 0, QStringLiteral("一二三四五六七八九十甲乙丙丁")));
    owner->userInfo()->setStrUserData(QStringLiteral("13812345678"));
    center->activeUserList().insert(QStringLiteral("20"), QStringLiteral("20"));
    lineJoins(13812345678, QStringLiteral("13812345678"));
    press();
    EXPECT_EQ(state(), QStringLiteral("该电话号码已被一二三四五六七八九十...使用"));
    // No telephone service.
    center->setMyPhoneServiceAvailable(false);
    press();
    EXPECT_EQ(state(), QStringLiteral("电话呼叫服务未注册"));
    EXPECT_EQ(banners.messages.last(), QStringLiteral("电话呼叫服务未注册"));
    // Not in a meeting.
    center->setMyUserID(0);
    press();
    EXPECT_EQ(banners.messages.last(), QString::fromUtf8(QNDialogBaseView::kNotInMeetingMessage));
    EXPECT_TRUE(calls("RoomCallPhone").empty());
    EXPECT_FALSE(pane->isTestCall());
}

TEST_F(CallPhonePaneTest, MyLineConnectsClosesTheDialogAndHangsUpFromIt) {
    type(QStringLiteral("13812345678"));
    press();
    report(QStringLiteral("13812345678"), 0, 3);
    lineJoins(13812345678, QStringLiteral("13812345678"));
    // The state center paired the line: my speaker is off, my microphone muted.
    EXPECT_TRUE(center->myTelphoneIsActivate());
    EXPECT_EQ(state(), QStringLiteral("呼叫电话连接成功"));
    EXPECT_EQ(title(), QStringLiteral("挂断"));
    EXPECT_EQ(look(), kHangUpStroke);
    EXPECT_FALSE(pane->isTestCall());
    EXPECT_FALSE(pane->textCallPhone()->isEnabled());
    EXPECT_EQ(calls("RoomRename").back(), R"(RoomRename(7, "林一", "13812345678"))");
    clock.advance(1999);
    EXPECT_TRUE(window()->isVisible());
    clock.advance(1);
    nk::MainDispatcher::drain();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::settingskeys::kCallMyPhoneNumber)),
              QStringLiteral("13812345678"));

    // Opening it again shows the same pane, ready to hang up.
    QNMeetingCallPhoneView* before = pane;
    openPane();
    EXPECT_EQ(pane, before);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(title(), QStringLiteral("挂断"));
    EXPECT_TRUE(enabled());
    EXPECT_EQ(look(), kHangUpStroke);
    press();
    EXPECT_EQ(calls("RoomEjectUser"), (std::vector<std::string>{"RoomEjectUser(13812345678, false)"}));
    EXPECT_EQ(state(), QStringLiteral("呼叫电话断开中，请稍后。。。"));
    clock.advance(1499);
    EXPECT_TRUE(window()->isVisible());
    clock.advance(1);
    nk::MainDispatcher::drain();
    EXPECT_FALSE(window()->isVisible());

    center->broadcastManagerDidLoseOtherUser(13812345678);
    EXPECT_FALSE(center->myTelphoneIsActivate());
    EXPECT_EQ(state(), QStringLiteral("呼叫电话连接中断"));
    EXPECT_EQ(title(), QStringLiteral("呼叫"));
    EXPECT_TRUE(pane->textCallPhone()->isEnabled());
}

TEST_F(CallPhonePaneTest, ClosingTheWindowKeepsTheCallAndLeavingResetsIt) {
    type(QStringLiteral("13812345678"));
    press();
    window()->close();
    nk::MainDispatcher::drain();
    EXPECT_TRUE(registry()->hasWindowController(QStringLiteral("MyCallPhoneWindowControllerKey")));
    clock.advance(10000);
    EXPECT_EQ(title(), QStringLiteral("(49)"));
    report(QStringLiteral("13812345678"), 4, 0);
    openPane();
    EXPECT_EQ(state(), QStringLiteral("参会人电话占线，请重试"));

    press();
    ASSERT_TRUE(pane->isTestCall());
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(CenterNotificationName::clearMyselfBroadcastLeave));
    EXPECT_FALSE(pane->isTestCall());
    EXPECT_FALSE(center->myPhoneServiceAvailable());
    EXPECT_TRUE(center->myTelphoneNumber().isEmpty());
    EXPECT_TRUE(pane->textCallPhone()->isEnabled());
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(CallPhonePaneTest, CancelSavesATypedNumberAndAnEmptyFieldKeepsTheSavedOne) {
    const QString key = QString::fromLatin1(nk::settingskeys::kCallMyPhoneNumber);
    type(QStringLiteral("010-1234567"));
    pane->cancelButtonDidPressed(nullptr);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(key), QStringLiteral("010-1234567"));
    openPane();
    type(QString());
    pane->cancelButtonDidPressed(nullptr);
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(key), QStringLiteral("010-1234567"));
}
