// The short meeting link against the meeting service over TLS, and against
// a test server for the body and the failure paths.

#include "DispatchTest.h"
#include "RelayProcess.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingUtility.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Each test writes a server address into the user defaults, starts a short-link request on the
// dispatch, waits for it to end, and then reads the outcome in three places: the recorded posts,
// the link in the state center and the dispatch's retry state. A started request says nothing
// about its success, so the order is start, requestEnded(), drain(), then the checks on posts. The
// server is either the real meeting service in a process of its own or a test server whose answer
// the test can change between requests.
class ShortUrlTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        record(QNNotificationName::upgradedMeetingShortUrl);
    }
    // An empty caFile leaves the extra CA setting untouched, so the server's certificate is judged
    // without help from the test; the untrusted-certificate test relies on this. The port is
    // stored as text.
    void useServer(const QString& host, quint16 port, const QString& caFile) {
        auto& defaults = nk::UserDefaults::standard();
        if (!caFile.isEmpty()) defaults.setString(nk::HttpClient::kExtraCAFileKey, caFile);
        defaults.setString(nk::centerkeys::kServerIP, host);
        defaults.setString(nk::centerkeys::kServerPort, QString::number(port));
    }
    // True means only that no info operation is running any more, not that it succeeded. It is
    // also true at once when none was started, so the tests check the return value of the update
    // call first. After 20 s it gives up and returns false.
    bool requestEnded() {
        return nk::test::waitFor([this] { return !dispatch->hasInfoOperation(); }, 20000);
    }
};

// Turns the asynchronous login into a plain call. Each of the three callbacks sets done, so a
// refusal ends the wait as quickly as a success, but only the first one fills the answer. A failed
// login therefore returns an empty map, which the caller notices by the missing userSign.
QVariantMap quickLogin(const QString& name, const QString& password) {
    QVariantMap answer;
    bool done = false;
    QNMeetingUtility::sharedUtility().recontentLoginOperation(
        QNMeetingUtility::kClientTypeJoin, name, password,
        [&](auto, const QVariantMap& a) {
            answer = a;
            done = true;
        },
        [&](auto, const QVariantMap&, qint64) { done = true; }, [&](auto, const QString&) { done = true; });
    // ASSERT_TRUE works only in functions returning void, so a timeout is recorded here and the
    // empty map is still returned.
    EXPECT_TRUE(nk::test::waitFor([&] { return done; }, 20000));
    return answer;
}

}  // namespace

TEST_F(ShortUrlTest, TheServiceAnswersALinkOnlyForTheSignItHandedOut) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    useServer(QStringLiteral("127.0.0.1"), service.httpsPort(), service.caFile());
    auto& defaults = nk::UserDefaults::standard();
    // The test-server pair gets the same address as the regular pair, so a call that reads either
    // one reaches this service.
    defaults.setString(nk::centerkeys::kTestServerIP, "127.0.0.1");
    defaults.setString(nk::centerkeys::kTestServerPort, QString::number(service.httpsPort()));
    const QVariantMap login = quickLogin(QStringLiteral("张三"), QStringLiteral("123456"));
    // An empty sign has to stop the test here: every text contains the empty string, so the check
    // on the log at the end would fail for the wrong reason.
    ASSERT_FALSE(login.value("userSign").toString().isEmpty());
    center->setLoginInfoDictionary(login);

    // Another sign: refused with a code, nothing stored, no retry.
    QVariantMap forged = login;
    // Only the sign differs from the real login, by one added character, so nothing else can be
    // the cause of the refusal.
    forged.insert("userSign", login.value("userSign").toString() + "x");
    EXPECT_TRUE(dispatch->updateJoinWebUrlWithInfo(forged));
    ASSERT_TRUE(requestEnded());
    drain();
    EXPECT_TRUE(posts.empty());
    EXPECT_TRUE(center->meetingShortUrl().isEmpty());
    EXPECT_FALSE(dispatch->isShortUrlRetryPending());

    EXPECT_TRUE(dispatch->updateJoinWebUrlWithInfo(center->loginInfoDictionary()));
    ASSERT_TRUE(requestEnded());
    drain();
    // One post for both requests together: the forged one added none. It must be an ASSERT, since
    // posts[0] is read next.
    ASSERT_EQ(posts.size(), 1u);
    const QString link = posts[0].object->value("shortUrl").toString();
    EXPECT_TRUE(link.startsWith(QStringLiteral("https://"))) << link.toStdString();
    EXPECT_EQ(center->meetingShortUrl(), link);
    EXPECT_EQ(center->loginInfoDictionary().value("shortUrl").toString(), link);
    EXPECT_FALSE(service.log().contains(login.value("userSign").toString())) << "no sign in the clear";
}

