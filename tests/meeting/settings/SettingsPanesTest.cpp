// The settings panes on the recording engine and center: what each pane's
// OK checks, in which order, what it writes and what it asks of the engine.

#include "DialogTest.h"
#include "bridge/VLInitHelper.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingUtility.h"
#include "center/QuickLoginCalls.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/settings/QNAddressWindowController.h"
#include "meeting/settings/QNMessageWindowController.h"
#include "meeting/settings/QNNetworkWindowController.h"
#include "meeting/settings/QNRoomHostWindowController.h"
#include "meeting/settings/QNSetNameWindowController.h"
#include "meeting/settings/QNSettingNetworkCell.h"
#include "meeting/settings/QNWhiteboardWindowController.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "platform/CredentialStore.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNStateButton.h"
#include "util/QNDesUtility.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString setting(const char* key) { return nk::UserDefaults::standard().stringForKey(QString::fromLatin1(key)); }

// Types `text` into `field` as a person does, one key at a time.
void type(QNBaseTextField* field, const QString& text) {
    field->setFocus();
    // Key by key matters: the field's filter runs while the text grows, so typing "12a34" loses
    // just the letter. setText hands over the whole string at once, and the tests use that for
    // pasted text.
    QTest::keyClicks(field, text);
}

// The quick login the host claim makes: records each request and answers
// as the meeting service would for a meeting whose host password is "1234".
class FakeQuickLogin : public QuickLoginCalls {
public:
    // What the pane handed to the login, in call order, so a test can tell the requests apart by
    // index.
    struct Request {
        qint32 clientType;
        QString name, password;
    };
    std::vector<Request> requests;
    // Takes precedence over the password: while it is true even the right one gets no answer.
    bool fail = false;
    // The request is recorded before anything is answered, so failed and refused logins count too.
    // Exactly one of the three callbacks runs, and it runs before the return, so a test can look
    // at the banners and engine calls right after pressing OK without turning the event loop.
    bool recontentLoginOperation(qint32 clientType, const QString& name, const QString& password, Success success,
                                 Refusal refusal, Failure failure) override {
        requests.push_back({clientType, name, password});
        if (fail) {
            failure(QStringLiteral("no answer"));
        } else if (password == QLatin1String("1234")) {
            // A host login's answer: "hPcode" encrypted with its "deskey".
            success(QVariantMap{{"errorCode", 0},
                                {"deskey", "k3y0fdes"},
                                {"hPcode", QNDesUtility::encryptUseDES(QStringLiteral("1234"), "k3y0fdes")}});
        } else if (password == QLatin1String("5678")) {
            // The login itself succeeds with errorCode 0, but "hPcode" is absent. The pane has to
            // take the missing host code as a wrong password, not the success callback as a proof
            // of the host role.
            success(QVariantMap{{"errorCode", 0}, {"deskey", "k3y0fdes"}});  // an attendee login
        } else {
            refusal(QVariantMap{{"errorCode", 90001}}, 90001);
        }
        // Also true when the login failed or was refused: the outcome travels through the
        // callbacks alone.
        return true;
    }
};

using SettingsPanesTest = DialogTest;

}  // namespace

// ---- preferred network ----

class NetworkPaneTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Set before a test opens the pane, because its rows and its first tick come from these
        // values. The last entry has an id but an empty name, and "sh" makes row 1 the choice at
        // opening.
        engine()->idcList = {{"bj", "北京"}, {"sh", "上海"}, {"gz", "广州"}, {"nn", ""}};
        engine()->currentIDC = "sh";
    }
    // Null until a test calls openPane. SetUp leaves that to the test so that it can still change
    // the engine's answers or my own record first.
    QNMeetingNetworkView* pane = nullptr;
    // Hides the base's template of the same name, hence the qualified call.
    void openPane() { pane = DialogTest::openPane<QNNetworkWindowController>(); }
    // The rows ticked, by id.
    QStringList ticked() {
        // A list instead of a single id, so a comparison also fails when two rows are ticked at
        // once or none is.
        QStringList out;
        for (int row = 0; row < pane->numberOfRows(); ++row)
            if (pane->cellAtRow(row)->selectButton()->state() == 1) out << pane->cellAtRow(row)->idcInfo()->idcID;
        return out;
    }
    // Runs the button's action directly, without a mouse event, so the row need not be visible or
    // laid out.
    void press(int row) { pane->cellAtRow(row)->selectButton()->callInvokeAction(nullptr); }
};

