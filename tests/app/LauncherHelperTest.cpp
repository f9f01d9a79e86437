// The launch-code join: a launch link the meeting service printed, given in
// the "launchCode" environment variable at start-up, reaches a joined
// meeting through the service's launch-parameter endpoint, its quick login
// and our engine, and the login window closes; and the texts with which a
// launch-code join fails, against a service of the test's own.

#include "BotProcess.h"
#include "ClientStartUp.h"
#include "JoinDispatch.h"
#include "LauncherParam.h"
#include "MeetingConfig.h"
#include "RelayProcess.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "app/QNBaseLauncherHelper.h"
#include "app/QNBaseLoginHelper.h"
#include "app/QNLoginEventViewDelegate.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "center/CenterDefaultsKeys.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "launchcode/QNURLSchemesUtility.h"
#include "platform/CredentialStore.h"
#include "platform/HttpClient.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <csignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

void resetClientState() {
    nk::resetAllForTests();
}

void useServer(const QString& caFile, quint16 port) {
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(nk::HttpClient::kExtraCAFileKey, caFile);
    defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
    defaults.setString(nk::centerkeys::kServerPort, QString::number(port));
}

// A launch code as a web page hands it over; no "-" when userCode is empty.
QString launchCode(const QString& api, const QString& userId, const QString& userCode) {
    const QString lines = QStringLiteral("api=%1\nevtID=demo\nuserID=%2\nsiteID=1\nupdateRoot=\nproductName=netkorvel\n"
                                         "productLang=zh_CN\n")
                              .arg(api, userId);
    QString code = QStringLiteral("netkorvel://") + QString::fromLatin1(lines.toUtf8().toHex());
    if (!userCode.isEmpty()) code += QLatin1Char('-') + QString::fromLatin1(userCode.toUtf8().toHex());
    return code;
}

class RecordingOwner final : public QNLoginEventViewDelegate {
public:
    QList<QPair<QString, qint64>> states;
    int failed = 0;
    bool showWindowStateLabel(QNBaseLoginEvent*, const QString& text, qint64 type) override {
        states.append({text, type});
        return true;
    }
    bool failedHideJoinMeetingView(QNBaseLoginEvent*, const QVariant&) override { return ++failed, true; }
};

}  // namespace

TEST(LauncherJoin, ALinkInTheEnvironmentJoinsTheMeetingAtStartUp) {
    EngineLibrary::install(EngineLibrary::linked());
    resetClientState();
    QStringList alerts;
    QNBaseLoginEvent::setAlertPresenter(
        [&](QWidget*, const QString&, const QString& text, const QStringList&) { alerts << text; });

    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    useServer(service.caFile(), service.httpsPort());
    const QString link = service.launchLink(QStringLiteral("1001"));
    ASSERT_TRUE(link.startsWith(QStringLiteral("netkorvel://"))) << link.toStdString();
    MeetingDispatchCalls::install(QNMeetingDelegate::sharedInstance());
    qputenv("launchCode", link.toUtf8());

    {
        ClientStartUp client;
        ASSERT_TRUE(client.start());
        ASSERT_TRUE(nk::test::waitFor([&] { return client.meetingWindowShown(); }, 30000))
            << alerts.join(" | ").toStdString() << "\n"
            << client.log.lines().join("\n").toStdString();
        EXPECT_TRUE(alerts.isEmpty());
        EXPECT_TRUE(!client.loginWindow || !client.loginWindow->isVisible());
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        EXPECT_NE(center->myUserID(), 0);
        // The participant's name from the launch-parameter answer.
        EXPECT_EQ(nk::UserDefaults::standard().stringForKey(nk::centerkeys::kTestLoginUserName), QStringLiteral("网页访客"));
        EXPECT_EQ(center->meetingGPcode(), QStringLiteral("123456"));
        EXPECT_EQ(QNMeetingDelegate::sharedInstance()->URLSchemesUserCode, QStringLiteral("123456"));
        const auto cached = QNURLSchemesUtility::testLauncherCode(QNURLSchemesUtility::readLastLauncherCode());
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->value("evtID").toString(), QStringLiteral("demo"));
        EXPECT_EQ(cached->value("userID").toString(), QStringLiteral("1001"));
        // The user code is a secret: no log line shows it.
        EXPECT_FALSE(client.log.lines().join("\n").contains(QStringLiteral("123456")));
        QNMeetingManager::sharedInstance()->leaveAndShouldTerminateBroadcast(false);
    }
    qunsetenv("launchCode");
    QNMeetingDelegate::sharedInstance()->urlSchemes().firstURLSchemes.clear();
    MeetingDispatchCalls::install(nullptr);
    QNBaseLoginEvent::setAlertPresenter(nullptr);
    resetClientState();
}

