#include "TestCertificates.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "FirstState.h"
#include "bridge/DiagnosisFiles.h"
#include "bridge/VLConnectInfo.h"
#include "bridge/VLInitHelper.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <map>
#include <unistd.h>

using nk::test::HttpAnswer;
using nk::test::HttpExchange;

namespace {

class RecordingHelperDelegate : public VLInitHelperDelegate {
public:
    void didReceiveResult(VLInitHelper*, const QString& text) override {
        results << text;
    }
    void didFailwithError(VLInitHelper*, quint64 code) override { failures << code; }
    int reports() const { return int(results.size() + failures.size()); }

    QStringList results;
    QList<quint64> failures;
};

// The meeting site: answers the room-number request and the role logins
// from tables the test fills.
struct FakeSite {
    HttpAnswer accessInfo = HttpAnswer::json(R"({"result":1,"webcastId":"wc-77","watchWord":0})");
    std::map<int, HttpAnswer> loginByRole;

    HttpAnswer answer(const HttpExchange& e) const {
        if (e.path.endsWith("/site/accessInfo")) return accessInfo;
        if (e.path.endsWith("/site/loginInfo")) {
            static const QRegularExpression role(QStringLiteral("(?:^|&)role=([0-9]+)"));
            const int code = role.match(QString::fromUtf8(e.body)).captured(1).toInt();
            auto it = loginByRole.find(code);
            return it != loginByRole.end() ? it->second : HttpAnswer::json(R"({"result":0})");
        }
        return HttpAnswer{HttpAnswer::Action::Answer, 404, "text/plain", "no"};
    }
};

HttpAnswer loginResult(int result) { return HttpAnswer::json("{\"result\":" + QByteArray::number(result) + "}"); }

class VLInitHelperTest : public nk::test::FirstStateTest {
protected:
    static void SetUpTestSuite() { authority = &nk::test::trustedAuthority(); }

    void SetUp() override {
        ASSERT_TRUE(authority->ok()) << authority->errorText().toStdString();
        nk::UserDefaults::standard().setString(nk::HttpClient::kExtraCAFileKey, authority->caFile());
        server = std::make_unique<nk::test::TestHttpsServer>(*authority,
                                                             [this](const HttpExchange& e) { return site.answer(e); });
        ASSERT_TRUE(server->listen());
        info.setDomain(server->hostAndPort());
        info.setNickName(QStringLiteral("张三"));
        info.setLoginName(QStringLiteral("zhang"));
        info.setLoginPassword(QStringLiteral("p w&d"));
        info.setWatchPassword(QStringLiteral("1234"));
    }
    void TearDown() override {
        server.reset();
    }

    // Runs one fetch to its single report (and a little longer, to catch a
    // second report).
    void fetch(bool byRoomNumber, const QString& value = QStringLiteral("wc-77")) {
        helper = VLInitHelper::initWithBroadcastConnectingInfo(info);
        helper->setDelegate(&delegate);
        if (byRoomNumber)
            helper->fetchBroadcastInitParamWithRoomNumber(value);
        else
            helper->fetchBroadcastInitParamWithWebcastID(value);
        ASSERT_EQ(delegate.reports(), 0) << "reported inside the fetch call";
        ASSERT_TRUE(nk::test::waitFor([&] { return delegate.reports() > 0; }, 30000));
        QTest::qWait(50);
        ASSERT_EQ(delegate.reports(), 1);
    }

    QList<HttpExchange> logins() const {
        QList<HttpExchange> out;
        for (const HttpExchange& e : server->requests())
            if (e.path.endsWith("/site/loginInfo")) out << e;
        return out;
    }

