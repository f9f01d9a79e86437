/*
 * Runs a real QuickLogin to obtain a sign, then puts a table of requests to a ShortUrl service and
 * checks the status, errorCode, shortUrl and log note of each reply. Both services hold the same
 * IssuedSigns, which is how ShortUrl can recognise what the login issued. The login has to come
 * first, since its sign, gPcode and pcode are built into the cases.
 */
#include "MeetingConfig.h"
#include "QuickLogin.h"
#include "ShortUrl.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using nk::relay::HttpServiceRequest;
using nk::relay::IssuedSigns;
using nk::relay::ShortUrl;

namespace {

HttpServiceRequest request(const QByteArray& body, const QByteArray& method = "POST") {
    HttpServiceRequest r;
    r.method = method;
    r.path = "/rest/confManage/getShortUrlHemlo";
    r.body = body;
    return r;
}

QByteArray ask(const QString& password, const QString& sign) {
    return QJsonDocument(QJsonObject{{"pCode", password}, {"userSign", sign}, {"isVersion", "1.0.0"}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace

TEST(ShortUrl, AnswersOnlyTheSignAndPasswordsOfAQuickLogin) {
    auto signs = std::make_shared<IssuedSigns>();
    nk::relay::QuickLogin quickLogin(nk::relay::MeetingConfig::makeDefault(), "127.0.0.1", 9000, 9443, {}, signs);
    HttpServiceRequest login;
    login.method = "POST";
    login.body = R"({"username":"张三","pCode":"123456","clientType":"11","version":"1.0.0"})";
    const QJsonObject answer = QJsonDocument::fromJson(quickLogin.answer(login).body).object();
    ASSERT_EQ(answer.value("errorCode").toInt(), 0);
    const QString sign = answer.value("userSign").toString();
    const QString gPcode = answer.value("gPcode").toString();
    const QString pcode = answer.value("pcode").toString();

    const ShortUrl service(signs, "127.0.0.1", 9443);
    // A wrong sign or password is still HTTP 200 and shows only in errorCode; a malformed body is
    // 400 and a wrong method 405, both with kBadRequest.
    struct Case {
        const char* what;
        HttpServiceRequest request;
        int status;
        int code;
    } cases[] = {
        {"the password the client decrypted", request(ask("123456", sign)), 200, 0},
        {"gPcode as handed out", request(ask(gPcode, sign)), 200, 0},
        {"the meeting id alone", request(ask(pcode, sign)), 200, ShortUrl::kUnknownSign},
        {"another sign", request(ask(gPcode, sign + "x")), 200, ShortUrl::kUnknownSign},
        {"another password", request(ask("999999", sign)), 200, ShortUrl::kUnknownSign},
        {"empty password", request(ask("", sign)), 200, ShortUrl::kUnknownSign},
        {"not JSON", request("{pCode"), 400, ShortUrl::kBadRequest},
        {"a number for the sign", request(R"({"pCode":"1","userSign":5,"isVersion":"1"})"), 400, ShortUrl::kBadRequest},
        {"GET", request(ask(gPcode, sign), "GET"), 405, ShortUrl::kBadRequest},
    };
    for (const Case& c : cases) {
        const auto reply = service.answer(c.request);
        EXPECT_EQ(reply.status, c.status) << c.what;
        const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        // The default of -1 keeps a reply without a numeric errorCode from reading as 0, the
        // success code.
        EXPECT_EQ(body.value("errorCode").toInt(-1), c.code) << c.what;
        EXPECT_EQ(body.contains("shortUrl"), c.code == 0) << c.what;
        // The "another sign" case holds the real sign plus "x", so a note that echoed the sign it
        // received would fail there too.
        EXPECT_FALSE(reply.logNote.contains(sign)) << c.what;
    }
}