TEST_F(NetworkPaneTest, RowsFollowTheEnginesListAndOnlyTheChosenRowIsTicked) {
    openPane();
    ASSERT_EQ(pane->numberOfRows(), 4);
    const QStringList names{"北京", "上海", "广州", ""};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        QNSettingNetworkCell* cell = pane->cellAtRow(row);
        EXPECT_EQ(cell->idcNameLabel()->text(), names[row]);
        EXPECT_EQ(cell->height(), 32);
        // White and grey 246 alternate, white first.
        EXPECT_EQ(cell->backgroundColor(), row % 2 == 0 ? QColor(255, 255, 255) : QColor(246, 246, 246));
    }
    // Row 1 is ticked without a press, as its id is the engine's current one.
    EXPECT_EQ(ticked(), QStringList{"sh"});
    press(0);  // A
    press(2);  // then B
    EXPECT_EQ(ticked(), QStringList{"gz"});
    press(2);  // pressing the ticked row keeps it ticked
    EXPECT_EQ(ticked(), QStringList{"gz"});
    press(3);  // a row without a name can be chosen
    EXPECT_EQ(pane->currentIDCId(), QStringLiteral("nn"));
    // Four presses have changed the choice in the pane, yet the engine has heard nothing: the
    // switch is asked for on OK.
    EXPECT_TRUE(calls("RoomIDCSetCurrent").empty());
}

TEST_F(NetworkPaneTest, OkChecksNetworkThenMeetingAndAnUnchangedChoiceClosesWithoutACall) {
    openPane();
    // Moves the choice from "sh" to "bj" first. With an unchanged choice OK would make no call
    // anyway, and the empty call lists below would prove nothing about the two checks.
    press(0);
    // The reachability flag sits on a shared object, so it is put back right after the press that
    // needs it down.
    QNNetworkReachability::sharedInstance()->setIsServerReach(false);
    pane->enterButtonDidPressed(nullptr);
    QNNetworkReachability::sharedInstance()->setIsServerReach(true);
    pane->enterButtonDidPressed(nullptr);  // not in a meeting
    EXPECT_EQ(banners.messages, (QStringList{"本机网络连接已断开", "用户标识不能为空，请先确认用户是否已经入会"}));
    EXPECT_TRUE(calls("RoomIDCSetCurrent").empty());
    EXPECT_TRUE(calls("RoomHanddown").empty());

    // Now both checks pass, and row 1 is "sh" again, equal to the id the pane opened with. That
    // equality is what lets OK close the dialog without a call.
    meJoined();
    press(1);  // back to the access point of the opening
    pane->enterButtonDidPressed(nullptr);
    EXPECT_TRUE(calls("RoomIDCSetCurrent").empty());
    EXPECT_TRUE(released("MyNetworkWindowControllerKey"));
}

TEST_F(NetworkPaneTest, ARaisedHandIsLoweredBeforeTheSwitchAlsoWhenTheSwitchFails) {
    auto me = meJoined();
    // ORed in so that the other status bits of the record stay as they are. The bit has to be set
    // for RoomHanddown to be expected below.
    me->userInfo()->setStatus(me->userInfo()->status() | 0x8000);
    // The engine still records the call but answers that it failed, which separates "was asked"
    // from "succeeded".
    engine()->boolAnswers["RoomIDCSetCurrent"] = false;
    openPane();
    press(0);
    pane->enterButtonDidPressed(nullptr);
    // One call although the switch then fails: lowering the hand does not wait for the result of
    // the switch.
    EXPECT_EQ(calls("RoomHanddown").size(), 1u);
    EXPECT_EQ(calls("RoomIDCSetCurrent"), std::vector<std::string>{"RoomIDCSetCurrent(\"bj\")"});
    EXPECT_EQ(banners.messages, QStringList{"优选网络设置失败，请先确认状态后再重试！"});
    // The dialog stays with the choice.
    EXPECT_EQ(pane->currentIDCId(), QStringLiteral("bj"));
    // The same pane is pressed again without a new choice. The failed attempt must have left it
    // open and usable for this to close it.
    engine()->boolAnswers["RoomIDCSetCurrent"] = true;
    pane->enterButtonDidPressed(nullptr);
    EXPECT_TRUE(released("MyNetworkWindowControllerKey"));
}

TEST_F(NetworkPaneTest, NoCurrentAccessPointIsTheEmptyIdAndTicksNothing) {
    // Both answers are needed: the id is empty and the engine also says that it has none. The pane
    // must then hold the empty id, which matches no row; the row "nn" lacks a name, not an id.
    engine()->currentIDC.clear();
    engine()->boolAnswers["RoomIDCGetCurrent"] = false;
    openPane();
    EXPECT_EQ(pane->originIDCId(), QStringLiteral(""));
    EXPECT_TRUE(ticked().isEmpty());
}