    static inline const nk::test::TestCertificates* authority = nullptr;
    FakeSite site;
    std::unique_ptr<nk::test::TestHttpsServer> server;
    VLConnectInfo info;
    RecordingHelperDelegate delegate;
    std::shared_ptr<VLInitHelper> helper;
};

// A role-login answer as the site sends it: a raw line break inside a text
// (which JSON would refuse) and escaped ones, tabs between the fields.
const QByteArray kFullAnswer =
    "{\"result\":1,\t\"servicetype\":\"1\",\"ablServer\":\"alb.example:8080\\r\\n\",\"ipowner\":2,\r\n"
    "\"webcastId\":\"wc-77\",\"userId\":\"12345\",\"siteId\":900,\"nickName\":\"张三\nX\","
    "\"webUrl\":\"https://site.example/\",\"isNeedVisitALB\":true,\"webcastSubject\":\"周会\","
    "\"mainIDC\":{\"id\":\"idc1\",\"code\":\"BJ\",\"diagnoseUploadUrl\":\"https://diag.example/main\"},"
    "\"diagnoseUploadUrl\":\"https://diag.example/top\","
    "\"array\":[{\"pingUrl\":\"ping1.example\",\"code\":\"c1\",\"supported\":2,\"description\":\"北京\\r\\nUserRole=1\"},"
    "{\"pingUrl\":\"ping2.example\",\"code\":\"c2\",\"description\":\"上海\"}]}";

const QString kFullLaunchText = QStringLiteral(
    "ServiceType=1\n"
    "ALBAddress=alb.example:8080\n"
    "ALBAddress2=\n"
    "IPBelong=2\n"
    "ConfID=wc-77\n"
    "GlobalUserID=12345\n"
    "OwnerSiteID=900\n"
    "UserName=张三X\n"
    "UserRole=8\n"
    "UserPri=0\n"
    "webApiUrl=https://site.example/\n"
    "needPing=1\n"
    "idcId=idc1\n"
    "IDCId_Top=BJ\n"
    "UserInfo=\n"
    "eventUrl=https://site.example/\n"
    "InvisibleUser=\n"
    "IsBranding=\n"
    "DiagnoseUploadUrl=https://diag.example/top\n"
    "ClassType=\n"
    "[IDC]\n"
    "count=2\n"
    "url1=ping1.example\n"
    "id1=c1\n"
    "type1=2\n"
    "name1=北京UserRole=1\n"
    "url2=ping2.example\n"
    "id2=c2\n"
    "type2=3\n"
    "name2=上海\n");

}  // namespace

TEST_F(VLInitHelperTest, BuildsTheLaunchTextByteForByteFromTheWinningRole) {
    site.loginByRole[3] = loginResult(3);
    site.loginByRole[8] = HttpAnswer::json(kFullAnswer);
    site.loginByRole[4] = HttpAnswer::json(kFullAnswer);  // later in the order: loses
    ASSERT_NO_FATAL_FAILURE(fetch(/*byRoomNumber=*/true, QStringLiteral("88 66")));

    ASSERT_EQ(delegate.results.size(), 1);
    EXPECT_EQ(delegate.results[0].toUtf8(), kFullLaunchText.toUtf8());
    EXPECT_EQ(helper->mFetchSuccessRole(), 8);

    // The identity defaults, as the answer gives them.
    auto& defaults = nk::UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("userId"), "12345");
    EXPECT_EQ(defaults.stringForKey("userName"), QStringLiteral("张三X"));
    EXPECT_EQ(defaults.stringForKey("userRole"), "8");
    EXPECT_EQ(defaults.stringForKey("confId"), "wc-77");
    EXPECT_EQ(defaults.stringForKey("confSiteId"), "900");
    EXPECT_EQ(defaults.stringForKey("confName"), QStringLiteral("周会"));
    EXPECT_EQ(defaults.stringForKey("confSiteName"), "https://site.example/");
    EXPECT_EQ(defaults.stringForKey("diagnoseUploadUrl"), "https://diag.example/main");

    // What went to the site: the room number first, then three role logins.
    const QList<HttpExchange> all = server->requests();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].method, "POST");
    EXPECT_EQ(all[0].path, "/webcast/site/accessInfo");
    EXPECT_EQ(all[0].body, "number=88+66&domain=" + server->hostAndPort().toUtf8().replace(":", "%3A"));
    QList<QByteArray> bodies;
    for (const HttpExchange& e : logins()) {
        EXPECT_EQ(e.path, "/webcast/site/loginInfo");
        EXPECT_EQ(e.contentType, "application/x-www-form-urlencoded");
        bodies << e.body;
    }
    std::sort(bodies.begin(), bodies.end());
    const QByteArray common = "login=zhang&password=p+w%26d&watchword=1234&webcastId=wc-77&nickName=%E5%BC%A0%E4%B8%89";
    EXPECT_EQ(bodies, (QList<QByteArray>{common + "&role=3", common + "&role=4", common + "&role=8"}));
}

