// The launch-parameter endpoint: its answers, read as the client reads them,
// for the participants of its configuration and for every refusal; the
// request reader on malformed bodies; the launch link it prints, read back
// with the client's parser.

#include "LauncherParam.h"
#include "MeetingConfig.h"
#include "launchcode/QNLauncherParamRequest.h"
#include "launchcode/QNURLSchemesUtility.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using nk::relay::HttpServiceRequest;
using nk::relay::LauncherParam;
using nk::relay::MeetingConfig;

namespace {

// Builds the request in memory, so answer() can be called directly without a connection.
HttpServiceRequest post(const QByteArray& body, const QByteArray& method = "POST") {
    HttpServiceRequest r;
    r.method = method;
    r.path = LauncherParam::kPath;
    r.body = body;
    return r;
}

// The body comes from the client's own builder, so the service is tested against what the client
// really sends, escaping included.
QByteArray query(const QString& event, const QString& user, const QString& site) {
    return QNLauncherParamRequest::bodyWithIds(event, user, site);
}

}  // namespace

TEST(LauncherParam, AnswersItsParticipantsAndRefusesEverythingElse) {
    const LauncherParam service(MeetingConfig::makeDefault());
    struct Case {
        const char* what;
        HttpServiceRequest request;
        int status;
        int verdict;  // as the client classifies the answer
        QString name;
        const char* reason;
    };
    // A readable query with an id the configuration lacks is answered with status 200 and verdict
    // 0. A body that cannot be read as the three ids gives 400, and a method other than POST gives
    // 405. The client's reader must yield a name only for the known participant.
    const Case cases[] = {
        {"known", post(query("demo", "1001", "1")), 200, 1, QStringLiteral("网页访客"), ""},
        {"unknown event", post(query("nope", "1001", "1")), 200, 0, {}, "unknown event"},
        {"unknown user", post(query("demo", "999", "1")), 200, 0, {}, "unknown user"},
        {"other site", post(query("demo", "1001", "7")), 200, 0, {}, "unknown site"},
        {"not xml", post("eventId=demo"), 400, 0, {}, "malformed request"},
        {"other root", post("<getParam><eventId>demo</eventId><userId>1001</userId><siteId>1</siteId></getParam>"), 400,
         0, {}, "malformed request"},
        {"id missing", post("<getEventParam><eventId>demo</eventId><userId>1001</userId></getEventParam>"), 400, 0, {},
         "malformed request"},
        {"id twice", post("<getEventParam><eventId>demo</eventId><userId>1</userId><userId>1001</userId><siteId>1</siteId>"
                          "</getEventParam>"),
         400, 0, {}, "malformed request"},
        {"element in an id", post("<getEventParam><eventId><b>demo</b></eventId><userId>1001</userId><siteId>1</siteId>"
                                  "</getEventParam>"),
         400, 0, {}, "malformed request"},
        {"cut off", post(query("demo", "1001", "1").chopped(3)), 400, 0, {}, "malformed request"},
        {"GET", post({}, "GET"), 405, 0, {}, "POST required"},
    };
    for (const Case& c : cases) {
        const auto reply = service.answer(c.request);
        EXPECT_EQ(reply.status, c.status) << c.what;
        // Refusals carry XML too, because the same client reader is run on every answer below,
        // whatever its status.
        EXPECT_TRUE(reply.contentType.startsWith("text/xml")) << c.what;
        QString name;
        // One call yields both results: the verdict is returned and the name is written through
        // the pointer. Since name is declared inside the loop, a value from an earlier case cannot
        // hide a missing one.
        EXPECT_EQ(QNLauncherParamRequest::checkResponseXMLString(QString::fromUtf8(reply.body), &name), c.verdict)
            << c.what << ": " << reply.body.toStdString();
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_TRUE(reply.body.contains(c.reason)) << c.what << ": " << reply.body.toStdString();
    }
}