// ---- own name ----

TEST_F(SettingsPanesTest, TheNameIsCutAt30WholeCharactersAndBlanksAreSent) {
    // The id 7 given here is the first argument expected in the RoomRename call below.
    meJoined(7, QStringLiteral("林一"));
    auto* pane = openPane<QNSetNameWindowController>();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->userName()->text(), QStringLiteral("林一"));
    // (typed text, text kept)
    const QString thirty(30, QLatin1Char('a'));
    // The limit of 30 counts UTF-16 units but may not split a pair. After 29 letters the emoji
    // would end at unit 31, so it goes as a whole and 29 letters stay; after 28 it ends at exactly
    // 30 and is kept.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    const struct {
        QString typed, kept;
    } rows[] = {
        {thirty + QLatin1Char('b'), thirty},
        {thirty, thirty},
        {QString(29, QLatin1Char('a')) + emoji, QString(29, QLatin1Char('a'))},
        {QString(28, QLatin1Char('a')) + emoji, QString(28, QLatin1Char('a')) + emoji},
    };
    for (const auto& row : rows) {
        // Set in one go, so the limit has to hold for text that does not arrive by keys as well.
        pane->userName()->setText(row.typed);
        EXPECT_EQ(pane->userName()->text(), row.kept);
    }
    // Three blanks are not an empty name: they pass the empty check and are sent and stored
    // untrimmed.
    pane->userName()->setText(QStringLiteral("   "));
    pane->enterButtonDidPressed(nullptr);
    EXPECT_EQ(calls("RoomRename"), std::vector<std::string>{"RoomRename(7, \"   \", \"\")"});
    // The name is stored under two keys, and both must follow a rename.
    EXPECT_EQ(setting("loginUserName"), QStringLiteral("   "));
    EXPECT_EQ(setting("testLoginUserName"), QStringLiteral("   "));
    EXPECT_TRUE(banners.messages.isEmpty());
    EXPECT_TRUE(released("MySetNameWindowControllerKey"));
}

TEST_F(SettingsPanesTest, TheNameDialogTestsNetworkBeforeTheEmptyNameAndStoresNothingOnAFailure) {
    auto* pane = openPane<QNSetNameWindowController>();
    QNNetworkReachability::sharedInstance()->setIsServerReach(false);
    pane->enterButtonDidPressed(nullptr);  // empty, network down
    QNNetworkReachability::sharedInstance()->setIsServerReach(true);
    pane->enterButtonDidPressed(nullptr);  // empty
    // This text stays in the field through the refused press, and the last OK of the test sends
    // it.
    type(pane->userName(), QStringLiteral("lin"));
    pane->enterButtonDidPressed(nullptr);  // not in a meeting
    // The first press breaks all three conditions and the second breaks two, yet each shows one
    // message. That fixes the order: network, then empty name, then membership.
    EXPECT_EQ(banners.messages, (QStringList{"本机网络连接已断开", "用户昵称不能为空，请先输入用户昵称",
                                             "用户标识不能为空，请先确认用户是否已经入会"}));
    EXPECT_TRUE(setting("loginUserName").isEmpty());
    EXPECT_TRUE(calls("RoomRename").empty());
    // A paired telephone line keeps its number as my user data.
    auto me = meJoined(7);
    // The line's id and its number are both set before OK; the number then takes the place of the
    // empty last argument of RoomRename.
    me->setUserPhoneID(900);
    center->setMyTelphoneNumber(QStringLiteral("13800138000"));
    engine()->users[7] = UserInfo{};
    engine()->users[7].userID = 7;
    pane->enterButtonDidPressed(nullptr);
    EXPECT_EQ(calls("RoomRename"), std::vector<std::string>{"RoomRename(7, \"lin\", \"13800138000\")"});
}

// ---- message notices ----