TEST_F(ShortUrlTest, OneRequestWithTheEscapedBodyAndBoundedRetries) {
    const nk::test::TestCertificates& certificates = nk::test::trustedAuthority();
    ASSERT_TRUE(certificates.ok()) << certificates.errorText().toStdString();
    // The handler holds this by reference, so a new value changes the next answer while the server
    // keeps running.
    int status = 500;
    nk::test::TestHttpsServer server(certificates, [&status](const nk::test::HttpExchange&) {
        nk::test::HttpAnswer answer = nk::test::HttpAnswer::json(R"({"errorCode":1})");
        answer.status = status;
        return answer;
    });
    ASSERT_TRUE(server.listen());
    useServer(QStringLiteral("127.0.0.1"), server.port(), certificates.caFile());

    // Empty inputs send nothing.
    EXPECT_FALSE(dispatch->updateJoinWebUrlWithInfo(QVariant()));
    // A pass code without a sign is not enough, and neither is a sign with an empty password in
    // the call after it.
    EXPECT_FALSE(dispatch->updateJoinWebUrlWithInfo(QVariantMap{{"gPcode", "p"}}));
    EXPECT_FALSE(dispatch->updateJoinWebUrlWithPassword(QString(), QStringLiteral("sign")));

    // gPcode is present but empty, so the body must take its pCode from pcode. The quotes and the
    // line break need JSON escapes while the slash stays as it is: 8"1 is sent as 8\"1, and the
    // break in the sign as \n.
    const QVariantMap info{{"userSign", "a\"b\nc/d"}, {"gPcode", ""}, {"pcode", "8\"1"}};
    EXPECT_TRUE(dispatch->updateJoinWebUrlWithInfo(info));
    // False because this call starts no request of its own. The cancelled one leaves a retry
    // pending, and the rest of the test lives on that retry.
    EXPECT_FALSE(dispatch->updateJoinWebUrlWithInfo(info)) << "a second trigger cancels the running one";
    ASSERT_TRUE(requestEnded());
    EXPECT_TRUE(dispatch->isShortUrlRetryPending());

    // The retry asks again 3 s later, with the same escaped body.
    status = 500;
    center->setLoginInfoDictionary(info);
    QNMeetingCenter::sharedInstance()->setIsMeetingReach(true);
    // From here the test makes no further update call; the request comes from the retry timer. All
    // three conditions are needed: a request has arrived, so that last() below has an element, its
    // operation is over, and its failure has been counted.
    ASSERT_TRUE(nk::test::waitFor([&] { return !server.requests().isEmpty() && !dispatch->hasInfoOperation() &&
                                               dispatch->shortUrlFailures() == 1; },
                                  20000));
    const nk::test::HttpExchange request = server.requests().last();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/rest/confManage/getShortUrlHemlo");
    EXPECT_EQ(request.body, QByteArray(R"({"pCode":"8\"1","userSign":"a\"b\nc/d","isVersion":"1.0.0"})"));
    EXPECT_EQ(request.contentType, "application/json;charset=UTF-8");
    EXPECT_TRUE(dispatch->isShortUrlRetryPending());

    // A 4xx answer is final.
    status = 404;
    // The pending retry fires about 3 s after the first failure and meets the new status. The 404
    // still raises the failure count to 2, although no retry follows it.
    ASSERT_TRUE(nk::test::waitFor([&] { return dispatch->shortUrlFailures() == 2 && !dispatch->hasInfoOperation(); },
                                  20000));
    drain();
    EXPECT_FALSE(dispatch->isShortUrlRetryPending());
    EXPECT_TRUE(posts.empty());

    // The delay starts at 3 s and doubles with each failure up to a limit of 60 s. Five failures
    // give 3000 * 16 = 48000 ms; six would give 96000 and are cut to 60000, as are nine.
    struct Delay {
        int failures, ms;
    } delays[] = {{1, 3000}, {2, 6000}, {3, 12000}, {5, 48000}, {6, 60000}, {9, 60000}};
    for (const Delay& d : delays) EXPECT_EQ(QNMeetingDelegate::shortUrlRetryDelayMs(d.failures), d.ms) << d.failures;
}