// A request to end by signal (a logout, Ctrl+C) leaves the meeting before the
// client quits: the others see my leave at once, not a lost connection that
// would keep my place for the reconnect window.
TEST(LauncherJoin, ASignalToEndLeavesTheMeetingThenQuits) {
    EngineLibrary::install(EngineLibrary::linked());
    resetClientState();
    QNBaseLoginEvent::setAlertPresenter([](QWidget*, const QString&, const QString&, const QStringList&) {});
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    useServer(service.caFile(), service.httpsPort());
    MeetingDispatchCalls::install(QNMeetingDelegate::sharedInstance());
    qputenv("launchCode", service.launchLink(QStringLiteral("1001")).toUtf8());
    {
        ClientStartUp client;
        int quits = 0;
        client.delegate.setQuitApplication([&] { ++quits; });
        ASSERT_TRUE(client.start());
        ASSERT_TRUE(nk::test::waitFor([&] { return client.meetingWindowShown(); }, 30000))
            << client.log.lines().join("\n").toStdString();
        const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
        nk::test::BotProcess watcher({QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("watcher"))});
        ASSERT_NE(watcher.joinedUserId(), 0) << watcher.errors().toStdString();
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_TRUE(nk::test::waitFor([&] { return quits > 0; }, 20000)) << client.log.lines().join("\n").toStdString();
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(watcher.waitFor("OnRoomUserLeave", {{"id", me}}, 20000)) << watcher.lines().join("\n").toStdString();
        EXPECT_EQ(client.log.count(QStringLiteral("[app] signal 15: leaving the meeting, then quitting")), 1);
    }
    qunsetenv("launchCode");
    QNMeetingDelegate::sharedInstance()->urlSchemes().firstURLSchemes.clear();
    MeetingDispatchCalls::install(nullptr);
    QNBaseLoginEvent::setAlertPresenter(nullptr);
    resetClientState();
}

// Each way a launch-code join fails ends it once, with its text as an error
// state and as the alert.
TEST(LauncherJoin, FailureTexts) {
    resetClientState();
    QNMeetingCenter::sharedInstance()->setIsMeetingReach(true);
    const nk::test::TestCertificates& certificates = nk::test::trustedAuthority();
    ASSERT_TRUE(certificates.ok()) << certificates.errorText().toStdString();
    nk::relay::MeetingConfig config = nk::relay::MeetingConfig::makeDefault();
    config.meetings.first().participants.insert(QStringLiteral("1003"), QStringLiteral("SortUrlLogin"));
    const nk::relay::LauncherParam launcherParam(config);
    QByteArray quickLoginAnswer;
    int quickLogins = 0;
    nk::test::TestHttpsServer server(certificates, [&](const nk::test::HttpExchange& exchange) {
        if (exchange.path == nk::relay::LauncherParam::kPath) {
            nk::relay::HttpServiceRequest request;
            request.method = exchange.method;
            request.path = exchange.path;
            request.body = exchange.body;
            const auto reply = launcherParam.answer(request);
            return nk::test::HttpAnswer{nk::test::HttpAnswer::Action::Answer, reply.status, reply.contentType, reply.body};
        }
        if (exchange.path == "/rest/user/quickLoginNet") {
            ++quickLogins;
            return nk::test::HttpAnswer::json(quickLoginAnswer);
        }
        return nk::test::HttpAnswer{nk::test::HttpAnswer::Action::Answer, 404, "text/html", "<html>no such page</html>"};
    });
    ASSERT_TRUE(server.listen());
    useServer(certificates.caFile(), server.port());
    const QString api = QStringLiteral("https://%1%2").arg(server.hostAndPort(), QLatin1String(nk::relay::LauncherParam::kPath));
    const QString elsewhere = QStringLiteral("https://%1/nothing").arg(server.hostAndPort());
    // An answer the engine could start from, but without its launch code;
    // its passwords are encrypted with "deskey", "hPcode" beyond repair.
    const QByteArray noLaunchCode = QJsonDocument(QJsonObject{{"errorCode", 0}, {"confName", "演示会议"}, {"meetingType", "0"}})
                                        .toJson(QJsonDocument::Compact);
    const QByteArray undecryptable =
        QJsonDocument(QJsonObject{{"errorCode", 0}, {"confName", "演示会议"}, {"deskey", "k3y!"}, {"gPcode", "bm90IGRlcw=="}})
            .toJson(QJsonDocument::Compact);

    const QString expired = QStringLiteral("会议信息已过期，请再次登陆后重试");
    const QString unreadable = QStringLiteral("解析会议信息错误，请确认后重试");
    struct Case {
        const char* what;
        QString code;
        QByteArray quickLogin;
        QString text;
        int quickLogins;
    };
    const Case cases[] = {
        {"unknown user", launchCode(api, QStringLiteral("999"), QStringLiteral("123456")), {}, expired, 0},
        {"bad answer", launchCode(elsewhere, QStringLiteral("1001"), QStringLiteral("123456")), {}, unreadable, 0},
        // An answer without "launcherCode" fails before any connect.
        {"no launcherCode", launchCode(api, QStringLiteral("1001"), QStringLiteral("123456")), noLaunchCode, unreadable, 1},
        // Without a user code no quick login can be sent: the join ends at
        // once, not at the request timer.
        {"empty user code", launchCode(api, QStringLiteral("1001"), QString()), {}, unreadable, 0},
        // A password that does not decrypt is taken as missing, never kept
        // as its ciphertext.
        {"decryption failure", launchCode(api, QStringLiteral("1001"), QStringLiteral("123456")), undecryptable,
         unreadable, 1},
        // The sort-URL name stands for the name of the last join.
        {"sort-URL login", launchCode(api, QStringLiteral("1003"), QStringLiteral("123456")), noLaunchCode, unreadable, 1},
    };
    for (const Case& c : cases) {
        QStringList alerts;
        QNBaseLoginEvent::setAlertPresenter(
            [&](QWidget*, const QString&, const QString& text, const QStringList&) { alerts << text; });
        quickLoginAnswer = c.quickLogin;
        quickLogins = 0;
        QNMeetingCenter::sharedInstance()->setLoginInfoDictionary({});
        RecordingOwner owner;
        auto* helper = new QNBaseLauncherHelper;
        helper->loginDelegate = &owner;
        ASSERT_TRUE(helper->fastLoginWithURLLauncherCode(c.code)) << c.what;
        ASSERT_TRUE(nk::test::waitFor([&] { return owner.failed > 0; }, 20000)) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(owner.failed, 1) << c.what;
        EXPECT_TRUE(owner.states.contains(qMakePair(c.text, qint64(2)))) << c.what;
        EXPECT_EQ(alerts, QStringList{c.text}) << c.what;
        EXPECT_EQ(quickLogins, c.quickLogins) << c.what;
        EXPECT_FALSE(helper->hasJoiningTimer()) << c.what;
        EXPECT_FALSE(QNMeetingCenter::sharedInstance()->loginInfoDictionary().contains("gPcode")) << c.what;
        helper->loginDelegate = nullptr;
        delete helper;
    }
    // An answer the connect starts from: a link's join keeps the link's own
    // code as the last join's, a sort-URL join the answer's "launcherCode".
    const QString answerCode = launchCode(api, QStringLiteral("7777"), QString());
    quickLoginAnswer = QJsonDocument(QJsonObject{{"errorCode", 0}, {"confName", "演示会议"}, {"launcherCode", answerCode}})
                           .toJson(QJsonDocument::Compact);
    for (const auto& [userId, cachedUser] : {std::pair{"1001", "1001"}, std::pair{"1003", "7777"}}) {
        QNBaseLoginEvent::setAlertPresenter([](QWidget*, const QString&, const QString&, const QStringList&) {});
        RecordingOwner owner;
        auto* helper = new QNBaseLauncherHelper;
        helper->loginDelegate = &owner;
        ASSERT_TRUE(helper->fastLoginWithURLLauncherCode(launchCode(api, QString::fromLatin1(userId), QStringLiteral("123456"))));
        ASSERT_TRUE(nk::test::waitFor([&] {
            return owner.failed > 0 || owner.states.contains(qMakePair(QStringLiteral("正在连接会议..."), qint64(0)));
        }, 20000)) << userId;
        EXPECT_EQ(QNURLSchemesUtility::testLauncherCode(QNURLSchemesUtility::readLastLauncherCode())
                      .value_or(QVariantMap{})
                      .value(QStringLiteral("userID"))
                      .toString(),
                  QString::fromLatin1(cachedUser))
            << userId;
        helper->loginDelegate = nullptr;
        delete helper;
        QNMeetingManager::sharedInstance()->invalidate();
    }

    // The participant name of the answer went into the quick login, also
    // in place of the sort-URL name.
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(nk::centerkeys::kTestLoginUserName), QStringLiteral("网页访客"));
    QNBaseLoginEvent::setAlertPresenter(nullptr);
    resetClientState();
}