TEST_F(SettingsPanesTest, NoticeSwitchesOpenAsStoredOkWritesAllFourCancelWritesNothing) {
    // Stored before the opening, since the pane reads the switches when it opens. The "x" stands
    // for a damaged value that has to read as off.
    QNMeetingCenter::resetDefaults(QStringLiteral("save.msg.notif.chat.public"), QStringLiteral("1"));
    QNMeetingCenter::resetDefaults(QStringLiteral("save.msg.notif.chat.private"), QStringLiteral("1"));
    QNMeetingCenter::resetDefaults(QStringLiteral("save.msg.notif.user.handup"), QStringLiteral("x"));
    QNMeetingCenter::resetDefaults(QStringLiteral("save.msg.notif.user.system"), QStringLiteral("1"));
    auto* pane = openPane<QNMessageWindowController>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->checkButton(0)->isChecked());
    EXPECT_TRUE(pane->checkButton(1)->isChecked());
    EXPECT_FALSE(pane->checkButton(2)->isChecked());  // not a number
    EXPECT_TRUE(pane->checkButton(3)->isChecked());
    // The fourth switch is hidden but still loaded, and OK still writes it. Its stored "1"
    // therefore survives a save that the person makes without ever seeing it.
    EXPECT_TRUE(pane->checkButton(3)->isHidden());
    EXPECT_TRUE(pane->checkLabel(3)->isHidden());
    // Each label follows the text before it: the boxes stand in a row.
    EXPECT_LT(pane->checkButton(0)->x(), pane->checkButton(1)->x());
    EXPECT_LT(pane->checkButton(1)->x(), pane->checkButton(2)->x());

    // Changes a box so that Cancel has something to drop. The "x" must also stay as it was:
    // opening and cancelling may not tidy it into "0".
    pane->checkButton(1)->click();
    pane->cancelButtonDidPressed(nullptr);
    EXPECT_EQ(setting("save.msg.notif.chat.private"), QStringLiteral("1"));
    EXPECT_EQ(setting("save.msg.notif.user.handup"), QStringLiteral("x"));
    // Waits until the first dialog is gone, so the next opening builds its boxes from the store
    // again.
    EXPECT_TRUE(released("MyMessageWindowControllerKey"));

    nk::UserDefaults::standard().remove(QStringLiteral("save.msg.notif.chat.public"));
    pane = openPane<QNMessageWindowController>();
    EXPECT_FALSE(pane->checkButton(0)->isChecked());  // a missing key
    // The cancelled click left "1" in the store, so this box opened ticked and one click turns it
    // off.
    pane->checkButton(1)->click();
    pane->enterButtonDidPressed(nullptr);
    // The missing key and the "x" both become "0": OK writes the state of the boxes, whatever the
    // store held before.
    EXPECT_EQ(setting("save.msg.notif.chat.public"), QStringLiteral("0"));
    EXPECT_EQ(setting("save.msg.notif.chat.private"), QStringLiteral("0"));
    EXPECT_EQ(setting("save.msg.notif.user.handup"), QStringLiteral("0"));
    EXPECT_EQ(setting("save.msg.notif.user.system"), QStringLiteral("1"));
}

// ---- host role claim ----

class HostPaneTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        QuickLoginCalls::install(&login);
    }
    void TearDown() override {
        nk::resetAllForTests();
        DialogTest::TearDown();
    }
    // Installed by address in SetUp, so it has to outlive the test body. As a member of the
    // fixture, which gtest builds anew for each test, it also starts with no requests and with
    // fail off.
    FakeQuickLogin login;
};

TEST_F(HostPaneTest, ThePasswordFieldKeepsAtMost15AsciiDigits) {
    auto* pane = openPane<QNRoomHostWindowController>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->hostPassword()->isSecure());
    type(pane->hostPassword(), QStringLiteral("12a34"));
    // The letter is dropped and the typing goes on behind it; it does not end the input.
    EXPECT_EQ(pane->hostPassword()->text(), QStringLiteral("1234"));
    const struct {
        QString pasted, kept;
    } rows[] = {
        {QStringLiteral("12345678901234567890"), QStringLiteral("123456789012345")},
        {QStringLiteral("abc"), QString()},
        {QString::fromUtf8("١٢٣4"), QStringLiteral("4")},  // digits of other scripts go
    };
    for (const auto& row : rows) {
        // Pasting replaces the whole text, so a rejected paste such as "abc" leaves the field
        // empty and does not bring the earlier digits back.
        pane->hostPassword()->setText(row.pasted);
        EXPECT_EQ(pane->hostPassword()->text(), row.kept);
    }
}

