#include "TestSupport.h"
#include "FirstState.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingUtility.h"
#include "platform/UserDefaults.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

class QNMeetingUtilityTest : public nk::test::FirstStateTest {
protected:
    static QNMeetingUtility& utility() { return QNMeetingUtility::sharedUtility(); }
    static QVariantMap json(const char* text) { return QJsonDocument::fromJson(text).toVariant().toMap(); }
};

}  // namespace

TEST_F(QNMeetingUtilityTest, RequestBytesAreExact) {
    struct Case {
        const char* label;
        QString name;
        QString password;
        int clientType;
        const char* body;
    };
    const Case cases[] = {
        {"plain", "Guest", "123456", 11, R"({"username":"Guest","pCode":"123456","clientType":"11","version":"1.0.0"})"},
        {"quote, backslash, solidus and Chinese", QStringLiteral("张\"三\\/"), "a/b", 7,
         "{\"username\":\"\xe5\xbc\xa0\\\"\xe4\xb8\x89\\\\\\/\",\"pCode\":\"a\\/b\",\"clientType\":\"7\","
         "\"version\":\"1.0.0\"}"},
        {"control characters", QString("a\tb") + QChar(0x01), QString("p\n"), 11,
         R"({"username":"a\tb\u0001","pCode":"p\n","clientType":"11","version":"1.0.0"})"},
    };
    for (const Case& c : cases) {
        const auto request = utility().getUrlRequest(c.clientType, "127.0.0.1", "8443", c.name, c.password);
        ASSERT_TRUE(request.has_value()) << c.label;
        EXPECT_EQ(request->body, QByteArray(c.body)) << c.label;
        EXPECT_EQ(request->method, nk::HttpRequest::Method::Post);
        EXPECT_EQ(request->url, QUrl("https://127.0.0.1:8443/rest/user/quickLoginNet"));
        EXPECT_EQ(request->contentType, "application/json;charset=UTF-8");
        EXPECT_EQ(request->timeoutMs, 65000);
        EXPECT_EQ(request->acceptedContentTypes,
                  (QList<QByteArray>{"application/json", "text/json", "text/javascript"}));
    }
}

TEST_F(QNMeetingUtilityTest, TheLoggedBodyMasksThePassword) {
    nk::test::LogCapture log;
    ASSERT_TRUE(utility().getUrlRequest(11, "localhost", "", "Guest", "s3cr3t-pass").has_value());
    EXPECT_TRUE(log.contains("paraStr = "));
    EXPECT_FALSE(log.contains("s3cr3t-pass"));
}

TEST_F(QNMeetingUtilityTest, RefusedOrCompletedAddresses) {
    // The host and port are checked before an address is made of them
    // (rather than built from the texts as they stand).
    struct Case {
        QString host;
        QString port;
        const char* url;  // nullptr: no request
    };
    const Case cases[] = {
        {"meet.example.com", "", "https://meet.example.com:443/rest/user/quickLoginNet"},
        {"[::1]", "8443", "https://[::1]:8443/rest/user/quickLoginNet"},
        {"10.0.0.2", "65535", "https://10.0.0.2:65535/rest/user/quickLoginNet"},
        {"", "443", nullptr},
        {"evil.example/path?x=", "443", nullptr},
        {"a.example@b.example", "443", nullptr},
        {"host.example", "0", nullptr},
        {"host.example", "65536", nullptr},
        {"host.example", "44a", nullptr},
        {"host.example:80", "443", nullptr},
        {"host example", "443", nullptr},
    };
    for (const Case& c : cases) {
        const auto request = utility().getUrlRequest(11, c.host, c.port, "n", "p");
        if (!c.url) {
            EXPECT_FALSE(request.has_value()) << c.host.toStdString() << " " << c.port.toStdString();
            continue;
        }
        ASSERT_TRUE(request.has_value()) << c.host.toStdString();
        EXPECT_EQ(request->url, QUrl(c.url));
    }
    EXPECT_FALSE(utility().getUrlRequest(11, "h.example", "443", "", "p").has_value());
    EXPECT_FALSE(utility().getUrlRequest(11, "h.example", "443", "n", QString()).has_value());
}

TEST_F(QNMeetingUtilityTest, ServerSettingsFallBackToTheirDefaults) {
    auto& defaults = nk::UserDefaults::standard();
    EXPECT_EQ(QNMeetingUtility::serverPortString(), "443");
    EXPECT_EQ(defaults.stringForKey(nk::centerkeys::kServerPort), "443");
    EXPECT_EQ(QNMeetingUtility::serverIPString(), QNMeetingUtility::defualtServerIP());
    EXPECT_EQ(defaults.stringForKey(nk::centerkeys::kServerIP), QNMeetingUtility::defualtServerIP());
    QNMeetingUtility::setServerIP("meet.example.com");
    QNMeetingUtility::setServerIP("");
    QNMeetingUtility::setServerPort("8443");
    QNMeetingUtility::setServerPort(QString());
    EXPECT_EQ(QNMeetingUtility::serverIPString(), "meet.example.com");
    EXPECT_EQ(QNMeetingUtility::serverPortString(), "8443");
}

