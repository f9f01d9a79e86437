/*
 * Checks the parts of a feedback upload that need no server: file IDs, the JSON info record, byte
 * ranges, and the URLs, headers and check of the request. Settings and the launch code feed
 * QNFeedbackManager, which makes the IDs and records; QNUploadRequestInfo turns host, port, ID and
 * body into a request. Most results are compared as whole strings, because order and escaping are
 * part of the format. Settings are read anew at each call, so a test can change one and ask again.
 */
#include "TestSupport.h"
#include "FirstState.h"
#include "bridge/BridgeDefaultsKeys.h"
#include "center/CenterDefaultsKeys.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"
#include "diagnosis/QNFeedbackManager.h"
#include "diagnosis/QNHostUtility.h"
#include "diagnosis/QNUploadRequestInfo.h"
#include "launchcode/QNURLSchemesUtility.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FeedbackTest : public nk::test::FirstStateTest {
protected:
    // Takes a QVariant because settings are stored both as text and as numbers, such as the site
    // ID 7 below.
    static void set(const char* key, const QVariant& value) { nk::UserDefaults::standard().setValue(key, value); }
};

QString headerOf(const QNUploadRequestInfo& info, const char* name) {
    // Names are compared by case and the first match wins. A missing header gives an empty string,
    // which fails the comparisons below.
    for (const auto& [key, value] : info.headerFields())
        if (key == QLatin1String(name)) return value;
    return QString();
}

}  // namespace