TEST_F(HostPaneTest, OkShowsItsFiveMessagesInOrderAndAWrongPasswordGrantsNothing) {
    auto* pane = openPane<QNRoomHostWindowController>();
    QNNetworkReachability::sharedInstance()->setIsServerReach(false);
    pane->enterButtonDidPressed(nullptr);  // network down (field empty too)
    QNNetworkReachability::sharedInstance()->setIsServerReach(true);
    pane->enterButtonDidPressed(nullptr);  // empty
    // The right password, so that membership is the one thing left that can stop this press.
    pane->hostPassword()->setText(QStringLiteral("1234"));
    pane->enterButtonDidPressed(nullptr);  // not in a meeting
    meJoined(7, QStringLiteral("林一"));
    login.fail = true;
    pane->enterButtonDidPressed(nullptr);  // the login got no answer
    login.fail = false;
    pane->hostPassword()->setText(QStringLiteral("9999"));
    pane->enterButtonDidPressed(nullptr);  // refused login
    pane->hostPassword()->setText(QStringLiteral("5678"));
    pane->enterButtonDidPressed(nullptr);  // an attendee login: no host code
    // A refused login and an attendee login end in the same text, so the person is not told which
    // of the two happened.
    EXPECT_EQ(banners.messages, (QStringList{"本机网络连接已断开", "主持人密码不能为空，请先输入主持人密码",
                                             "用户标识不能为空，请先确认用户是否已经入会",
                                             "主持人密码获取错误，请重新入会并再次偿试",
                                             "主持人密码输入错误，请重新输入主持人密码",
                                             "主持人密码输入错误，请重新输入主持人密码"}));
    // The typed text went only into the quick logins, under my name.
    ASSERT_EQ(login.requests.size(), 3u);
    // The first three presses stopped at a check before the login. So request 0 is the unanswered
    // one, 1 the refused one and 2 the attendee login.
    EXPECT_EQ(login.requests[1].clientType, QNMeetingUtility::kClientTypeCheck);
    EXPECT_EQ(login.requests[1].name, QStringLiteral("林一"));
    EXPECT_TRUE(calls("RoomGrantHost").empty());
    EXPECT_TRUE(calls("RoomSetData").empty());
    // A password that did not earn the role may not be kept, or the next opening would offer it
    // again.
    EXPECT_TRUE(nk::CredentialStore::standard().secret(QStringLiteral("cache.user.hostPassword")).isEmpty());
}

namespace {

// My record as the service reports it when it gave me the host role.
void grantArrives(QNMeetingCenter* center, qint64 me) {
    // The record has to change before the notification goes out: whoever listens looks up my role
    // then, and in the other order would still find the old one.
    center->getUserSessionByID(me)->userInfo()->setRole(1);
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(QNNotificationName::didUpdateUserInfoUpdateFlag),
                                                 QVariantMap{{"updateUserID", QString::number(me)}});
}

}  // namespace

TEST_F(HostPaneTest, TheRightPasswordGrantsMeTheHostRoleAndPrefillsTheNextOpening) {
    meJoined(7, QStringLiteral("林一"));
    // Starts before the dialog opens, so the check at the end covers the opening, the typing and
    // the whole claim.
    nk::test::LogCapture log;
    auto* pane = openPane<QNRoomHostWindowController>();
    type(pane->hostPassword(), QStringLiteral("1234"));
    // Return on the pane does what the OK button does. The fake login answers within the call, so
    // the grant has already been asked for on the next line.
    QTest::keyClick(pane, Qt::Key_Return);
    EXPECT_TRUE(banners.messages.isEmpty()) << banners.messages.join("|").toStdString();
    EXPECT_EQ(calls("RoomGrantHost"), std::vector<std::string>{"RoomGrantHost(7)"});
    // Until the service gave me the role, the dialog waits and keeps
    // nothing; only the bridge's grant has announced the hand-over.
    EXPECT_TRUE(pane->isClaiming());
    // Disabled while the claim runs, so that a second press cannot start another login.
    EXPECT_FALSE(pane->enterButton()->isEnabled());
    const std::vector<std::string> announced{"RoomSetData(\"room.transfer.host\", 7)"};
    EXPECT_EQ(calls("RoomSetData"), announced);
    EXPECT_TRUE(nk::CredentialStore::standard().secret(QStringLiteral("cache.user.hostPassword")).isEmpty());
    grantArrives(center, 7);
    // Now there are two equal announcements: the first came with the grant request, the second
    // from the dialog once my record showed the role.
    EXPECT_EQ(calls("RoomSetData"), (std::vector<std::string>{announced[0], announced[0]}));
    // Stored at this point and not earlier: the login's success alone was not enough, the role had
    // to arrive.
    EXPECT_EQ(nk::CredentialStore::standard().secret(QStringLiteral("cache.user.hostPassword")), QStringLiteral("1234"));
    EXPECT_TRUE(released("MyRoomHostWindowControllerKey"));
    pane = openPane<QNRoomHostWindowController>();
    EXPECT_EQ(pane->hostPassword()->text(), QStringLiteral("1234"));
    // The host presses nothing into effect.
    pane->enterButtonDidPressed(nullptr);
    // Still the one request of the first claim. For someone who is host already, OK neither logs
    // in again nor shows a banner.
    EXPECT_EQ(login.requests.size(), 1u);
    EXPECT_TRUE(banners.messages.isEmpty());
    // The password is in no log line and no setting.
    EXPECT_FALSE(log.lines().join("\n").contains(QStringLiteral("1234")));
    // Goes through all stored keys instead of the expected ones, so the password is also found
    // under a key nobody thought of.
    for (const QString& key : nk::UserDefaults::standard().allKeys())
        EXPECT_NE(nk::UserDefaults::standard().stringForKey(key), QStringLiteral("1234")) << key.toStdString();
}