// An absent value is written and sent as the empty text, never as "(null)";
// an absent number is 0.
TEST_F(VLInitHelperTest, WritesAbsentValuesAsEmptyTextAndRemovesTheirDefaults) {
    nk::UserDefaults::standard().setString("confName", "old meeting");
    info.setLoginName(QString());
    info.setWatchPassword(QString());
    site.loginByRole[3] = HttpAnswer::json(R"({"result":1})");
    ASSERT_NO_FATAL_FAILURE(fetch(false));

    ASSERT_EQ(delegate.results.size(), 1);
    EXPECT_EQ(delegate.results[0],
              "ServiceType=0\nALBAddress=\nALBAddress2=\nIPBelong=0\nConfID=\nGlobalUserID=\nOwnerSiteID=\n"
              "UserName=\nUserRole=3\nUserPri=0\nwebApiUrl=\nneedPing=0\nidcId=\nIDCId_Top=\nUserInfo=\n"
              "eventUrl=\nInvisibleUser=\nIsBranding=\nDiagnoseUploadUrl=\nClassType=\n[IDC]\ncount=0\n");
    EXPECT_FALSE(nk::UserDefaults::standard().contains("confName"));
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey("userRole"), "3");
    for (const HttpExchange& e : logins()) {
        EXPECT_FALSE(e.body.contains("null")) << e.body.toStdString();
        EXPECT_TRUE(e.body.startsWith("login=&password=p+w%26d&watchword=&webcastId=wc-77&")) << e.body.toStdString();
    }
}

TEST_F(VLInitHelperTest, TrainingSendsRoleSevenAndRecordsEight) {
    info.setServiceType(1);
    site.loginByRole[7] = HttpAnswer::json(R"({"result":1,"userId":"5"})");
    site.loginByRole[4] = HttpAnswer::json(R"({"result":1,"userId":"6"})");
    ASSERT_NO_FATAL_FAILURE(fetch(false));
    ASSERT_EQ(delegate.results.size(), 1);
    EXPECT_TRUE(delegate.results[0].contains("\nUserRole=8\n"));
    EXPECT_TRUE(delegate.results[0].contains("\nGlobalUserID=5\n"));
    for (const HttpExchange& e : logins()) EXPECT_TRUE(e.path.startsWith("/training/"));
}

TEST_F(VLInitHelperTest, ChoosesTheGlobalUserID) {
    struct Case {
        qint64 customUserID;
        bool validate;
        QString expected;
    };
    const Case cases[] = {
        {VLConnectInfo::kNoCustomUserID, true, "777"},
        {VLConnectInfo::kNoCustomUserID, false, "777"},
        {1000000000, true, "777"},  // not larger than the minimum
        {1000000001, true, "1000000001"},
        {42, true, "777"},
        {42, false, "42"},
        {-5, false, "-5"},
    };
    for (const Case& c : cases) {
        info.setCustomUserID(c.customUserID);
        info.setNeedsValidateCustomUserID(c.validate);
        auto h = VLInitHelper::initWithBroadcastConnectingInfo(info);
        const QString text = h->generateParamsStringFromDictionary(QJsonObject{{"userId", "777"}});
        EXPECT_TRUE(text.contains("\nGlobalUserID=" + c.expected + "\n")) << c.customUserID;
    }
}