TEST_F(QNMeetingUtilityTest, ErrorMessages) {
    struct Case {
        const char* answer;
        const char* text;
    };
    const Case cases[] = {
        {R"({"errorCode":0})", "入会成功"},
        {R"({})", "入会成功"},
        {R"({"errorCode":90001})", "入会密码无效"},
        {R"({"errorCode":90002})", "会议密码错误，请重新输入"},
        {R"({"errorCode":"90003","msg":""})", "会议已过期，请确认会议时间"},
        {R"({"errorCode":90004})", "会议还未开始，请稍后再试"},
        {R"({"errorCode":90005})", "暂不支持主持人登录，请输入参会人密码"},
        {R"({"errorCode":80007})", "获取网络会议启动参数失败，请确认后重试"},
        {R"({"errorCode":12})", "会议密码验证错误，请确认"},
        {R"({"errorCode":0,"msg":"欢迎"})", "欢迎"},
        {R"({"errorCode":90002,"msg":null})", "会议密码错误，请重新输入"},
        // A code that is no number is not a success.
        {R"({"errorCode":true})", "会议密码验证错误，请确认"},
        {R"({"errorCode":"0x0"})", "会议密码验证错误，请确认"},
        {R"({"errorCode":null})", "会议密码验证错误，请确认"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QNMeetingUtility::errorMessage(json(c.answer)), QString::fromUtf8(c.text)) << c.answer;
    EXPECT_FALSE(QNMeetingUtility::errorMessage(QVariant(QStringLiteral("{}"))).has_value());
    EXPECT_FALSE(QNMeetingUtility::errorMessage(QVariant()).has_value());
}

TEST_F(QNMeetingUtilityTest, ErrorCodesOfAnswers) {
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {R"({})", 0},           {R"({"errorCode":0})", 0},        {R"({"errorCode":"90003"})", 90003},
        {R"({"errorCode":-5})", -5}, {R"({"errorCode":1.5})", {}}, {R"({"errorCode":true})", {}},
        {R"({"errorCode":"7 "})", {}}, {R"({"errorCode":""})", {}}, {R"({"errorCode":[0]})", {}},
    };
    for (const auto& [answer, code] : cases) EXPECT_EQ(QNMeetingUtility::errorCodeOfAnswer(json(answer)), code) << answer;
}

TEST_F(QNMeetingUtilityTest, ExtraEngineParameters) {
    struct Case {
        const char* answer;
        bool phone, record;
        int width, height, fps;
        bool autoFps;
        int files, size;
    };
    const Case cases[] = {
        {R"({})", false, true, 320, 240, 0, true, 0, 0},
        {R"({"meetingType":1,"recordAuto":"1","bestVideoQuality":60,"maxFps":"15","dropFrames":1,
             "maxUploadNum":5,"maxOpenDocument":"20"})", true, false, 1280, 720, 15, false, 5, 20},
        {R"({"meetingType":"1","bestVideoQuality":"70"})", true, true, 1920, 1080, 0, true, 0, 0},
        {R"({"meetingType":"2","bestVideoQuality":20})", false, true, 320, 240, 0, true, 0, 0},
        {R"({"bestVideoQuality":45,"recordAuto":true,"maxFps":"x"})", false, true, 320, 240, 0, true, 0, 0},
        {R"({"bestVideoQuality":10,"maxUploadNum":99999999999})", false, true, 176, 144, 0, true, 2147483647, 0},
    };
    for (const Case& c : cases) {
        const auto p = QNMeetingUtility::paramWithObject(json(c.answer));
        ASSERT_TRUE(p.has_value()) << c.answer;
        EXPECT_EQ(p->enablePhoneSupport, c.phone) << c.answer;
        EXPECT_EQ(p->autoRecordOnServer, c.record) << c.answer;
        EXPECT_EQ(p->videoMaxWidth, c.width) << c.answer;
        EXPECT_EQ(p->videoMaxHeight, c.height) << c.answer;
        EXPECT_EQ(p->videoMaxFps, c.fps) << c.answer;
        EXPECT_EQ(p->videoAutoFps, c.autoFps) << c.answer;
        EXPECT_EQ(p->fileshareMaxFileQuantity, c.files) << c.answer;
        EXPECT_EQ(p->fileshareMaxSizePerFile, c.size) << c.answer;
    }
    EXPECT_FALSE(QNMeetingUtility::paramWithObject(QVariant()).has_value());
}

TEST_F(QNMeetingUtilityTest, TheAnswerIsLoggedWithItsSecretsMasked) {
    nk::test::LogCapture log;
    QNMeetingUtility::paramWithObject(json(R"({"gPcode":"guest-secret","hPcode":"host-secret","pcode":"code-secret",
        "deskey":"key-secret","userSign":"sign-secret","launcherCode":"launch-secret","confName":"周会"})"));
    for (const char* secret : {"guest-secret", "host-secret", "code-secret", "key-secret", "sign-secret", "launch-secret"})
        EXPECT_FALSE(log.contains(secret)) << secret;
    EXPECT_TRUE(log.contains("周会"));
}

TEST_F(QNMeetingUtilityTest, SortUrlLoginName) {
    auto& defaults = nk::UserDefaults::standard();
    EXPECT_EQ(QNMeetingUtility::getSortUrlLoginName("SortUrlLogin"), QNMeetingUtility::machineName());
    defaults.setString(nk::centerkeys::kLoginUserName, "typed");
    EXPECT_EQ(QNMeetingUtility::getSortUrlLoginName("SortUrlLogin"), "typed");
    defaults.setString(nk::centerkeys::kTestLoginUserName, "last");
    EXPECT_EQ(QNMeetingUtility::getSortUrlLoginName("SortUrlLogin"), "last");

    const std::pair<const char*, const char*> names[] = {
        {"box.local", "box"}, {".local", ".local"}, {"", "SortUrlLogin"}, {"box.localhost", "box.localhost"},
        {"工作站.local", "工作站"}};
    for (const auto& [host, name] : names)
        EXPECT_EQ(QNMeetingUtility::machineNameForHostName(QString::fromUtf8(host)), QString::fromUtf8(name)) << host;
}