TEST_F(HostPaneTest, TheClaimLogsInUnderTheNameIWasAdmittedUnderAndAGrantNotGivenIsTold) {
    // Admitted as 林一, renamed since to 林二.
    meJoined(7, QStringLiteral("林二"));
    // Differs from the name in my record on purpose. The login has to use this one, and with equal
    // names the test could not tell which was taken.
    center->setJoinedUserName(QStringLiteral("林一"));
    auto* pane = openPane<QNRoomHostWindowController>();
    type(pane->hostPassword(), QStringLiteral("1234"));
    QTest::keyClick(pane, Qt::Key_Return);
    ASSERT_EQ(login.requests.size(), 1u);
    EXPECT_EQ(login.requests[0].name, QStringLiteral("林一"));
    EXPECT_EQ(calls("RoomGrantHost"), std::vector<std::string>{"RoomGrantHost(7)"});
    // The service never gives the role: the person is told, the dialog stays,
    // nothing is kept and the dialog announces no hand-over (the bridge's
    // grant did).
    EXPECT_TRUE(nk::test::waitFor([&] { return !banners.messages.isEmpty(); },
                                  QNMeetingRoomHostView::kGrantWaitMs + 10000));
    // No grantArrives is called before this, so the message comes from the pane's own wait of
    // kGrantWaitMs running out. The ten extra seconds above are slack for a slow machine.
    EXPECT_EQ(banners.messages, QStringList{QString::fromUtf8(QNMeetingRoomHostView::kGrantRefusedMessage)});
    // The claim has to be fully ended, with OK enabled again, so that the person can retry in the
    // same dialog.
    EXPECT_FALSE(pane->isClaiming());
    EXPECT_TRUE(pane->enterButton()->isEnabled());
    EXPECT_TRUE(registry()->hasWindowController(QStringLiteral("MyRoomHostWindowControllerKey")));
    EXPECT_EQ(calls("RoomSetData").size(), 1u);
    EXPECT_TRUE(nk::CredentialStore::standard().secret(QStringLiteral("cache.user.hostPassword")).isEmpty());
    // A role arriving after the run ended: the closed dialog does nothing with it.
    grantArrives(center, 7);
    EXPECT_EQ(calls("RoomSetData").size(), 1u);
}

TEST_F(HostPaneTest, ARefusedLoginShowsTheServicesReason) {
    meJoined(7, QStringLiteral("林一"));
    // Refuses whatever it is asked with the answer of the current row. It also passes errorMessage
    // on to QNMeetingUtility, so the texts checked here are the ones the program derives from an
    // answer; an absent text becomes the empty string.
    struct Refusing : QuickLoginCalls {
        QVariantMap answer;
        bool recontentLoginOperation(qint32, const QString&, const QString&, Success, Refusal refusal, Failure) override {
            refusal(answer, answer.value("errorCode").toLongLong());
            return true;
        }
        QString errorMessage(const QVariant& a) override { return QNMeetingUtility::errorMessage(a).value_or(QString()); }
    } refusing;
    // Takes out the fixture's fake before the local one goes in.
    QuickLoginCalls::install(nullptr);
    QuickLoginCalls::install(&refusing);
    const struct {
        // The first and third rows share code 90002. Without "msg" the wrong password text is
        // shown; with it the service's own words win over that text.
        QVariantMap answer;
        const char* shown;
    } rows[] = {
        {{{"errorCode", 90002}}, "主持人密码输入错误，请重新输入主持人密码"},
        {{{"errorCode", 90001}}, "主持人密码输入错误，请重新输入主持人密码"},
        {{{"errorCode", 90002}, {"msg", "尝试次数过多，请稍后再试"}}, "尝试次数过多，请稍后再试"},
        {{{"errorCode", 90004}}, "会议还未开始，请稍后再试"},
    };
    // One pane serves all rows, so each refusal must leave it open and ready for the next press.
    auto* pane = openPane<QNRoomHostWindowController>();
    for (const auto& row : rows) {
        refusing.answer = row.answer;
        // Any digits do, as the answer does not depend on them; the field just may not be empty.
        pane->hostPassword()->setText(QStringLiteral("99"));
        pane->enterButtonDidPressed(nullptr);
        EXPECT_EQ(banners.messages.last(), QString::fromUtf8(row.shown));
        EXPECT_FALSE(pane->isClaiming());
    }
    EXPECT_TRUE(calls("RoomGrantHost").empty());
    // `refusing` dies when this body returns, before TearDown runs, so it may not stay installed.
    // The fixture's own fake lives longer and goes back in.
    QuickLoginCalls::install(nullptr);
    QuickLoginCalls::install(&login);
}

