// The client's quick login against the meeting service over TLS on
// loopback: the service's own CA is trusted in addition to the system's.

#include "EngineParticipant.h"
#include "QuickLoginOutcome.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingUtility.h"
#include "platform/HttpClient.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Outcome = nk::test::QuickLoginOutcome;

Outcome quickLogin(const QString& name, const QString& password) {
    Outcome o;
    const bool started = nk::test::startQuickLogin(o, QNMeetingUtility::kClientTypeJoin, name, password);
    EXPECT_TRUE(started);
    EXPECT_TRUE(nk::test::waitFor([&] { return o.calls > 0; }, 20000));
    return o;
}

}  // namespace

TEST(QuickLoginService, LoginsAgainstTheMeetingService) {
    nk::resetAllForTests();
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    ASSERT_NE(service.httpsPort(), 0);
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(nk::HttpClient::kExtraCAFileKey, service.caFile());
    defaults.setString(nk::centerkeys::kTestServerIP, "127.0.0.1");
    defaults.setString(nk::centerkeys::kTestServerPort, QString::number(service.httpsPort()));

    struct Case {
        const char* name;
        const char* password;
        const char* kind;
        qint64 code;
        const char* text;
    };
    const Case cases[] = {
        {"张三", "123456", "success", 0, "入会成功"},
        {"主持人", "654321", "success", 0, "入会成功"},
        {"张三", "999999", "error", 90002, "会议密码错误，请重新输入"},
        {"a\"b", "123456", "success", 0, "入会成功"},
    };
    for (const Case& c : cases) {
        const Outcome o = quickLogin(QString::fromUtf8(c.name), c.password);
        EXPECT_EQ(o.kind, c.kind) << c.name << " " << c.password;
        EXPECT_EQ(o.code, c.code) << c.name;
        EXPECT_EQ(QNMeetingUtility::errorMessage(o.answer), QString::fromUtf8(c.text)) << c.name;
    }

    // The answer's launch code lets our engine join under the typed name.
    const Outcome o = quickLogin(QStringLiteral("王五"), "123456");
    ASSERT_EQ(o.kind, "success");
    EXPECT_EQ(o.answer.value("confName").toString(), QStringLiteral("演示会议"));
    nk::test::EngineParticipant engine;
    EXPECT_TRUE(engine.connectAndJoin(o.answer.value("launcherCode").toString()));

    // One access-log line per login; no password in the clear.
    const QString log = service.log();
    EXPECT_GE(log.count("/rest/user/quickLoginNet"), int(std::size(cases)) + 1);
    EXPECT_FALSE(log.contains("123456"));
    EXPECT_FALSE(log.contains("654321"));
    nk::resetAllForTests();
}
