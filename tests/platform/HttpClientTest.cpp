/*
 * Runs the shared HTTP client against HTTPS servers started inside the test process, each with a
 * certificate from one of two test authorities and a handler that turns a request into an answer.
 * send() returns before its callback runs; the callback comes later on the main thread, so the
 * tests wait while events run, mostly through roundTrip(). The client accepts the test authority
 * only once trustTestAuthority() has stored its CA file in the user defaults, so a test that
 * expects an answer calls that first. Failures arrive as an error kind in the response.
 */
#include "TestCertificates.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "FirstState.h"
#include "platform/HttpClient.h"
#include "platform/MainDispatcher.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

using nk::HttpClient;
using nk::HttpRequest;
using nk::HttpResponse;
using nk::test::HttpAnswer;
using nk::test::HttpExchange;

namespace {

class HttpClientTest : public nk::test::FirstStateTest {
protected:
    // Runs once for the suite. The fixture keeps only pointers to the two authorities and does not
    // own them.
    static void SetUpTestSuite() {
        authority = &nk::test::trustedAuthority();
        stranger = &nk::test::strangerAuthority();
    }

    // A failed ASSERT in SetUp skips the test body, so an unusable authority is reported with its
    // own reason instead of as a row of failed connections.
    void SetUp() override { ASSERT_TRUE(authority->ok()) << authority->errorText().toStdString(); }

    // Not part of SetUp, because the first test needs to see the client refuse the server while
    // the setting is absent.
    static void trustTestAuthority() {
        nk::UserDefaults::standard().setString(HttpClient::kExtraCAFileKey, authority->caFile());
    }

    // Sends and waits for the one callback.
    static HttpResponse roundTrip(const HttpRequest& request) {
        // The optional tells "no callback yet" apart from a response that merely holds default
        // values.
        std::optional<HttpResponse> answer;
        int calls = 0;
        HttpClient::shared().send(request, [&](const HttpResponse& r) {
            answer = r;
            ++calls;
        });
        EXPECT_TRUE(nk::test::waitFor([&] { return answer.has_value(); }, 20000));
        // Handles events a little longer after the answer, so a second callback would have time to
        // arrive and raise the count to 2.
        QTest::qWait(20);
        EXPECT_EQ(calls, 1);
        return answer.value_or(HttpResponse{});
    }

    static QUrl urlOf(const nk::test::TestHttpsServer& server, const QString& path) {
        return QUrl(QStringLiteral("https://%1%2").arg(server.hostAndPort(), path));
    }

    static inline const nk::test::TestCertificates* authority = nullptr;
    static inline const nk::test::TestCertificates* stranger = nullptr;
};

}  // namespace

TEST_F(HttpClientTest, TrustsTheExtraAuthorityBesideTheSystemRoots) {
    nk::test::TestHttpsServer server(*authority, [](const HttpExchange& e) {
        return HttpAnswer::json("{\"path\":\"" + e.path + "\"}");
    });
    ASSERT_TRUE(server.listen());

    // Without the setting the test authority is unknown: the check fails.
    const HttpResponse untrusted = roundTrip(HttpRequest::get(urlOf(server, "/a")));
    EXPECT_EQ(untrusted.error, HttpResponse::Error::Transport);
    // The check fails during the TLS handshake, before a request is sent, so the handler has seen
    // nothing.
    EXPECT_TRUE(server.requests().isEmpty());

    trustTestAuthority();
    // Same server and same URL as before: the setting alone has changed, and the shared client
    // picks it up while running.
    const HttpResponse trusted = roundTrip(HttpRequest::get(urlOf(server, "/a")));
    EXPECT_EQ(trusted.error, HttpResponse::Error::None) << trusted.errorText.toStdString();
    EXPECT_EQ(trusted.status, 200);
    EXPECT_EQ(trusted.contentType, "application/json");
    EXPECT_EQ(trusted.body, "{\"path\":\"/a\"}");

    // The setting adds one authority; it does not replace the system's.
    const QList<QSslCertificate> trustedRoots = HttpClient::shared().sslConfiguration().caCertificates();
    const QList<QSslCertificate> systemRoots = QSslConfiguration::systemCaCertificates();
    // Each system root must still be there, and the size check below leaves room for just one more
    // entry.
    for (const QSslCertificate& root : systemRoots) EXPECT_TRUE(trustedRoots.contains(root));
    EXPECT_EQ(trustedRoots.size(), systemRoots.size() + 1);
}