TEST_F(ShortUrlTest, AnUntrustedCertificateFailsAndStoresNothing) {
    const nk::test::TestCertificates& certificates = nk::test::strangerAuthority();
    ASSERT_TRUE(certificates.ok());
    nk::test::TestHttpsServer server(certificates, [](const nk::test::HttpExchange&) {
        // The answer would be a perfectly good link, so a stored link could only mean that the
        // certificate had been accepted.
        return nk::test::HttpAnswer::json(R"({"errorCode":0,"shortUrl":"https://x/j/1"})");
    });
    ASSERT_TRUE(server.listen());
    useServer(QStringLiteral("127.0.0.1"), server.port(), QString());
    EXPECT_TRUE(dispatch->updateJoinWebUrlWithPassword(QStringLiteral("123"), QStringLiteral("sign"), QString()));
    ASSERT_TRUE(requestEnded());
    drain();
    // The TLS handshake fails before any HTTP is sent, so the server never sees a request and the
    // sign does not leave the client.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(posts.empty());
    EXPECT_TRUE(center->meetingShortUrl().isEmpty());
    // A failed connection counts as a failure and is tried again, unlike a 404 or an answer with
    // an error code.
    EXPECT_EQ(dispatch->shortUrlFailures(), 1);
    EXPECT_TRUE(dispatch->isShortUrlRetryPending());
}

TEST_F(ShortUrlTest, AnAnswerWithCodeZeroAsTextStoresTheLink) {
    const nk::test::TestCertificates& certificates = nk::test::trustedAuthority();
    ASSERT_TRUE(certificates.ok());
    // The code is the text "0" here and the number 0 in the loop below. The handler reads this
    // variable by reference, so the loop can swap the body.
    QByteArray body = R"({"errorCode":"0","shortUrl":"https://k.example/j/9"})";
    nk::test::TestHttpsServer server(certificates, [&body](const nk::test::HttpExchange&) {
        return nk::test::HttpAnswer::json(body);
    });
    ASSERT_TRUE(server.listen());
    useServer(QStringLiteral("127.0.0.1"), server.port(), certificates.caFile());
    EXPECT_TRUE(dispatch->updateJoinWebUrlWithPassword(QStringLiteral("123"), QStringLiteral("sign")));
    ASSERT_TRUE(requestEnded());
    drain();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(center->meetingShortUrl(), QStringLiteral("https://k.example/j/9"));

    // Code 0 without a link, and a non-zero code: nothing stored or posted.
    center->setMeetingShortUrl(QString());
    // The second body does carry a link, so its code 7 alone must keep it from being stored. The
    // link of the first part was cleared beforehand, otherwise the emptiness check would see the
    // old one.
    for (const QByteArray& b : {QByteArray(R"({"errorCode":0})"), QByteArray(R"({"errorCode":7,"shortUrl":"u"})")}) {
        body = b;
        posts.clear();
        EXPECT_TRUE(dispatch->updateJoinWebUrlWithPassword(QStringLiteral("123"), QStringLiteral("sign")));
        ASSERT_TRUE(requestEnded());
        drain();
        EXPECT_TRUE(posts.empty()) << b.constData();
        EXPECT_TRUE(center->meetingShortUrl().isEmpty());
        // An answer that arrived and was understood is final even when it brings no link.
        EXPECT_FALSE(dispatch->isShortUrlRetryPending());
    }
}