TEST_F(HostPaneTest, TheStoredLoginPasswordPrefillsOnlyOutsideTheLaunchStatesTwoFour32And64) {
    // The host code of the login and the stored login password hold the same digits in all rows,
    // so the launch state alone decides whether the field is filled.
    center->setLoginInfoDictionary({{"hPcode", "4321"}});
    nk::CredentialStore::standard().setSecret(QString::fromLatin1(nk::settingskeys::kLoginPassword), QStringLiteral("4321"));
    const struct {
        // A set of bits, of which 2, 4, 32 and 64 each forbid the prefill. 1 | 8 | 16 | 128 has
        // none of them and fills the field; 4 | 128 has one, and that is enough to leave it empty.
        qint64 state;
        bool prefilled;
    } rows[] = {{0, true}, {1, true}, {8, true}, {16, true}, {128, true}, {1 | 8 | 16 | 128, true},
                {2, false}, {4, false}, {32, false}, {64, false}, {4 | 128, false}};
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    // The state belongs to the shared delegate, so it is kept here and put back at the end for the
    // tests that follow.
    const qint64 before = dispatch->launcherState;
    for (const auto& row : rows) {
        dispatch->launcherState = row.state;
        auto* pane = openPane<QNRoomHostWindowController>();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->hostPassword()->text(), row.prefilled ? QStringLiteral("4321") : QString()) << row.state;
        // Closed and waited for in each row, because the prefill happens at the opening: the next
        // state needs a new dialog to show its effect.
        pane->cancelButtonDidPressed(nullptr);
        ASSERT_TRUE(released("MyRoomHostWindowControllerKey"));
    }
    dispatch->launcherState = before;
    nk::CredentialStore::standard().removeSecret(QString::fromLatin1(nk::settingskeys::kLoginPassword));
}

// Needs no dialog, as the function is static. The rows cover a difference in the last character, a
// text that is the start of the other, empty texts and a character outside ASCII. What is checked
// is the result, not the time taken.
TEST(HostPasswordCompare, ConstantTimeEqualsIsPlainEquality) {
    const struct {
        const char *a, *b;
        bool equal;
    } rows[] = {{"1234", "1234", true}, {"1234", "1235", false}, {"1234", "12345", false},
                {"", "", true},         {"", "1", false},        {"林", "林", true}};
    for (const auto& row : rows)
        EXPECT_EQ(QNMeetingRoomHostView::constantTimeEquals(QString::fromUtf8(row.a), QString::fromUtf8(row.b)),
                  row.equal)
            << row.a << " " << row.b;
}

// ---- server address ----