TEST_F(HttpClientTest, KeepsCheckingPeerAndNameWithTheExtraAuthority) {
    // SetUp checks only the trusted authority, so this one needs a check of its own.
    ASSERT_TRUE(stranger->ok());
    trustTestAuthority();
    // A server whose certificate comes from an authority nobody named.
    nk::test::TestHttpsServer foreign(*stranger, [](const HttpExchange&) { return HttpAnswer::json("{}"); });
    ASSERT_TRUE(foreign.listen());
    // The extra authority is in force by now, so this refusal shows that naming one more authority
    // does not turn off the check for others.
    EXPECT_EQ(roundTrip(HttpRequest::get(urlOf(foreign, "/"))).error, HttpResponse::Error::Transport);

    // A trusted certificate presented under a name it was not made for.
    nk::test::TestHttpsServer server(*authority, [](const HttpExchange&) { return HttpAnswer::json("{}"); });
    ASSERT_TRUE(server.listen(QHostAddress(QHostAddress::AnyIPv4)));
    const QUrl otherName(QStringLiteral("https://127.0.0.2:%1/").arg(server.port()));
    EXPECT_EQ(roundTrip(HttpRequest::get(otherName)).error, HttpResponse::Error::Transport);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, SendsJsonPlainAndFormBodies) {
    trustTestAuthority();
    nk::test::TestHttpsServer server(*authority, [](const HttpExchange&) { return HttpAnswer::json("{}"); });
    ASSERT_TRUE(server.listen());

    EXPECT_TRUE(roundTrip(HttpRequest::postJson(urlOf(server, "/json"), "{\"a\":1}")).ok());
    EXPECT_TRUE(roundTrip(HttpRequest::postPlain(urlOf(server, "/plain"), QStringLiteral("中文 text"))).ok());
    // The value's own & and = become %26 and %3D, so they cannot be taken for separators; the
    // space becomes + and other characters go out as their UTF-8 bytes. The URL's bare trailing ?
    // leaves the path at "/form".
    EXPECT_TRUE(roundTrip(HttpRequest::postForm(urlOf(server, "/form?"), {{"login", "a b&c=d"}, {"nickName", "张三"}}))
                    .ok());

    const QList<HttpExchange> seen = server.requests();
    // ASSERT guards the indexing below. Each round trip ends before the next begins, so the list
    // is in call order.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].contentType, "application/json");
    EXPECT_EQ(seen[0].body, "{\"a\":1}");
    EXPECT_EQ(seen[1].contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(seen[1].body, QStringLiteral("中文 text").toUtf8());
    EXPECT_EQ(seen[2].path, "/form");
    EXPECT_EQ(seen[2].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[2].body, "login=a+b%26c%3Dd&nickName=%E5%BC%A0%E4%B8%89");
}

TEST(HttpClientForm, EncodesAsAnHtmlForm) {
    struct Case {
        QString value;
        QByteArray encoded;
    };
    // Form encoding differs from ordinary URL escaping: a space becomes + and ~ is escaped, while
    // * stays as it is. A character outside ASCII is escaped byte by byte, so é, two bytes in
    // UTF-8, gives %C3%A9.
    const Case cases[] = {
        {"", ""},
        {"abcXYZ019", "abcXYZ019"},
        {"*-._", "*-._"},
        {"a b", "a+b"},
        {"~!'()", "%7E%21%27%28%29"},
        {"+&=%/?#", "%2B%26%3D%25%2F%3F%23"},
        {"\r\n\t", "%0D%0A%09"},
        {QStringLiteral("é"), "%C3%A9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpClient::formEncode({{"k", c.value}}), "k=" + c.encoded) << c.value.toStdString();
    // Pairs keep their given order, and an empty value still writes its name and the equals sign.
    EXPECT_EQ(HttpClient::formEncode({{"a", "1"}, {"b", "2"}, {"c", ""}}), "a=1&b=2&c=");
}

TEST_F(HttpClientTest, ChecksStatusAndContentType) {
    trustTestAuthority();
    // Paths not named here, such as /json, get a media type in mixed case with a charset
    // parameter, so accepting it requires ignoring both.
    nk::test::TestHttpsServer server(*authority, [](const HttpExchange& e) {
        if (e.path == "/missing") return HttpAnswer{HttpAnswer::Action::Answer, 404, "text/html", "<h1>no</h1>"};
        if (e.path == "/html") return HttpAnswer{HttpAnswer::Action::Answer, 200, "text/html; charset=utf-8", "<p>"};
        if (e.path == "/text") return HttpAnswer{HttpAnswer::Action::Answer, 200, "text/json", "{}"};
        if (e.path == "/script") return HttpAnswer{HttpAnswer::Action::Answer, 200, "text/javascript", "{}"};
        if (e.path == "/plain") return HttpAnswer{HttpAnswer::Action::Answer, 200, "text/plain", "{}"};
        return HttpAnswer{HttpAnswer::Action::Answer, 200, "Application/JSON; charset=utf-8", "{}"};
    });
    ASSERT_TRUE(server.listen());

    const HttpResponse missing = roundTrip(HttpRequest::get(urlOf(server, "/missing")));
    EXPECT_EQ(missing.error, HttpResponse::Error::Status);
    EXPECT_EQ(missing.status, 404);
    // A status error still carries the status and the body, and noAnswer() stays false because the
    // server did reply.
    EXPECT_EQ(missing.body, "<h1>no</h1>");
    EXPECT_FALSE(missing.noAnswer());

    // A JSON reader's three media types are each accepted, any other refused.
    HttpRequest wantsJson = HttpRequest::get(urlOf(server, "/html"));
    // The paths tried with this list all return 200, so the media type alone decides between None
    // and ContentType.
    wantsJson.acceptedContentTypes = {"application/json", "text/json", "text/javascript"};
    const std::pair<const char*, HttpResponse::Error> cases[] = {
        {"/html", HttpResponse::Error::ContentType}, {"/plain", HttpResponse::Error::ContentType},
        {"/json", HttpResponse::Error::None},        {"/text", HttpResponse::Error::None},
        {"/script", HttpResponse::Error::None},
    };
    for (const auto& [path, error] : cases) {
        wantsJson.url = urlOf(server, QString::fromLatin1(path));
        EXPECT_EQ(roundTrip(wantsJson).error, error) << path;
    }
}

TEST_F(HttpClientTest, TimesOutCancelsAndReportsDroppedConnections) {
    trustTestAuthority();
    // A dropped connection and one that stays silent must be told apart: the first is a Transport
    // error, the second ends in TimedOut.
    nk::test::TestHttpsServer server(*authority, [](const HttpExchange& e) {
        return e.path == "/drop" ? HttpAnswer::drop() : HttpAnswer::hang();
    });
    ASSERT_TRUE(server.listen());

    HttpRequest slow = HttpRequest::get(urlOf(server, "/hang"));
    // Far below the 20 seconds roundTrip() waits, so the client's own limit is what ends the
    // request.
    slow.timeoutMs = 300;
    const HttpResponse timedOut = roundTrip(slow);
    EXPECT_EQ(timedOut.error, HttpResponse::Error::TimedOut);
    EXPECT_TRUE(timedOut.noAnswer());

    EXPECT_EQ(roundTrip(HttpRequest::get(urlOf(server, "/drop"))).error, HttpResponse::Error::Transport);

    std::optional<HttpResponse> cancelled;
    int calls = 0;
    // The server's list already holds the requests made above, so the wait below looks for growth.
    // It makes sure the cancel hits a request that has reached the server, not one still on its
    // way out.
    const auto before = server.requests().size();
    const auto id = HttpClient::shared().send(HttpRequest::get(urlOf(server, "/hang")), [&](const HttpResponse& r) {
        cancelled = r;
        ++calls;
    });
    ASSERT_TRUE(nk::test::waitFor([&] { return server.requests().size() > before; }, 20000));
    HttpClient::shared().cancel(id);
    // Cancelling does not silence the callback: it still comes, with the error set to Cancelled,
    // and the count at the end allows it only once.
    ASSERT_TRUE(nk::test::waitFor([&] { return cancelled.has_value(); }));
    EXPECT_EQ(cancelled->error, HttpResponse::Error::Cancelled);
    HttpClient::shared().cancel(id);  // already over: nothing happens
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CallsBackOnTheMainThreadAndNeverInline) {
    trustTestAuthority();
    nk::test::TestHttpsServer server(*authority, [](const HttpExchange&) { return HttpAnswer::json("{}"); });
    ASSERT_TRUE(server.listen());

    bool onMain = false;
    bool done = false;
    // Only send() runs on the worker, which may end long before the answer comes. The callback
    // writes plain bools because it is expected on the main thread, the same one that reads them.
    QThread* worker = QThread::create([&] {
        HttpClient::shared().send(HttpRequest::get(urlOf(server, "/")), [&](const HttpResponse& r) {
            onMain = nk::MainDispatcher::isMainThread() && r.ok();
            done = true;
        });
    });
    worker->start();
    ASSERT_TRUE(nk::test::waitFor([&] { return done; }, 20000));
    // A QThread must have finished before it is deleted; destroying a running one aborts the
    // program.
    worker->wait();
    delete worker;
    EXPECT_TRUE(onMain);

    // A request that cannot even start still answers later, not inside send().
    bool answered = false;
    HttpResponse invalid;
    HttpClient::shared().send(HttpRequest::get(QUrl("ftp://example.invalid/")), [&](const HttpResponse& r) {
        invalid = r;
        answered = true;
    });
    // Checked before any event has run: a caller can rely on finishing its own set-up after send()
    // before the callback arrives, even when the request fails at once.
    EXPECT_FALSE(answered);
    ASSERT_TRUE(nk::test::waitFor([&] { return answered; }));
    EXPECT_EQ(invalid.error, HttpResponse::Error::Transport);
}