TEST_F(FeedbackTest, FileIDsAreEscaped) {
    // A space becomes "+", while "/" and the query signs become percent codes. Escaping works on
    // one byte per character and not on UTF-8: U+00E9 gives %E9, and U+4E2D gives %2D, its low
    // byte.
    const std::pair<QString, const char*> cases[] = {
        {"a b/c", "a+b%2Fc"}, {"(x)~_-.", "(x)~_-."}, {QString(QChar(0xE9)), "%E9"}, {QString(QChar(0x4E2D)), "%2D"},
        {"a&b=c?", "a%26b%3Dc%3F"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(QNFeedbackManager::encoderFileID(text), QString(escaped));
    // Empty text gives no ID at all, not an empty one.
    EXPECT_FALSE(QNFeedbackManager::encoderFileID("").has_value());
}

TEST_F(FeedbackTest, TheFileIDOfAPackage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log 1.zip");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("zip") == 3);
    // Closing writes out the buffered bytes; before that the manager might read an empty file.
    file.close();
    // The parts are the escaped file name without its ending, class ID, site ID, own ID and crash
    // time. Unset, the class ID and the time read "(null)" and the two other IDs 0.
    EXPECT_EQ(QNFeedbackManager::fileIDWithFile(path), QString("log+1-(null)-0-0-(null)"));
    set(nk::bridgekeys::kClassID, "42");
    set(nk::bridgekeys::kSiteID, 7);
    set(nk::bridgekeys::kMyID, "1001");
    set(nk::diagkeys::kCrashFileMakeTime, "20240101120000");
    EXPECT_EQ(QNFeedbackManager::fileIDWithFile(path), QString("log+1-42-7-1001-20240101120000"));
    EXPECT_FALSE(QNFeedbackManager::fileIDWithFile(dir.filePath("missing.zip")).has_value());
    EXPECT_FALSE(QNFeedbackManager::dataWithContentsOfFile(dir.filePath("missing.zip")).has_value());
    EXPECT_EQ(QNFeedbackManager::dataWithContentsOfFile(path), QByteArray("zip"));
}

TEST_F(FeedbackTest, TheInfoRecord) {
    // Without a launch code there is no record: the message comes back as it is, and the URL is
    // dropped.
    EXPECT_EQ(QNFeedbackManager::jsonStringWithMessage("diagnose.zip", "https://h:1/?x"), "diagnose.zip");
    QNURLSchemesUtility::cachedLauncherCode(QString::fromLatin1(
        QByteArray("api=https://a/\nevtID=E7\nuserID=42\nsiteID=9\nupdateRoot=\nproductName=m\nproductLang=zh\n").toHex()));
    // An empty message is still written, whereas the user name and file keys are left out when
    // there is nothing for them. The comparison is by text, so the key order counts; QJsonObject
    // would sort the keys.
    EXPECT_EQ(QNFeedbackManager::jsonStringWithMessage("", ""),
              R"({"siteid":"9","confid":"E7","userid":"42","message":"","product":"1","service":"1","terminal":"iphone"})");
    set(nk::centerkeys::kLoginUserName, "张\"三\\");
    // Quote and backslash in the name are escaped, while "/" and "&" in the URL stay as they are.
    EXPECT_EQ(QNFeedbackManager::jsonStringWithMessage("d.zip", "https://h:1/?ver=1&fid=a"),
              QStringLiteral(R"({"siteid":"9","confid":"E7","userid":"42","username":"张\"三\\","message":"d.zip",)"
                             R"("product":"1","service":"1","terminal":"iphone","file":"https://h:1/?ver=1&fid=a"})"));
}

TEST_F(FeedbackTest, UploadRequestWireFormat) {
    const QByteArray body(1024, 'z');
    auto info = QNUploadRequestInfo::requestWithHost("10.0.0.2", "8080", "", "log+1-42", body, "pass12345");
    const QString check = info->makeCheckString();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(check).hasMatch());
    // The file ID goes in as given, with its "+" untouched, so it must be escaped beforehand. The
    // download URLs below carry the same check but no range.
    EXPECT_EQ(info->getHttpUploadURL(), "http://10.0.0.2:8080/?ver=1&check=" + check + "&fid=log+1-42&fsize=1024&range=0");
    EXPECT_EQ(info->getHttpDownloadURL(""), "http://10.0.0.2:8080/?ver=1&check=" + check + "&fid=log+1-42&fsize=1024");
    EXPECT_EQ(info->getHttpDownloadURL("txt"),
              "http://10.0.0.2:8080/?ver=1&check=" + check + "&fid=log+1-42&fsize=1024&suffix=txt");
    const auto request = info->getURLRequest();
    ASSERT_TRUE(request.has_value());
    // Both ends are inclusive: 1024 bytes run from 0 to 1023.
    EXPECT_EQ(info->range, "0-1023");
    EXPECT_EQ(headerOf(*info, "Range"), "bytes=0-1023");
    EXPECT_EQ(headerOf(*info, "Content-Length"), "1024");
    EXPECT_EQ(headerOf(*info, "Connection"), "Keep-Alive");
    // The Host is the server's, not a local interface address.
    EXPECT_EQ(headerOf(*info, "Host"), "10.0.0.2:8080");
    EXPECT_EQ(request->body, body);
    EXPECT_EQ(request->timeoutMs, 30000);
    const auto fields = info->headerFields();
    // Building the headers again must replace them: the fields are a list of pairs, so adding to
    // it would leave each name twice.
    info->resetCurrentHeaderFielad();
    EXPECT_EQ(info->headerFields(), fields);
    EXPECT_TRUE(info->debugDescription().startsWith("POST http://10.0.0.2:8080/?ver=1&check="));
    // The text ends like an HTTP header block, with an empty line, and Range is the last header.
    EXPECT_TRUE(info->debugDescription().endsWith("Range=bytes=0-1023\r\n\r\n"));

    // The check changes with the file ID and with the password.
    EXPECT_NE(QNUploadRequestInfo::requestWithHost("h", "1", "1", "log+1-43", body, "pass12345")->makeCheckString(), check);
    EXPECT_NE(QNUploadRequestInfo::requestWithHost("h", "1", "1", "log+1-42", body, "pass12346")->makeCheckString(), check);

    auto one = QNUploadRequestInfo::requestWithHost("https://fb.example", "443", "1", "f", "x", "");
    EXPECT_EQ(one->range, "0-0");
    EXPECT_TRUE(one->getHttpUploadURL().startsWith("https://fb.example:443/?ver=1&"));
    EXPECT_EQ(one->passwordID, QNUploadRequestInfo::uploadPassword());
    EXPECT_EQ(QNUploadRequestInfo::uploadPassword().size(), 9);
    // With no data there is no last byte to name, so the range stays open, yet a request is still
    // made.
    auto empty = QNUploadRequestInfo::requestWithHost("h", "1", "1", "f", QByteArray(), "p");
    ASSERT_TRUE(empty->getURLRequest().has_value());
    EXPECT_EQ(headerOf(*empty, "Range"), "bytes=0-");
    EXPECT_EQ(headerOf(*empty, "Content-Length"), "0");
}

TEST_F(FeedbackTest, Ranges) {
    EXPECT_EQ(GetUploadRange(0, 1023).string(), "0-1023");
    EXPECT_EQ(GetUploadRange(0, 1023).length(), 1024);
    // Invalid are an end before the start, a negative start or end, and a range never set. The
    // third is what an empty body gives, as its last index would be 0 - 1. All of them share
    // length 0 and the text "0-".
    for (const QNUploadRange& r : {GetUploadRange(5, 4), GetUploadRange(-1, 3), GetUploadRange(0, -1), QNUploadRange{}}) {
        EXPECT_FALSE(r.isValid());
        EXPECT_EQ(r.length(), 0);
        EXPECT_EQ(r.string(), "0-");
    }
}

TEST_F(FeedbackTest, ServerSettingsTakeTheCrossedNames) {
    EXPECT_FALSE(QNFeedbackManager::feedbackUrl().has_value());
    EXPECT_FALSE(QNFeedbackManager::feedbackFileUrl().has_value());
    EXPECT_EQ(QNFeedbackManager::feedbackPort(), 8888);
    EXPECT_EQ(QNFeedbackManager::feedbackFilePort(), 8080);
    // The names are crossed: the key feedbackFileUrl sets the info server, and feedbackUrl the
    // file server. An update with one key leaves the other address as it was.
    QNFeedbackManager::updateFeedbackSettingWithInfo({{"feedbackFileUrl", "https://info.example"}});
    EXPECT_EQ(QNFeedbackManager::feedbackUrl(), QString("https://info.example"));
    EXPECT_FALSE(QNFeedbackManager::feedbackFileUrl().has_value());
    QNFeedbackManager::updateFeedbackSettingWithInfo({{"feedbackUrl", "https://file.example"}});
    EXPECT_EQ(QNFeedbackManager::feedbackFileUrl(), QString("https://file.example"));
    EXPECT_EQ(QNFeedbackManager::feedbackUrl(), QString("https://info.example"));
    set(nk::diagkeys::kFeedbackPort, "9000");
    set(nk::diagkeys::kFeedbackFilePort, "port");
    EXPECT_EQ(QNFeedbackManager::feedbackPort(), 9000);
    // The default 8080 stands in only for a missing setting. Text that is no number reads as 0.
    EXPECT_EQ(QNFeedbackManager::feedbackFilePort(), 0);
}

TEST_F(FeedbackTest, UploadsThatCannotStartPostNothing) {
    int posts = 0;
    QObject context;
    nk::NotificationCenter::defaultCenter().addObserver({}, &context, [&posts](const nk::Notification& n) {
        // The observer is registered without a name and is called for other notifications too, so
        // the prefix picks out those of uploads.
        if (n.name.startsWith("com.notification.upload.")) ++posts;
    });
    auto& manager = QNFeedbackManager::sharedInstance();
    EXPECT_FALSE(manager.uploadWithFileData("x", "f1", "", 8080));
    // 65536 is the first number above the range of TCP ports.
    EXPECT_FALSE(manager.uploadWithFileData("x", "f1", "h", 65536));
    EXPECT_FALSE(manager.uploadWithFileData("x", "f1", "h", -1));
    // Without a file ID nothing starts, and that is no success.
    EXPECT_FALSE(manager.uploadWithFileData("x", "", "h", 8080));
    // Runs the event loop for a moment, so that a notification posted late would still be counted.
    QTest::qWait(50);
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(manager.uploadEntry("f1").isEmpty());
}

TEST_F(FeedbackTest, TimeUniqueIDs) {
    const QString a = QNFeedbackManager::uuidIDTimeString();
    const QString b = QNFeedbackManager::uuidIDTimeString();
    // Both calls may fall into the same instant; the UUID after the time keeps the IDs apart.
    EXPECT_NE(a, b);
    EXPECT_TRUE(QRegularExpression("^[0-9]+_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(a).hasMatch())
        << a.toStdString();
}

TEST_F(FeedbackTest, LocalAddresses) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    // Writes the address in network byte order, the form in which the system hands out socket
    // addresses.
    inet_pton(AF_INET, "10.1.2.3", &v4.sin_addr);
    EXPECT_EQ(QNHostUtility::hostFromSockaddr4(&v4), "10.1.2.3");
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "fe80::1", &v6.sin6_addr);
    EXPECT_EQ(QNHostUtility::hostFromSockaddr6(&v6), "fe80::1");
    EXPECT_TRUE(QNHostUtility::hostFromSockaddr4(nullptr).isEmpty());
    // Without an "en0" every IPv4 address is listed, the loopback's too.
    const QStringList addresses = QNHostUtility::getIPAddress();
    for (const QString& address : addresses) EXPECT_FALSE(QHostAddress(address).isNull()) << address.toStdString();
    // The answer depends on the machine, and a lone IPv6 address is accepted without a loopback
    // entry. An empty list enters the branch without reaching first(), and then fails there.
    if (addresses.size() != 1 || QHostAddress(addresses.first()).protocol() != QAbstractSocket::IPv6Protocol) {
        EXPECT_TRUE(addresses.contains("127.0.0.1"));
    }
}
