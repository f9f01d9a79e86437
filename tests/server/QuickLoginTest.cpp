#include "LaunchTokens.h"
#include "MeetingConfig.h"
#include "QuickLogin.h"
#include "engine/protocol/LaunchCode.h"
#include "util/QNDesUtility.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>

using nk::relay::HttpServiceRequest;
using nk::relay::MeetingConfig;
using nk::relay::MeetingSettings;
using nk::relay::QuickLogin;

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-06-01T12:00:00Z"), Qt::ISODate);

MeetingSettings meeting(const char* id, const char* name) {
    MeetingSettings m;
    m.id = QString::fromUtf8(id);
    m.name = QString::fromUtf8(name);
    return m;
}

MeetingConfig config() {
    MeetingConfig c = MeetingConfig::makeDefault();
    MeetingSettings later = meeting("later", "明天的会");
    later.attendeePassword = "later-pw";
    later.startTime = "2026-06-02T09:00:00Z";
    MeetingSettings past = meeting("past", "上周的会");
    past.attendeePassword = "past-pw";
    past.endTime = "2026-05-01T09:00:00";
    MeetingSettings guarded = meeting("guarded", "不许主持人");
    guarded.attendeePassword = "g-pw";
    guarded.hostPassword = "g-host";
    guarded.hostLoginAllowed = false;
    MeetingSettings open = meeting("open", "开着的会");
    open.attendeePassword = "open-pw";
    open.startTime = "2026-06-01T08:00:00+08:00";
    open.endTime = "2026-06-01T23:00:00Z";
    c.meetings << later << past << guarded << open;
    return c;
}

HttpServiceRequest post(const QByteArray& body, const QByteArray& method = "POST") {
    HttpServiceRequest r;
    r.method = method;
    r.path = "/rest/user/quickLoginNet";
    r.body = body;
    return r;
}