TEST_F(SettingsPanesTest, TheAddressIsSavedOnlyAsAServerAddressAndThePortAsTyped) {
    auto* pane = openPane<QNAddressWindowController>();
    ASSERT_NE(pane, nullptr);
    // Opening stores the defaults of missing keys.
    EXPECT_EQ(setting("ServerIP"), QNMeetingUtility::defualtServerIP());
    EXPECT_EQ(setting("ServerPort"), QStringLiteral("443"));
    // (address, port, message; empty: saved)
    const struct {
        // In the first row the address is empty and the port is no number, and the address message
        // is the one shown, so the address is tested first. "99999999" fits the field's ten digits
        // and has to be caught by the range.
        const char *address, *port, *message;
    } rows[] = {
        {"", "x", "服务器地址不能为空，请先输入服务器地址"},
        {"meet.example", "", "服务器端口不能为空，请先输入服务器端口"},
        {"meet.example", "65536", "服务器端口范围错误，请输入服务器端口(1-65535)"},
        {"meet.example", "99999999", "服务器端口范围错误，请输入服务器端口(1-65535)"},
        {"meet.example", "0", "服务器端口范围错误，请输入服务器端口(1-65535)"},
        {"a b", "443", "服务器地址格式错误，请输入主机名或IP地址"},
        {"x/y", "443", "服务器地址格式错误，请输入主机名或IP地址"},
        {"meet.example:1", "443", "服务器地址格式错误，请输入主机名或IP地址"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        // Emptied for each row, so the comparison below also fails if a press shows a second
        // message.
        banners.messages.clear();
        pane->myServerIP()->setText(QString::fromUtf8(row.address));
        pane->myServerPort()->setText(QString::fromUtf8(row.port));
        pane->enterButtonDidPressed(nullptr);
        EXPECT_EQ(banners.messages, QStringList{QString::fromUtf8(row.message)});
        EXPECT_EQ(setting("ServerPort"), QStringLiteral("443"));
    }
    // Letters typed into the port go; 12 pasted digits keep 10; 31
    // characters of address keep 30.
    pane->myServerPort()->clear();
    type(pane->myServerPort(), QStringLiteral("8a0"));
    EXPECT_EQ(pane->myServerPort()->text(), QStringLiteral("80"));
    pane->myServerPort()->setText(QStringLiteral("123456789012"));
    EXPECT_EQ(pane->myServerPort()->text(), QStringLiteral("1234567890"));
    pane->myServerIP()->setText(QString(31, QLatin1Char('a')));
    EXPECT_EQ(pane->myServerIP()->text(), QString(30, QLatin1Char('a')));

    pane->myServerIP()->setText(QStringLiteral("127.0.0.1"));
    // Read as a number this is 80 and in range, but the text is stored with its leading zeros, and
    // the next opening shows them again.
    pane->myServerPort()->setText(QStringLiteral("0080"));
    banners.messages.clear();
    pane->enterButtonDidPressed(nullptr);
    EXPECT_TRUE(banners.messages.isEmpty());
    EXPECT_EQ(setting("ServerIP"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(setting("ServerPort"), QStringLiteral("0080"));
    EXPECT_TRUE(released("MyAddressWindowControllerKey"));

    // "恢复默认" writes at once; a later Cancel keeps it.
    pane = openPane<QNAddressWindowController>();
    EXPECT_EQ(pane->myServerPort()->text(), QStringLiteral("0080"));
    // The defaults are in the store before Cancel is pressed, so Cancel has nothing of its own to
    // undo and the "0080" saved above is gone.
    pane->defualtButtonDidPressed(nullptr);
    pane->cancelButtonDidPressed(nullptr);
    EXPECT_EQ(setting("ServerIP"), QNMeetingUtility::defualtServerIP());
    EXPECT_EQ(setting("ServerPort"), QStringLiteral("443"));
}

// ---- whiteboard name ----

TEST_F(SettingsPanesTest, RestoreDefaultsStandsThirtyPointsLeftOfCancelWithItsSize) {
    auto* pane = openPane<QNAddressWindowController>();
    ASSERT_NE(pane, nullptr);
    const QRectF cancel = pane->cancelButton()->frame();
    ASSERT_FALSE(cancel.isEmpty());
    MyStateButton* restore = pane->defualtButton();
    ASSERT_NE(restore, nullptr);
    // Both buttons need the same parent, or the frames compared next would be in different
    // coordinates.
    EXPECT_EQ(restore->parentWidget(), static_cast<QWidget*>(pane->toolsContainer()));
    // With Cancel at x 200 and 80 wide, the button starts at 200 - 80 - 30 = 90 and ends at 170,
    // which leaves the gap of 30.
    EXPECT_EQ(restore->frame(), QRectF(cancel.x() - cancel.width() - 30, cancel.y(), cancel.width(), cancel.height()));
    EXPECT_EQ(restore->title(), QStringLiteral("恢复默认"));
}

TEST_F(SettingsPanesTest, TheWhiteboardNameAnswersMinus1002AndSendsNothing) {
    auto* pane = openPane<QNWhiteboardWindowController>();
    EXPECT_EQ(pane->textName()->text(), QStringLiteral("白板"));
    pane->textName()->setText(QString());
    pane->enterButtonDidPressed(nullptr);
    meJoined();
    // A single blank counts as a name. This press gets past the empty check, so the list below
    // still holds just the message of the first press.
    pane->textName()->setText(QStringLiteral(" "));
    pane->enterButtonDidPressed(nullptr);
    EXPECT_EQ(banners.messages, QStringList{"白板名称不能为空，请先输入白板名称"});
    // The result is left on the pane as a code, without a banner that tells the person.
    EXPECT_EQ(pane->returnCode, -1002);
}