// The escaped ids the client sends read back as the ids.
TEST(LauncherParam, ReadsEscapedIds) {
    // These ids hold characters that XML reserves. An ampersand or a less-than sign left unescaped
    // would make the body malformed, so parseQuery would have nothing to return.
    const auto read = LauncherParam::parseQuery(query("a&b", "<1>", "\"'"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->eventId, QStringLiteral("a&b"));
    EXPECT_EQ(read->userId, QStringLiteral("<1>"));
    EXPECT_EQ(read->siteId, QStringLiteral("\"'"));
}

TEST(LauncherParam, LaunchLinkReadsBackWithTheClientsParser) {
    const MeetingConfig config = MeetingConfig::makeDefault();
    const QString api = LauncherParam::apiAddress(QStringLiteral("127.0.0.1"), 47311);
    // The default configuration must hold a meeting with id demo, because the result of the lookup
    // is dereferenced without a check.
    const QString link = LauncherParam::launchLink(api, *config.meeting("demo"), QStringLiteral("1001"), config.siteId);
    ASSERT_TRUE(link.startsWith(QStringLiteral("netkorvel://")));
    const auto values = QNURLSchemesUtility::testLauncherCode(link);
    // The parser's result may be empty, so this has to stop the test before the dereferences
    // below.
    ASSERT_TRUE(values);
    EXPECT_EQ(values->value("api").toString(), QStringLiteral("https://127.0.0.1:47311/rest/launcher/getEventParam"));
    EXPECT_EQ(values->value("evtID").toString(), QStringLiteral("demo"));
    EXPECT_EQ(values->value("userID").toString(), QStringLiteral("1001"));
    EXPECT_EQ(values->value("siteID").toString(), QStringLiteral("1"));
    EXPECT_EQ(values->value("userCode").toString(), QStringLiteral("123456"));
    EXPECT_EQ(values->value("productLang").toString(), QStringLiteral("zh_CN"));

    // This is a copy, so clearing its password leaves config as it was. With no attendee password
    // there is no link: the result is an empty string.
    nk::relay::MeetingSettings closed = *config.meeting("demo");
    closed.attendeePassword.clear();
    EXPECT_TRUE(LauncherParam::launchLink(api, closed, QStringLiteral("1001"), 1).isEmpty());
}

// The participants survive a save; a file naming a user id that is not
// decimal, or a name a launch code cannot carry, is refused.
TEST(LauncherParam, ParticipantsInTheConfigurationFile) {
    // The directory is new for each run and removed with the object, so no earlier meetingd.json
    // can be picked up.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meetingd.json"));
    QString error;
    MeetingConfig config = MeetingConfig::makeDefault();
    config.meetings.first().participants.insert(QStringLiteral("7"), QStringLiteral("Ann"));
    ASSERT_TRUE(config.save(path, &error)) << error.toStdString();
    const auto loaded = MeetingConfig::loadOrCreate(path, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    // The whole map is compared, so the default participants have to survive along with the added
    // Ann. The first meeting must be the demo one for this to hold.
    EXPECT_EQ(loaded->meeting("demo")->participants, config.meetings.first().participants);

    // The two values build two different faults. "x7" gives the entry x7 with the name Bo, a bad
    // id with a good name; the empty string gives the entry 8 with no name, a good id with a bad
    // name.
    for (const QString& bad : {QStringLiteral("x7"), QString()}) {
        // Assigning replaces the whole map, so the bad entry is the only participant and the only
        // reason for a refusal.
        config.meetings.first().participants = {{bad.isEmpty() ? QStringLiteral("8") : bad, bad.isEmpty() ? QString() : QStringLiteral("Bo")}};
        // Saving accepts the bad entry; it is the load that refuses it.
        ASSERT_TRUE(config.save(path, &error));
        EXPECT_FALSE(MeetingConfig::loadOrCreate(path, &error)) << bad.toStdString();
    }
}