// Ids are read as integers, never through a double: every digit of an id
// beyond 2^53 stays, and a number no 64-bit integer holds is written as the
// number it is.
TEST_F(VLInitHelperTest, WritesNumericIdsDigitForDigit) {
    const struct {
        const char* json;
        const char* written;
    } cases[] = {
        {"9007199254740993", "9007199254740993"},   {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775807", "9223372036854775807"}, {"1e20", "1e+20"},
        {"-1e300", "-1.0000000000000001e+300"},    {"2.5", "2.5"},
        {"12.0", "12"},
    };
    auto h = VLInitHelper::initWithBroadcastConnectingInfo(info);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonObject answer =
            QJsonDocument::fromJson(QByteArray("{\"userId\":") + c.json + ",\"siteId\":" + c.json + "}").object();
        ASSERT_FALSE(answer.isEmpty());
        const QString text = h->generateParamsStringFromDictionary(answer);
        EXPECT_TRUE(text.contains(QStringLiteral("\nGlobalUserID=%1\n").arg(c.written))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\nOwnerSiteID=%1\n").arg(c.written))) << text.toStdString();
    }
}

// The first role whose login answers 1 wins even while another role's
// request fails in transport (here: times out); only without a winner does a
// transport failure decide the report.
TEST_F(VLInitHelperTest, AWinningRoleLoginBeatsOneThatTimedOut) {
    site.loginByRole[3] = HttpAnswer::hang();
    site.loginByRole[8] = HttpAnswer::json(R"({"result":1,"userId":"81"})");
    site.loginByRole[4] = loginResult(4);
    ASSERT_NO_FATAL_FAILURE(fetch(false));
    EXPECT_EQ(logins().size(), 3);
    EXPECT_TRUE(delegate.failures.isEmpty());
    ASSERT_EQ(delegate.results.size(), 1);
    EXPECT_TRUE(delegate.results[0].contains("\nGlobalUserID=81\n"));
    EXPECT_EQ(helper->mFetchSuccessRole(), 8);
}

TEST_F(VLInitHelperTest, ReportsEveryFailureCode) {
    struct Case {
        const char* what;
        HttpAnswer accessInfo;
        std::map<int, HttpAnswer> logins;
        bool glive;
        QString nickName;
        quint64 code;
    };
    const HttpAnswer found = HttpAnswer::json(R"({"result":1,"webcastId":"wc-77","watchWord":1})");
    const HttpAnswer foundOpen = HttpAnswer::json(R"({"result":1,"webcastId":"wc-77","watchWord":0})");
    const Case cases[] = {
        {"room number: transport", HttpAnswer::drop(), {}, false, "n", 1},
        {"role logins: one transport failure", found, {{3, HttpAnswer::drop()}, {8, loginResult(5)}}, false, "n", 1},
        {"room number: result 0", HttpAnswer::json(R"({"result":0})"), {}, false, "n", 2},
        // Every result other than 1 is reported; none leaves the caller waiting.
        {"room number: result 7", HttpAnswer::json(R"({"result":7})"), {}, false, "n", 2},
        {"room number: unreadable", HttpAnswer::json("<html>"), {}, false, "n", 2},
        {"room number: server error", HttpAnswer{HttpAnswer::Action::Answer, 500, "text/html", "{\"result\":1}"},
         {}, false, "n", 2},
        {"role logins: 3", found, {{3, loginResult(4)}, {8, loginResult(3)}, {4, loginResult(4)}}, false, "n", 3},
        {"role logins: 5 before 2 and 3", found, {{3, loginResult(3)}, {8, loginResult(2)}, {4, loginResult(5)}},
         false, "n", 4},
        {"role logins: all 4", found, {{3, loginResult(4)}, {8, loginResult(4)}, {4, loginResult(4)}}, false, "n", 5},
        {"role logins: 2 before 3", found, {{3, loginResult(3)}, {8, loginResult(4)}, {4, loginResult(2)}}, false,
         "n", 6},
        {"role logins: nothing known", found, {{3, loginResult(4)}, {8, loginResult(4)}, {4, HttpAnswer::json("x")}},
         false, "n", 8},
        {"nickname needed, watch word", found, {}, true, "", 9},
        {"nickname needed, no watch word", foundOpen, {}, true, QString(), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        site.accessInfo = c.accessInfo;
        site.loginByRole = c.logins;
        info.setGliveFlag(c.glive);
        info.setNickName(c.nickName);
        delegate = RecordingHelperDelegate();
        ASSERT_NO_FATAL_FAILURE(fetch(true));
        EXPECT_TRUE(delegate.results.isEmpty());
        EXPECT_EQ(delegate.failures, QList<quint64>{c.code});
    }
}

TEST_F(VLInitHelperTest, NickNameOfOneCharacterIsEnoughForGlive) {
    info.setGliveFlag(true);
    info.setNickName(QStringLiteral("a"));
    site.loginByRole[4] = HttpAnswer::json(R"({"result":1})");
    ASSERT_NO_FATAL_FAILURE(fetch(true));
    ASSERT_EQ(delegate.results.size(), 1);
    EXPECT_TRUE(delegate.results[0].contains("\nUserRole=4\n"));
}

TEST_F(VLInitHelperTest, RefusesBadDomainsAndServicesWithoutAnyRequest) {
    info.setDomain(QStringLiteral("evil.example/path?x="));
    ASSERT_NO_FATAL_FAILURE(fetch(false));
    EXPECT_EQ(delegate.failures, QList<quint64>{1});
    delegate = RecordingHelperDelegate();
    info.setDomain(server->hostAndPort());
    info.setServiceType(2);
    ASSERT_NO_FATAL_FAILURE(fetch(true));
    EXPECT_EQ(delegate.failures, QList<quint64>{1});
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST(VLInitHelperDomain, AcceptsHostsAndAddressesWithAnOptionalPort) {
    const std::pair<const char*, bool> cases[] = {
        {"site.example", true},
        {"site.example:8443", true},
        {"localhost", true},
        {"a-b.c0.example", true},
        {"127.0.0.1", true},
        {"127.0.0.1:65535", true},
        {"[::1]", true},
        {"[2001:db8::1]:443", true},
        {"", false},
        {"site.example:0", false},
        {"site.example:65536", false},
        {"site.example:", false},
        {"site.example:80:81", false},
        {"::1", false},
        {"[::1", false},
        {"[127.0.0.1]", false},
        {"256.1.1.1", false},
        {"1.2.3", false},
        {"-site.example", false},
        {"site-.example", false},
        {"site..example", false},
        {"site.example/webcast", false},
        {"user@site.example", false},
        {"site.example\r\nHost: x", false},
        {"site example", false},
        {"site.example?a=b", false},
        {"site.example#x", false},
    };
    for (const auto& [domain, valid] : cases)
        EXPECT_EQ(VLInitHelper::isValidDomain(QString::fromUtf8(domain)), valid) << domain;
}

namespace {

class FolderFiles : public DiagnosisFiles {
public:
    explicit FolderFiles(QString folder) : m_folder(std::move(folder)) {}
    void removeAllDocumentData() override {}
    QString getDiagnosisRootFilePath() override { return m_folder; }

private:
    QString m_folder;
};

}  // namespace

TEST(VLInitHelperRedirect, ReopensBothStreamsOnDatedFilesInTheDiagnosisFolder) {
    QTemporaryDir dir;
    FolderFiles files(dir.filePath("Diagnosis/deeper"));
    DiagnosisFiles::install(&files);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    const bool moved = VLInitHelper::redirectNSlogToDocumentFolder();
    std::fputs("to stdout\n", stdout);
    std::fputs("to stderr\n", stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    DiagnosisFiles::install(nullptr);

    ASSERT_TRUE(moved);
    const QString stamp = nk::UserDefaults::standard().stringForKey("currentDate");
    ASSERT_EQ(stamp.size(), 14);
    QFile out(dir.filePath("Diagnosis/deeper/stack-" + stamp + ".log"));
    QFile err(dir.filePath("Diagnosis/deeper/app-" + stamp + ".log"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), "to stdout\n");
    EXPECT_TRUE(err.readAll().endsWith("to stderr\n"));

    // Without a diagnosis folder nothing moves.
    EXPECT_FALSE(VLInitHelper::redirectNSlogToDocumentFolder());
}

// ---- The bridge's side: connectBroadcastWithConnectInfo ---------------------

#include "FakeRoutine.h"
#include "RecordingBroadcastDelegate.h"
#include "bridge/QNMeetingManager.h"

namespace {

class SiteConnectTest : public VLInitHelperTest {
protected:
    void SetUp() override {
        VLInitHelperTest::SetUp();
        FakeEngine::reset();
        FakeEngine::install();
        manager = QNMeetingManager::sharedInstance();
        manager->setBroadcastDelegate(&broadcast);
    }
    void TearDown() override {
        // The manager lets go of its engine object before the engine goes.
        nk::resetAllForTests();
        FakeEngine::uninstall();
        FakeEngine::reset();
        VLInitHelperTest::TearDown();
    }

    QNMeetingManager* manager = nullptr;
    Journal journal;
    RecordingBroadcastDelegate broadcast{&journal};
};

}  // namespace

TEST(VLConnectInfoRecord, StartsWithNoCustomUserAndKeepsPasswordsOutOfItsDescription) {
    VLConnectInfo info;
    EXPECT_EQ(info.customUserID(), std::numeric_limits<qint64>::min());
    EXPECT_TRUE(info.needsValidateCustomUserID());
    EXPECT_FALSE(info.gliveFlag());
    EXPECT_FALSE(info.onlyAttendee());
    EXPECT_EQ(info.serviceType(), 0);
    EXPECT_TRUE(info.domain().isNull());
    info.setDomain("site.example");
    info.setLoginName("zhang");
    info.setLoginPassword("secret-login");
    info.setWatchPassword("secret-watch");
    const QString d = info.description();
    EXPECT_TRUE(d.contains(" domain : site.example, webcastID : (null), roomNumber : (null), serviceType = 0,"));
    EXPECT_TRUE(d.contains(" loginName : zhang, customUserID : -9223372036854775808, needsValidateCustomUserID : 1,"
                           " gliveFlag : 0,"));
    EXPECT_FALSE(d.contains("secret"));
}

TEST_F(SiteConnectTest, RefusesBeforeAnyRequest) {
    struct Case {
        QString domain;
        qint64 serviceType;
        QString webcastID;
        QString roomNumber;
        const char* logged;
    };
    const Case cases[] = {
        {QString(), 0, "wc", "", "Domain is nil"},
        {"", 0, "wc", "", "Domain is invalid"},
        {"site.example/x?", 0, "wc", "", "Domain is invalid"},
        {"site.example\nHost: y", 0, "wc", "", "Domain is invalid"},
        {"site.example", 2, "wc", "", "serviceType is invalid"},
        {"site.example", -1, "", "88", "serviceType is invalid"},
        {"site.example", 1, "", "", "roomNumber or webcastID mustn't be nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        VLConnectInfo refused;
        refused.setDomain(c.domain);
        refused.setServiceType(c.serviceType);
        refused.setWebcastID(c.webcastID);
        refused.setRoomNumber(c.roomNumber);
        refused.setLoginPassword("pw");
        nk::test::LogCapture log;
        EXPECT_FALSE(manager->connectBroadcastWithConnectInfo(refused));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(log.contains("connectInfo = <VLConnectInfo: 0x"));
    }
    QTest::qWait(50);
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(SiteConnectTest, ConnectsWithTheFetchedLaunchText) {
    info.setWebcastID("wc-77");
    info.setRoomNumber("88");  // the webcast id wins
    site.loginByRole[3] = HttpAnswer::json(R"({"result":1,"userId":"31","webcastId":"wc-77"})");
    nk::test::LogCapture log;
    ASSERT_TRUE(manager->connectBroadcastWithConnectInfo(info));
    EXPECT_TRUE(log.contains("Using webcastID"));
    ASSERT_TRUE(nk::test::waitFor([] { return FakeEngine::current() && FakeEngine::current()->count("InitWithParam"); },
                                  30000));
    const std::string sent = FakeEngine::current()->texts("InitWithParam").front();
    EXPECT_EQ(sent.rfind("InitWithParam(\"ServiceType=0\nALBAddress=\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("\nGlobalUserID=31\n"), std::string::npos);
    EXPECT_NE(manager->heartbeatTimer(), nullptr);
    EXPECT_TRUE(log.contains("Fetching connecting params succeeded"));
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("GlobalUserID")) << line.toStdString();
    for (const HttpExchange& e : server->requests()) EXPECT_TRUE(e.path.endsWith("/site/loginInfo"));
}

TEST_F(SiteConnectTest, ReportsAFailedFetchOrARefusedLaunchTextAsTheConnectResult) {
    info.setRoomNumber("88");
    site.accessInfo = HttpAnswer::json(R"({"result":0})");
    nk::test::LogCapture log;
    ASSERT_TRUE(manager->connectBroadcastWithConnectInfo(info));
    EXPECT_TRUE(log.contains("Using roomNumber"));
    ASSERT_TRUE(nk::test::waitFor([&] { return journal.count() > 0; }, 30000));
    EXPECT_EQ(journal.entries(), QStringList{"connectResult(2)"});

    journal.clear();
    site.accessInfo = HttpAnswer::json(R"({"result":1,"webcastId":"wc-77"})");
    site.loginByRole[4] = HttpAnswer::json(R"({"result":1})");
    manager->checkRoutineInstance();
    FakeEngine::current()->boolAnswers["InitWithParam"] = false;
    ASSERT_TRUE(manager->connectBroadcastWithConnectInfo(info));
    ASSERT_TRUE(nk::test::waitFor([&] { return journal.count() > 0; }, 30000));
    EXPECT_EQ(journal.entries(), QStringList{"connectResult(7)"});
    EXPECT_TRUE(log.lines().contains("LqSDK: connectBroadcastWithKeyValueString return NO"));
}