QByteArray login(const QString& name, const QString& password, const QString& type = "11") {
    return QJsonDocument(QJsonObject{{"username", name}, {"pCode", password}, {"clientType", type}, {"version", "1.0.0"}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace

TEST(QuickLogin, AnswersEachLoginWithItsCode) {
    const MeetingConfig c = config();
    const QuickLogin service(c, "127.0.0.1", 47310, 47311, [] { return kNow; });
    struct Case {
        const char* label;
        QByteArray body;
        int status;
        int errorCode;
        const char* meeting;
    };
    const Case cases[] = {
        {"attendee", login("张三", "123456"), 200, 0, "demo"},
        {"host", login("主持人", "654321"), 200, 0, "demo"},
        {"post-join check", login("张三", "123456", "7"), 200, 0, "demo"},
        {"inside its times", login("李四", "open-pw"), 200, 0, "open"},
        {"wrong password", login("张三", "000000"), 200, QuickLogin::kWrongPassword, nullptr},
        {"empty password", login("张三", ""), 200, QuickLogin::kInvalidPassword, nullptr},
        {"expired", login("张三", "past-pw"), 200, QuickLogin::kExpired, nullptr},
        {"not started", login("张三", "later-pw"), 200, QuickLogin::kNotStarted, nullptr},
        {"host refused", login("张三", "g-host"), 200, QuickLogin::kHostRefused, nullptr},
        {"attendee where the host is refused", login("张三", "g-pw"), 200, 0, "guarded"},
        {"empty nickname", login("", "123456"), 200, QuickLogin::kBadNickname, nullptr},
        {"control character in the nickname", login("a\nb", "123456"), 200, QuickLogin::kBadNickname, nullptr},
        {"nickname too long", login(QString(65, 'x'), "123456"), 200, QuickLogin::kBadNickname, nullptr},
        {"other client type", login("张三", "123456", "3"), 400, QuickLogin::kBadRequest, nullptr},
        {"not JSON", "username=x", 400, QuickLogin::kBadRequest, nullptr},
        {"numbers for texts", R"({"username":"x","pCode":123456,"clientType":11})", 400, QuickLogin::kBadRequest, nullptr},
    };
    for (const Case& c : cases) {
        const auto reply = service.answer(post(c.body));
        EXPECT_EQ(reply.status, c.status) << c.label;
        const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        EXPECT_EQ(answer.value("errorCode").toInt(-1), c.errorCode) << c.label;
        EXPECT_EQ(answer.contains("launcherCode"), c.meeting != nullptr) << c.label;
        if (c.meeting) {
            const auto code = nk::proto::LaunchCode::decode(answer.value("launcherCode").toString());
            ASSERT_TRUE(code.has_value()) << c.label;
            EXPECT_EQ(code->meeting, c.meeting) << c.label;
        }
    }
    EXPECT_EQ(service.answer(post(login("x", "123456"), "GET")).status, 405);
}

TEST(QuickLogin, SuccessCarriesEveryFieldTheClientReads) {
    const MeetingConfig c = config();
    const QuickLogin service(c, "127.0.0.1", 40001, 40002, [] { return kNow; });
    const auto reply = service.answer(post(login("张三", "123456")));
    const QJsonObject a = QJsonDocument::fromJson(reply.body).object();
    EXPECT_EQ(a.value("confName").toString(), "演示会议");
    EXPECT_EQ(a.value("pcode").toString(), "demo");
    EXPECT_EQ(a.value("hostName").toString(), "演示主持人");
    EXPECT_EQ(a.value("joinWebUrl").toString(), "https://127.0.0.1:40002/join/demo");
    EXPECT_FALSE(a.value("userSign").toString().isEmpty());
    const QString key = a.value("deskey").toString();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_NE(a.value("gPcode").toString(), "123456");
    EXPECT_EQ(QNDesUtility::decryptUseDES(a.value("gPcode").toString(), key), "123456");
    // The host password goes only to host logins.
    EXPECT_FALSE(a.contains("hPcode"));
    // Crossed: the answer's "feedbackUrl" is the file server's host.
    EXPECT_EQ(a.value("feedbackUrl").toString(), "https://127.0.0.1");
    EXPECT_EQ(a.value("feedbackFileUrl").toString(), "https://localhost");
    for (const char* member : {"meetingType", "recordAuto", "bestVideoQuality", "maxFps", "dropFrames", "maxUploadNum",
                               "maxOpenDocument"})
        EXPECT_TRUE(a.value(member).isString()) << member;

    // The launch code is the one --launch-code makes: the typed name, the
    // relay's address and a token the relay accepts; no "-".
    const QString text = a.value("launcherCode").toString();
    EXPECT_FALSE(text.contains('-'));
    const auto code = nk::proto::LaunchCode::decode(text);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->name, "张三");
    EXPECT_EQ(code->host, "127.0.0.1");
    EXPECT_EQ(code->port, 40001);
    EXPECT_EQ(nk::relay::LaunchTokens(c.secret).standingOf("demo", "张三", code->token), nk::relay::Standing::Attendee);
    // The access-log note masks the password.
    EXPECT_FALSE(reply.logNote.contains("123456"));
    EXPECT_TRUE(reply.logNote.contains("errorCode=0"));
}

// A host login (the host password) answers the host password and a host
// code, and is noted for the host claim of the next minute.
TEST(QuickLogin, AHostLoginAloneGetsTheHostPasswordAndAHostCode) {
    const MeetingConfig c = config();
    qint64 nowMs = 0;
    auto logins = std::make_shared<nk::relay::HostLogins>([&nowMs] { return nowMs; });
    const QuickLogin service(c, "127.0.0.1", 40001, 40002, [] { return kNow; }, nullptr, logins);
    EXPECT_FALSE(logins->recent("demo", "主持人"));
    const QJsonObject a = QJsonDocument::fromJson(service.answer(post(login("主持人", "654321"))).body).object();
    ASSERT_EQ(a.value("errorCode").toInt(-1), 0);
    EXPECT_EQ(QNDesUtility::decryptUseDES(a.value("hPcode").toString(), a.value("deskey").toString()), "654321");
    const auto code = nk::proto::LaunchCode::decode(a.value("launcherCode").toString());
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(nk::relay::LaunchTokens(c.secret).standingOf("demo", "主持人", code->token), nk::relay::Standing::Host);
    EXPECT_TRUE(logins->recent("demo", "主持人"));
    EXPECT_FALSE(logins->recent("demo", "张三"));
    nowMs = nk::relay::HostLogins::kClaimWindowMs + 1;
    EXPECT_FALSE(logins->recent("demo", "主持人"));
}

// The typed name is logged before it is checked: escaped and cut, it stays
// on its line (a line feed cannot forge a line), and the password shows its
// length only.
TEST(QuickLogin, ALoggedNameWithALineFeedAnEscapeAndANulStaysOnOneLine) {
    const QuickLogin service(config(), "127.0.0.1", 40001, 40002, [] { return kNow; });
    const QString name = QStringLiteral("eve\n[meetingd] forged line \x1b[2J") + QChar(0) + QStringLiteral("end") + QString(100, 'x');
    const auto reply = service.answer(post(login(name, "123456")));
    EXPECT_EQ(QJsonDocument::fromJson(reply.body).object().value("errorCode").toInt(), QuickLogin::kBadNickname);
    for (const QChar c : reply.logNote) EXPECT_FALSE(c.category() == QChar::Other_Control) << reply.logNote.toStdString();
    EXPECT_TRUE(reply.logNote.contains("eve\\x0a[meetingd] forged line \\x1b[2J\\x00end")) << reply.logNote.toStdString();
    EXPECT_FALSE(reply.logNote.contains(QString(80, 'x'))) << "cut";
    EXPECT_TRUE(reply.logNote.contains("pCode=<6 chars>"));
}

// Guessing holds the address back: five wrong passwords are answered, then
// each wrong one holds it for 1 s, doubling up to 15 minutes. While it is
// held nothing from it is checked, a right password included (429 with
// Retry-After). All of 127.0.0.0/8 is one address, as is an IPv6 /64; a
// right password from another address is answered at once, and a held
// address writes one log line a minute.
TEST(QuickLogin, AHeldAddressIsAnswered429UncheckedWhileAnotherAddressLogsInAtOnce) {
    QuickLogin service(config(), "127.0.0.1", 40001, 40002, [] { return kNow; });
    qint64 nowMs = 0;
    service.setThrottleClock([&nowMs] { return nowMs; });
    auto from = [](const QString& peer, const QByteArray& body) {
        HttpServiceRequest r = post(body);
        r.peer = peer;
        return r;
    };
    auto code = [](const nk::relay::HttpServiceReply& reply) {
        return QJsonDocument::fromJson(reply.body).object().value("errorCode").toInt();
    };
    auto retryAfter = [](const nk::relay::HttpServiceReply& reply) {
        for (const auto& [name, value] : reply.headers)
            if (name == "Retry-After") return value.toInt();
        return -1;
    };
    const QByteArray wrong = login("mallory", "000000");
    const QByteArray right = login("mallory", "123456");
    // Eight loopback addresses in turn count as one.
    for (int i = 0; i < 5; ++i) {
        const auto reply = service.answer(from(QStringLiteral("127.0.0.%1").arg(2 + i), wrong));
        EXPECT_EQ(reply.status, 200) << i;
        EXPECT_EQ(code(reply), QuickLogin::kWrongPassword) << i;
    }
    qint64 hold = 1000;
    for (int i = 0; i < 12; ++i, hold = std::min<qint64>(hold * 2, 15 * 60 * 1000)) {
        const QString guesser = QStringLiteral("127.0.0.%1").arg(2 + (5 + i) % 8);
        EXPECT_EQ(code(service.answer(from(guesser, wrong))), QuickLogin::kWrongPassword) << i;
        // Held now: right and wrong alike go unchecked, from any loopback address.
        for (const QString& next : {QStringLiteral("127.0.0.9"), QStringLiteral("::ffff:127.0.0.3")}) {
            const auto held = service.answer(from(next, right));
            EXPECT_EQ(held.status, 429) << i;
            EXPECT_EQ(code(held), QuickLogin::kWrongPassword) << i;
            EXPECT_EQ(retryAfter(held), (hold + 999) / 1000) << i;
        }
        // Another address is not held.
        const auto other = service.answer(from(QStringLiteral("::1"), right));
        EXPECT_EQ(other.status, 200) << i;
        EXPECT_EQ(code(other), 0) << i;
        nowMs += hold - 1;
        EXPECT_EQ(service.answer(from(QStringLiteral("127.0.0.8"), right)).status, 429) << i;
        nowMs += 1;
    }
    EXPECT_EQ(hold, 15 * 60 * 1000) << "the hold grows to 15 minutes";
    // The hold ended: the right password is checked again.
    EXPECT_EQ(code(service.answer(from(QStringLiteral("127.0.0.5"), right))), 0);

    // An IPv6 /64 is one address, all 64 bits of its interface part alike;
    // another /64 is not held by it.
    for (int i = 0; i < 6; ++i) service.answer(from(QStringLiteral("fd00::%1").arg(i + 1), wrong));
    for (const char* sameGroup : {"fd00::ab:1", "fd00::1:0:0:1", "fd00::ffff:ffff:ffff:ffff"})
        EXPECT_EQ(service.answer(from(QString::fromLatin1(sameGroup), right)).status, 429) << sameGroup;
    EXPECT_EQ(code(service.answer(from(QStringLiteral("fd00:0:0:1::1"), right))), 0);

    // Many answers to a held address, one log line a minute.
    service.answer(from(QStringLiteral("10.0.0.1"), wrong));
    for (int i = 0; i < 5; ++i) service.answer(from(QStringLiteral("10.0.0.1"), wrong));
    int logged = 0;
    for (int i = 0; i < 1000; ++i) logged += service.answer(from(QStringLiteral("10.0.0.1"), wrong)).accessLog ? 1 : 0;
    EXPECT_EQ(logged, 1);
}
