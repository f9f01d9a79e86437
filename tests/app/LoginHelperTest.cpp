// The manual join helper: its input checks, the texts of its refusals and
// failures, the answer it stores, and a whole join against a meeting service
// of the test's own, with our engine, up to the join success.

#include "BotProcess.h"
#include "RelayProcess.h"
#include "FirstState.h"
#include "dispatch/QNMeetingDelegate.h"
#include "TestSupport.h"
#include "app/QNBaseLoginHelper.h"
#include "app/QNLoginEventViewDelegate.h"
#include "JoinDispatch.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLBroadcastDelegate.h"
#include "center/CenterDefaultsKeys.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/HttpClient.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "util/QNDesUtility.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

struct Report {
    QString text;
    qint64 type;
};

// The login window's part: it records what the helper tells it.
class RecordingOwner final : public QNLoginEventViewDelegate {
public:
    std::vector<Report> states;
    int failed = 0;
    int succeeded = 0;
    int joined = 0;
    bool showWindowStateLabel(QNBaseLoginEvent*, const QString& text, qint64 type) override {
        states.push_back({text, type});
        return true;
    }
    bool failedHideJoinMeetingView(QNBaseLoginEvent*, const QVariant&) override { return ++failed, true; }
    bool successHideJoinMeetingView(QNBaseLoginEvent*, const QVariant&) override { return ++succeeded, true; }
    bool didReceiveJoinResultSuccess(QNBaseLoginEvent*, const QVariantMap&) override { return ++joined, true; }
    QStringList texts() const {
        QStringList out;
        for (const Report& r : states) out << r.text;
        return out;
    }
    bool hasState(const QString& text, qint64 type) const {
        for (const Report& r : states)
            if (r.text == text && r.type == type) return true;
        return false;
    }
};

class LoginHelperTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        QNBaseLoginEvent::setAlertPresenter([this](QWidget*, const QString& title, const QString& text,
                                                   const QStringList& buttons) {
            EXPECT_EQ(title, QStringLiteral("温馨提示"));
            EXPECT_EQ(buttons, QStringList{QStringLiteral("确定")});
            alerts << text;
        });
    }
    void TearDown() override {
        delete helper;
        QNBaseLoginEvent::setAlertPresenter(nullptr);
    }
    QNBaseLoginHelper* newHelper() {
        helper = new QNBaseLoginHelper;
        helper->loginDelegate = &owner;
        return helper;
    }
    void useService(const nk::test::RelayProcess& service) {
        auto& defaults = nk::UserDefaults::standard();
        defaults.setString(nk::HttpClient::kExtraCAFileKey, service.caFile());
        defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
        defaults.setString(nk::centerkeys::kServerPort, QString::number(service.httpsPort()));
    }

    RecordingOwner owner;  // outlives the helper
    QNBaseLoginHelper* helper = nullptr;
    QStringList alerts;
};

}  // namespace

// Empty inputs are refused before anything starts; a password of spaces is a
// password.
TEST_F(LoginHelperTest, RefusesAnEmptyNicknameOrPassword) {
    QPushButton button;
    EXPECT_FALSE(newHelper()->fastLoginButtonPress(&button, QStringLiteral(" \n\t "), QStringLiteral("123456")));
    EXPECT_FALSE(helper->fastLoginButtonPress(&button, QStringLiteral("张三"), QString()));
    EXPECT_EQ(alerts, (QStringList{QStringLiteral("用户名不能为空，请输入用户名"),
                                   QStringLiteral("会议密码不能为空，请输入会议密码")}));
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(owner.states.empty());
    EXPECT_FALSE(nk::UserDefaults::standard().contains(QString::fromLatin1(nk::centerkeys::kTestServerIP)));
}

// gPcode and hPcode are decrypted with deskey; a field that does not decrypt
// is taken as missing (it is never kept as ciphertext, which would show as a
// password and be sent as one), replacing "keeps the received value".
TEST_F(LoginHelperTest, DecodesThePasswordsAndDropsOneThatDoesNotDecrypt) {
    const QString key = QStringLiteral("k3y!");
    const QVariantMap answer{{"deskey", key},
                             {"gPcode", QNDesUtility::encryptUseDES(QStringLiteral("123456"), key)},
                             {"hPcode", QStringLiteral("bm90IGRlcw==")},
                             {"confName", QStringLiteral("演示会议")}};
    const QVariantMap decoded = QNBaseLoginHelper::decodedLoginAnswer(answer);
    EXPECT_EQ(decoded.value("gPcode").toString(), QStringLiteral("123456"));
    EXPECT_FALSE(decoded.contains("hPcode"));
    EXPECT_EQ(decoded.value("confName"), answer.value("confName"));

    const QVariantMap plain{{"gPcode", QStringLiteral("123456")}, {"hPcode", QStringLiteral("654321")}};
    EXPECT_EQ(QNBaseLoginHelper::decodedLoginAnswer(plain), plain);
}

