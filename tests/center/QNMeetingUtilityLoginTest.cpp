#include "QuickLoginOutcome.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "FirstState.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingUtility.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"

#include <QTest>
#include <gtest/gtest.h>

using nk::test::HttpAnswer;
using nk::test::HttpExchange;

namespace {

using Outcome = nk::test::QuickLoginOutcome;

class QuickLoginTest : public nk::test::FirstStateTest {
protected:
    static void SetUpTestSuite() {
        authority = &nk::test::trustedAuthority();
        stranger = &nk::test::strangerAuthority();
    }
    void SetUp() override {
        ASSERT_TRUE(authority->ok()) << authority->errorText().toStdString();
        nk::UserDefaults::standard().setString(nk::HttpClient::kExtraCAFileKey, authority->caFile());
    }
    void TearDown() override {
        QNMeetingUtility::sharedUtility().cleanLoginOperation();
    }

    static void pointAt(const nk::test::TestHttpsServer& server) {
        nk::UserDefaults::standard().setString(nk::centerkeys::kTestServerIP, "127.0.0.1");
        nk::UserDefaults::standard().setString(nk::centerkeys::kTestServerPort, QString::number(server.port()));
    }

    static bool start(Outcome& o, const QString& name = "Guest", const QString& password = "123456") {
        return nk::test::startQuickLogin(o, QNMeetingUtility::kClientTypeCheck, name, password);
    }

    static Outcome run() {
        Outcome o;
        EXPECT_TRUE(start(o));
        EXPECT_TRUE(QNMeetingUtility::sharedUtility().isLoading());
        EXPECT_TRUE(nk::test::waitFor([&] { return o.calls > 0; }, 20000));
        QTest::qWait(20);
        EXPECT_EQ(o.calls, 1);
        EXPECT_FALSE(QNMeetingUtility::sharedUtility().isLoading());
        return o;
    }

    static inline const nk::test::TestCertificates* authority = nullptr;
    static inline const nk::test::TestCertificates* stranger = nullptr;
};

HttpAnswer answerWith(int status, const QByteArray& type, const QByteArray& body) {
    return HttpAnswer{HttpAnswer::Action::Answer, status, type, body};
}

}  // namespace

TEST_F(QuickLoginTest, AnswersReachTheirCallbacks) {
    struct Case {
        const char* label;
        HttpAnswer answer;
        const char* kind;
        qint64 code;
    };
    const Case cases[] = {
        {"success", HttpAnswer::json(R"({"errorCode":0,"confName":"周会"})"), "success", 0},
        {"success without a code", answerWith(200, "text/json", R"({"confName":"周会"})"), "success", 0},
        {"wrong password", HttpAnswer::json(R"({"errorCode":90002})"), "error", 90002},
        {"expired as text", answerWith(200, "text/javascript", R"({"errorCode":"90003","msg":""})"), "error", 90003},
        {"not started", HttpAnswer::json(R"({"errorCode":90004})"), "error", 90004},
        {"host refused", HttpAnswer::json(R"({"errorCode":90005})"), "error", 90005},
        {"invalid password", HttpAnswer::json(R"({"errorCode":90001})"), "error", 90001},
        {"no launch parameters", HttpAnswer::json(R"({"errorCode":80007})"), "error", 80007},
        // Not a success: the code is no number.
        {"code true", HttpAnswer::json(R"({"errorCode":true})"), "failure", 0},
        {"not JSON", HttpAnswer::json("<html>"), "failure", 0},
        {"JSON but no object", HttpAnswer::json("[0]"), "failure", 0},
        {"wrong content type", answerWith(200, "text/html", R"({"errorCode":0})"), "failure", 0},
        {"HTTP 500", answerWith(500, "application/json", R"({"errorCode":0})"), "failure", 0},
        {"dropped", HttpAnswer::drop(), "failure", 0},
    };
    int index = 0;
    nk::test::TestHttpsServer server(*authority, [&](const HttpExchange&) { return cases[index].answer; });
    ASSERT_TRUE(server.listen());
    pointAt(server);
    for (; index < int(std::size(cases)); ++index) {
        const Case& c = cases[index];
        const Outcome o = run();
        EXPECT_EQ(o.kind, c.kind) << c.label;
        EXPECT_EQ(o.code, c.code) << c.label;
        if (o.kind == "success") {
            EXPECT_EQ(o.answer.value("confName").toString(), QStringLiteral("周会")) << c.label;
        }
    }
    // A dropped connection is retried by the network layer, so it may count more than once.
    ASSERT_GE(server.requests().size(), qsizetype(std::size(cases)));
    EXPECT_EQ(server.requests().first().path, "/rest/user/quickLoginNet");
    EXPECT_EQ(server.requests().first().body,
              R"({"username":"Guest","pCode":"123456","clientType":"7","version":"1.0.0"})");
}

TEST_F(QuickLoginTest, AServerOfAnotherAuthorityIsAFailure) {
    ASSERT_TRUE(stranger->ok());
    nk::test::TestHttpsServer server(*stranger, [](const HttpExchange&) { return HttpAnswer::json("{}"); });
    ASSERT_TRUE(server.listen());
    pointAt(server);
    EXPECT_EQ(run().kind, "failure");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(QuickLoginTest, ANewLoginCancelsTheRunningOne) {
    nk::test::TestHttpsServer server(*authority, [](const HttpExchange& e) {
        return e.body.contains("\"first\"") ? HttpAnswer::hang() : HttpAnswer::json(R"({"errorCode":0})");
    });
    ASSERT_TRUE(server.listen());
    pointAt(server);
    Outcome first;
    ASSERT_TRUE(start(first, "first"));
    ASSERT_TRUE(nk::test::waitFor([&] { return server.requests().size() == 1; }, 20000));
    const Outcome second = run();
    EXPECT_EQ(second.kind, "success");
    EXPECT_EQ(first.calls, 0);

    // Cancelled alone, a login reports nothing either.
    Outcome third;
    ASSERT_TRUE(start(third, "first"));
    ASSERT_TRUE(nk::test::waitFor([&] { return server.requests().size() == 3; }, 20000));
    QNMeetingUtility::sharedUtility().cleanLoginOperation();
    QTest::qWait(100);
    EXPECT_EQ(third.calls, 0);
    EXPECT_FALSE(QNMeetingUtility::sharedUtility().isLoading());
}

TEST_F(QuickLoginTest, NothingStartsWithoutNameOrPassword) {
    Outcome o;
    EXPECT_FALSE(start(o, "", "123456"));
    EXPECT_FALSE(start(o, "Guest", ""));
    // An unusable stored server starts nothing either.
    nk::UserDefaults::standard().setString(nk::centerkeys::kTestServerIP, "bad host");
    EXPECT_FALSE(start(o));
    EXPECT_FALSE(QNMeetingUtility::sharedUtility().isLoading());
    // The server settings got their defaults on the way.
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(nk::centerkeys::kServerPort), "443");
}
