// The feedback uploads against the meeting service's feedback servers over
// TLS on loopback: query, headers, body and progress as the service sees
// them.

#include "RelayProcess.h"
#include "TestSupport.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"
#include "diagnosis/QNFeedbackManager.h"
#include "platform/HttpClient.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "platform/XdgFolders.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The two lists grow together, so payloads[i] belongs to names[i]. A notification without an
// object adds an empty map to keep them in step.
struct Seen {
    QStringList names;
    QList<QVariantMap> payloads;
};

}  // namespace

TEST(FeedbackUploadService, UploadsReachTheFeedbackServers) {
    // Settings and the manager's upload entries are shared by the whole process, so the test
    // clears them before it starts and again at its end.
    nk::resetAllForTests();
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    ASSERT_NE(service.feedbackFilePort(), 0);
    auto& defaults = nk::UserDefaults::standard();
    // Lets the client accept the certificate of the local service. It has to be set before the
    // first upload connects.
    defaults.setString(nk::HttpClient::kExtraCAFileKey, service.caFile());
    // As the quick-login answer of the service has them: crossed.
    QNFeedbackManager::updateFeedbackSettingWithInfo(
        {{"feedbackUrl", "https://127.0.0.1"}, {"feedbackFileUrl", "https://localhost"}});
    defaults.setString(nk::diagkeys::kFeedbackFilePort, QString::number(service.feedbackFilePort()));
    defaults.setString(nk::diagkeys::kFeedbackPort, QString::number(service.feedbackInfoPort()));

    Seen seen;
    QObject context;
    nk::NotificationCenter::defaultCenter().addObserver({}, &context, [&seen](const nk::Notification& n) {
        if (!n.name.startsWith("com.notification.upload.")) return;
        seen.names << n.name;
        seen.payloads << n.object.value_or(QVariantMap{});
    });
    auto& manager = QNFeedbackManager::sharedInstance();

    QByteArray package;
    // Each hash adds 32 bytes, so 98304 of them make exactly 3 MiB. No two blocks are expected to
    // be alike, so a lost or misplaced piece changes the stored file, and the size leaves room for
    // several progress steps.
    for (int i = 0; package.size() < 3 * 1024 * 1024; ++i) package += QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha256);
    // Has the shape that fileIDWithFile makes: name, class, site, own ID and crash time.
    const QString fid = "diagnose-mac-20240101120000-42-7-1001-20240101120000";
    ASSERT_TRUE(manager.uploadWithFileData(package, fid, *QNFeedbackManager::feedbackFileUrl(),
                                           QNFeedbackManager::feedbackFilePort()));
    // Waiting for either outcome ends the wait at once on a failure; the next line then shows what
    // the service logged.
    ASSERT_TRUE(nk::test::waitFor([&] { return seen.names.contains("com.notification.upload.success") ||
                                               seen.names.contains("com.notification.upload.failure"); }, 30000));
    ASSERT_TRUE(seen.names.contains("com.notification.upload.success")) << service.log().toStdString();
    // Progress came first, adding up to the whole body.
    ASSERT_GE(seen.names.count("com.notification.upload.progress"), 1);
    EXPECT_EQ(seen.names.first(), "com.notification.upload.progress");
    qint64 steps = 0;
    for (int i = 0; i < seen.names.size(); ++i) {
        if (seen.names[i] != "com.notification.upload.progress") continue;
        // Each payload gives the bytes of its own step, not a running total, which is why they are
        // added up. The numbers travel as text.
        steps += seen.payloads[i].value("bytesWritten").toString().toLongLong();
        EXPECT_EQ(seen.payloads[i].value("totalBytesExpectedToWrite").toString().toLongLong(), package.size());
        EXPECT_EQ(seen.payloads[i].value("uploadInfo").toMap().value("resourceID").toString(), fid);
    }
    EXPECT_EQ(steps, package.size());
    EXPECT_TRUE(manager.uploadEntry(fid).value("result").toBool());

    // The service stores below the same data folder that this process sees, under the file ID as
    // name.
    QFile stored(nk::xdg::dataHome() + "/meetingd-feedback/files/" + fid);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Hashes are compared so that a mismatch does not print 3 MiB of data.
    EXPECT_EQ(QCryptographicHash::hash(stored.readAll(), QCryptographicHash::Sha256),
              QCryptographicHash::hash(package, QCryptographicHash::Sha256));
    // The query and the headers as the service read them; the user agent
    // names this program and its version.
    EXPECT_TRUE(service.log().contains(QStringLiteral("fid=%1 fsize=%2 range=bytes=0-%3 agent=\"diagnosis_feedback_service_tests/")
                                           .arg(fid).arg(package.size()).arg(package.size() - 1)))
        << service.log().toStdString();
    EXPECT_TRUE(service.log().contains(QStringLiteral(" (Linux ")));

    // A file ID already sent is not sent again.
    seen = {};
    // The answer is true all the same, because the file has already arrived. No notification
    // follows, so a caller must not wait for one.
    EXPECT_TRUE(manager.uploadWithFileData(package, fid, *QNFeedbackManager::feedbackFileUrl(),
                                           QNFeedbackManager::feedbackFilePort()));
    QTest::qWait(100);
    EXPECT_TRUE(seen.names.isEmpty());

    // The info record, to the info server.
    const QString infoID = "iOS_Diagnosis_" + QNFeedbackManager::uuidIDTimeString();
    // The ID above holds a time and a UUID, so it cannot be taken for one already sent.
    const QByteArray record = QNFeedbackManager::jsonStringWithMessage("diagnose.zip", "https://x/?fid=a").toUtf8();
    ASSERT_TRUE(manager.uploadWithFileData(record, infoID, *QNFeedbackManager::feedbackUrl(),
                                           QNFeedbackManager::feedbackPort(), "application/json;charset=UTF-8"));
    // The list was emptied before the repeated upload, which added nothing, so this success can
    // only be the record's.
    ASSERT_TRUE(nk::test::waitFor([&] { return seen.names.contains("com.notification.upload.success"); }, 20000));
    QFile info(nk::xdg::dataHome() + "/meetingd-feedback/info/" + infoID + ".json");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    // Compared byte for byte: the service must keep the record's text as it was sent.
    EXPECT_EQ(info.readAll(), record);

    // Another upload password: the service refuses it, and that is a failure.
    seen = {};
    // The manager takes the new password for the next check, while the running service still
    // expects the former one.
    defaults.setString(nk::diagkeys::kUploadPassword, "other-pw!");
    // A new file ID is needed, as one already sent would return true without reaching the service.
    ASSERT_TRUE(manager.uploadWithFileData("x", "refused-1", *QNFeedbackManager::feedbackUrl(),
                                           QNFeedbackManager::feedbackPort()));
    ASSERT_TRUE(nk::test::waitFor([&] { return seen.names.contains("com.notification.upload.failure"); }, 20000));
    // A refused upload keeps its entry, marked with "error" where a finished one has "result".
    EXPECT_TRUE(manager.uploadEntry("refused-1").value("error").toBool());
    EXPECT_TRUE(service.log().contains("refused: wrong check"));
    nk::resetAllForTests();
}