// No engine result within 60 s of the connect: the time-out text (type 1),
// one failure report and the alert; a watchdog that finds the connect
// answered shows nothing.
TEST_F(LoginHelperTest, JoiningWatchdogReportsAStalledJoinOnce) {
    newHelper()->isCallConnect = true;
    helper->installJoinningTestTimer();
    helper->installJoinningTestTimer(true);  // replaces the first
    helper->testLoginJoinningTimerFunc();
    helper->testLoginJoinningTimerFunc();
    ASSERT_TRUE(nk::test::waitFor([&] { return owner.failed > 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.hasState(QStringLiteral("加入会议超时，请检查网络或服务器设置"), 1));
    EXPECT_EQ(owner.failed, 1);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("加入会议超时，请检查网络或服务器设置")});
    EXPECT_FALSE(helper->hasJoiningTimer());

    // The user stopped the join: the cancel text, no second report.
    QNMeetingCenter::sharedInstance()->setCancelLogin(true);
    helper->testLoginJoinningTimerFunc();
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.hasState(QStringLiteral("用户取消本次快速入会"), 0));
    EXPECT_EQ(owner.failed, 1);
}

// Both watchdogs run 60 s on the clock: a connect unanswered for that long
// times out, and a quick login that the server accepted but never answered
// is cancelled with the time-out text, its failure then saying the network
// timed out.
TEST_F(LoginHelperTest, BothWatchdogsEndAJoinAfterSixtySeconds) {
    nk::ManualClock clock;
    newHelper()->isCallConnect = true;
    helper->installJoinningTestTimer();
    clock.advance(59999);
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.failed, 0);
    clock.advance(1);
    ASSERT_TRUE(nk::test::waitFor([&] { return owner.failed > 0; }));
    EXPECT_TRUE(owner.hasState(QStringLiteral("加入会议超时，请检查网络或服务器设置"), 1));

    // A server that takes the connection and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
    defaults.setString(nk::centerkeys::kServerPort, QString::number(silent.serverPort()));
    QNMeetingCenter::sharedInstance()->setIsMeetingReach(true);
    owner = RecordingOwner();
    alerts.clear();
    delete helper;
    ASSERT_TRUE(newHelper()->fastLoginButtonPress(nullptr, QStringLiteral("张三"), QStringLiteral("123456")));
    ASSERT_TRUE(nk::test::waitFor([&] { return silent.hasPendingConnections(); }, 20000));
    EXPECT_TRUE(helper->hasRequestTimer());
    clock.advance(59999);
    QCoreApplication::processEvents();
    EXPECT_FALSE(owner.hasState(QStringLiteral("连接服务器超时，请检查网络或服务器设置"), 1));
    EXPECT_EQ(owner.failed, 0);
    clock.advance(1);
    ASSERT_TRUE(nk::test::waitFor([&] { return owner.failed > 0; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.hasState(QStringLiteral("连接服务器超时，请检查网络或服务器设置"), 1));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("网络连接超时，请检查网络或服务器设置")});
    EXPECT_FALSE(helper->hasRequestTimer());
}

// An engine connect failure without "errorMessage" shows "初始化失败"; a
// second failure does not reach the owner again.
TEST_F(LoginHelperTest, ConnectFailureTextAndOneReport) {
    newHelper()->isCallConnect = true;
    auto& center = nk::NotificationCenter::defaultCenter();
    center.post(QStringLiteral("broadcastManager:didReceiveBroadcastConnectFailed:"), QVariantMap());
    center.post(QStringLiteral("broadcastManager:didReceiveJoinResultFailed:selfUserID:"), QVariantMap());
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.hasState(QStringLiteral("初始化失败"), 2));
    EXPECT_FALSE(helper->isCallConnect);
    EXPECT_EQ(owner.failed, 1);
    EXPECT_TRUE(alerts.isEmpty());
}