// A code that cannot start a join starts nothing and shows nothing.
TEST(LauncherJoin, ACodeWithoutItsIdsStartsNothing) {
    resetClientState();
    RecordingOwner owner;
    QNBaseLauncherHelper helper;
    helper.loginDelegate = &owner;
    const QString noSite = QStringLiteral("netkorvel://") +
                           QString::fromLatin1(QByteArray("api=https://127.0.0.1:1/x\nevtID=demo\nuserID=1\n").toHex()) +
                           QStringLiteral("-31");
    for (const QString& code : {QString(), QStringLiteral("netkorvel://"), noSite,
                                launchCode(QStringLiteral("http://127.0.0.1:1/x"), QStringLiteral("1"), QStringLiteral("1"))})
        EXPECT_FALSE(helper.fastLoginWithURLLauncherCode(code)) << code.toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.states.isEmpty());
    EXPECT_FALSE(helper.infoOperation);
    helper.loginDelegate = nullptr;
}

// A helper's destruction log line names the helper's own class.
TEST(LauncherJoin, DestructionLogNamesTheHelpersClass) {
    resetClientState();
    nk::test::LogCapture log;
    delete new QNBaseLauncherHelper;
    delete new QNBaseLoginHelper;
    EXPECT_EQ(log.count(QStringLiteral("QNBaseLauncherHelper is dealloc")), 1);
    EXPECT_EQ(log.count(QStringLiteral("QNBaseLoginHelper is dealloc")), 1);
    EXPECT_EQ(log.count(QStringLiteral("QNBaseLoginEvent is dealloc")), 0);
}
