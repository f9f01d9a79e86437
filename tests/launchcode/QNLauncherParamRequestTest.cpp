/*
 * Checks both halves of the launcher's parameter exchange: the HTTP request built from a parsed
 * launch code, and the reading of the XML answer. The helpers build valid input by default, so a
 * test changes only the part it is about. Nothing is sent: requests are compared field by field,
 * and answers are handed over as strings.
 */
#include "launchcode/QNLauncherParamRequest.h"
#include "launchcode/QNURLSchemesUtility.h"

#include <gtest/gtest.h>

namespace {

// The keys are the ones the request builder is tested with; the three ids default to values that
// are accepted, so a refusal comes from what the caller changed.
QVariantMap code(const QString& api, const QString& evt = "E1", const QString& user = "2", const QString& site = "3") {
    return {{"api", api}, {"evtID", evt}, {"userID", user}, {"siteID", site}};
}

// The root can be replaced, which lets a case wrap a whole valid answer in a foreign element.
QString answer(const QString& inner, const QString& root = "getEventParamResponse") {
    return "<?xml version=\"1.0\"?><" + root + ">" + inner + "</" + root + ">";
}

// Takes bytes, not a QString, so that a case can carry a payload that isn't valid UTF-8.
QString param(const QByteArray& text) { return "<param>" + QString::fromLatin1(text.toBase64()) + "</param>"; }

}  // namespace

TEST(QNLauncherParamRequest, RequestForALaunchCode) {
    const auto request = QNLauncherParamRequest::requestWithLauncherCode(code("https://events.example/param"));
    // ASSERT ends the test here if there is no request, before the optional is dereferenced below.
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, nk::HttpRequest::Method::Post);
    EXPECT_EQ(request->url, QUrl("https://events.example/param"));
    // The comparison is exact, so the order of the elements and the lack of whitespace between
    // them are pinned too.
    EXPECT_EQ(request->body,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><getEventParam><eventId>E1</eventId><userId>2</userId>"
              "<siteId>3</siteId></getEventParam>");
    EXPECT_EQ(request->contentType, "text/xml");
    EXPECT_TRUE(request->acceptedContentTypes.isEmpty());
    EXPECT_TRUE(request->headers.contains(qMakePair(QByteArray("Connection"), QByteArray("Keep-Alive"))));
    EXPECT_EQ(request->timeoutMs, 65000);
}

TEST(QNLauncherParamRequest, HostileIdsAreEscaped) {
    // Unescaped, these ids would add elements to the document.
    const auto request = QNLauncherParamRequest::requestWithLauncherCode(
        code("https://events.example/", "E</eventId><userId>9</userId><eventId>", "a&b", "\"'<>温"));
    ASSERT_TRUE(request.has_value());
    // All five special characters of XML become entities, while 温 stays a plain character in the
    // UTF-8 body.
    EXPECT_EQ(QString::fromUtf8(request->body),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><getEventParam>"
                             "<eventId>E&lt;/eventId&gt;&lt;userId&gt;9&lt;/userId&gt;&lt;eventId&gt;</eventId>"
                             "<userId>a&amp;b</userId><siteId>&quot;&apos;&lt;&gt;温</siteId></getEventParam>"));
}

TEST(QNLauncherParamRequest, UnusableCodesGiveNoRequest) {
    // Refused are other schemes, a missing scheme, an empty address and an https address without a
    // host.
    for (const QString& api : {QString("http://events.example/"), QString("ftp://x/"), QString("events.example"),
                               QString(""), QString("https://"), QString("file:///etc/passwd")})
        EXPECT_FALSE(QNLauncherParamRequest::requestWithLauncherCode(code(api)).has_value()) << api.toStdString();
    // The address is usable in these three, so each refusal comes from the one empty id: event,
    // user, then site.
    EXPECT_FALSE(QNLauncherParamRequest::requestWithLauncherCode(code("https://a/", "")).has_value());
    EXPECT_FALSE(QNLauncherParamRequest::requestWithLauncherCode(code("https://a/", "E", "")).has_value());
    EXPECT_FALSE(QNLauncherParamRequest::requestWithLauncherCode(code("https://a/", "E", "1", "")).has_value());
    // The parsed launch code of an engine-less cache entry is refused too.
    const auto cached = QNURLSchemesUtility::testLauncherCode(QNURLSchemesUtility::launchTextWithIds("E", "1", "2"));
    EXPECT_FALSE(QNLauncherParamRequest::requestWithLauncherCode(*cached).has_value());
}

// Pins three outcomes: 1 with a name, 0 for a recognised answer that yields none, and -1 for text
// that is no such answer.
TEST(QNLauncherParamRequest, AnswerClassification) {
    struct Case {
        const char* label;
        QString text;
        int result;
        const char* name;
    };
    // Only a line feed ends the name: "UserName= 张 三\r\n" keeps its blanks and the CR, and
    // "UserName=Guest7" without a line feed gives 0. The key is matched without regard to case,
    // but the result is not, so "OK" gives -1 even with a good param. Once the result is "ok", a
    // missing or undecodable param gives 0, not -1.
    const Case cases[] = {
        {"accepted", answer("<result>ok</result>" + param("a=1\nUserName=Guest7\nb=2\n")), 1, "Guest7"},
        {"key without case", answer("<result>ok</result>" + param("username=Guest7\n")), 1, "Guest7"},
        {"blanks and CR stay", answer("<result>ok</result>" + param("UserName= 张 三\r\n")), 1, " 张 三\r"},
        {"no line feed", answer("<result>ok</result>" + param("UserName=Guest7")), 0, ""},
        {"no name key", answer("<result>ok</result>" + param("a=1\n")), 0, ""},
        {"empty name", answer("<result>ok</result>" + param("UserName=\n")), 0, ""},
        {"no param", answer("<result>ok</result>"), 0, ""},
        {"param not base64", answer("<result>ok</result><param>***</param>"), 0, ""},
        {"param not UTF-8", answer("<result>ok</result>" + param("UserName=\xff\xfe\n")), 0, ""},
        {"fail", answer("<result>fail</result><reason>expired</reason>"), 0, ""},
        {"OK in capitals", answer("<result>OK</result>" + param("UserName=G\n")), -1, ""},
        {"other result", answer("<result>maybe</result>"), -1, ""},
        {"empty result", answer("<result></result>"), -1, ""},
        {"no result", answer("<reason>x</reason>"), -1, ""},
        {"result with children", answer("<result><a>ok</a></result>"), -1, ""},
        {"other root", answer(answer("<result>ok</result>" + param("UserName=G\n")), "wrapper"), -1, ""},
        {"not XML", "ok", -1, ""},
        {"malformed XML", "<getEventParamResponse><result>ok</result>", -1, ""},
        {"empty", "", -1, ""},
        {"null", QString(), -1, ""},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a name from an earlier one can't satisfy or spoil the
        // check.
        QString name;
        // The label names the failing row, and EXPECT lets the remaining rows run.
        EXPECT_EQ(QNLauncherParamRequest::checkResponseXMLString(c.text, &name), c.result) << c.label;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.label;
    }
}