// The quick login's refusals reach the user as the service's texts; a
// server that does not answer gives the text of a failed connection.
TEST_F(LoginHelperTest, RefusalsAndFailuresOfTheQuickLogin) {
    nk::test::RelayProcess service(QJsonObject{{"endTime", "2001-01-01T00:00:00Z"}});
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    useService(service);
    struct Case {
        const char* password;
        const char* text;
    };
    for (const Case& c : {Case{"999999", "会议密码错误，请重新输入"}, Case{"123456", "会议已过期，请确认会议时间"}}) {
        owner = RecordingOwner();
        alerts.clear();
        delete helper;
        ASSERT_TRUE(newHelper()->fastLoginButtonPress(nullptr, QStringLiteral("  张三 "), c.password));
        ASSERT_TRUE(nk::test::waitFor([&] { return owner.failed > 0; }, 20000)) << c.password;
        QCoreApplication::processEvents();
        EXPECT_EQ(alerts, QStringList{QString::fromUtf8(c.text)}) << c.password;
        EXPECT_TRUE(owner.hasState(QString::fromUtf8(c.text), 2));
        EXPECT_EQ(owner.texts().first(), QStringLiteral("连接到会议服务器"));
    }
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(nk::centerkeys::kLoginUserName), QStringLiteral("张三"));
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(nk::centerkeys::kTestServerPort),
              QString::number(service.httpsPort()));
    EXPECT_EQ(nk::CredentialStore::standard().secret(nk::centerkeys::kTestLoginPassword), QStringLiteral("123456"));
    EXPECT_EQ(nk::CredentialStore::standard().secret(QStringLiteral("loginPassword")), QStringLiteral("123456"));
    EXPECT_FALSE(service.log().contains(QStringLiteral("123456")));

    // Nothing listens on the port: the connection fails.
    nk::UserDefaults::standard().setString(nk::centerkeys::kServerPort, QStringLiteral("1"));
    QNMeetingCenter::sharedInstance()->setIsMeetingReach(true);
    owner = RecordingOwner();
    alerts.clear();
    delete helper;
    ASSERT_TRUE(newHelper()->fastLoginButtonPress(nullptr, QStringLiteral("张三"), QStringLiteral("123456")));
    ASSERT_TRUE(nk::test::waitFor([&] { return owner.failed > 0; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.hasState(QStringLiteral("连接到服务器出现错误"), 2));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("网络连接异常，请检查网络或服务器设置")});
}

// A whole manual join: quick login at the service, the answer decoded into
// the state center, our engine connecting with its launch code and joining
// the demo meeting, where a bot sees me arrive.
TEST_F(LoginHelperTest, JoinsTheDemoMeetingThroughTheService) {
    EngineLibrary::install(EngineLibrary::linked());
    nk::resetAllForTests();
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    useService(service);
    JoinDispatch dispatch;
    MeetingDispatchCalls::install(&dispatch);
    nk::test::BotProcess bot({QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("bot"))});
    ASSERT_NE(bot.joinedUserId(), 0);

    ASSERT_TRUE(newHelper()->fastLoginButtonPress(nullptr, QStringLiteral("王五"), QStringLiteral("123456")));
    ASSERT_TRUE(nk::test::waitFor([&] { return owner.succeeded > 0 || owner.failed > 0; }, 30000))
        << owner.texts().join(" | ").toStdString();
    EXPECT_EQ(owner.failed, 0) << owner.texts().join(" | ").toStdString();
    EXPECT_EQ(owner.joined, 1);
    EXPECT_EQ(owner.texts(), (QStringList{QStringLiteral("连接到会议服务器"), QStringLiteral("解析网络会议数据"),
                                          QStringLiteral("正在连接会议..."), QStringLiteral("进入网络会议成功！")}));
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    EXPECT_NE(center->myUserID(), 0);
    EXPECT_EQ(center->meetingName(), QStringLiteral("演示会议"));
    EXPECT_EQ(center->meetingGPcode(), QStringLiteral("123456"));
    // An attendee login is not told the host password.
    EXPECT_TRUE(center->meetingHPcode().isEmpty());
    EXPECT_FALSE(helper->hasJoiningTimer());
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserJoin"), QJsonObject{{"name", QStringLiteral("王五")}}, 15000));
    // The short link, asked for with the login answer as the client keeps it.
    ASSERT_TRUE(QNMeetingDelegate::sharedInstance()->updateJoinWebUrlWithInfo(center->loginInfoDictionary()));
    EXPECT_TRUE(nk::test::waitFor([&] { return !center->meetingShortUrl().isEmpty(); }, 15000)) << service.log().toStdString();
    EXPECT_TRUE(center->meetingShortUrl().startsWith(QStringLiteral("https://127.0.0.1:%1/j/demo").arg(service.httpsPort())))
        << center->meetingShortUrl().toStdString();
    QNMeetingManager::sharedInstance()->leaveAndShouldTerminateBroadcast(false);
}
