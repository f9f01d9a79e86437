// The crash feedback prompt and the two-step upload against the meeting
// service's feedback servers (TLS on loopback): both steps stored, the info
// server failing and the retry that waits out a modal loop and goes on with
// the info record, and an upload refused while the meeting server is
// unreachable.

#include "FakeDelegateServices.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "FirstState.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"
#include "diagnosis/QNFeedbackManager.h"
#include "dispatch/QNMeetingDelegateFeedback.h"
#include "platform/HttpClient.h"
#include "platform/ModalDepth.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/XdgFolders.h"
#include "util/QNNetworkReachability.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kCrashFileKey = QString::fromLatin1(nk::diagkeys::kCrashFile);
const QString kPrompt = QStringLiteral("系统监测到应用程序上次异常退出，为了尽快解决问题，改进产品质量");

class FeedbackFlowTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        QNNetworkReachability::sharedInstance()->setIsServerReach(true);
        package = folder.filePath("diagnose-mac-20240101120000.zip");
        QFile file(package);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("PK\x03\x04 crash logs of the last run ") + QByteArray(4096, 'x'));
    }
    void TearDown() override {
        nk::resetAllForTests();
        QNNetworkReachability::sharedInstance()->setIsServerReach(false);
    }

    // Points the feedback settings at the service, as its quick-login answer
    // (crossed) and its ports would.
    void useService() {
        ASSERT_TRUE(service.started()) << service.log().toStdString();
        auto& defaults = nk::UserDefaults::standard();
        defaults.setString(nk::HttpClient::kExtraCAFileKey, service.caFile());
        QNFeedbackManager::updateFeedbackSettingWithInfo(
            {{"feedbackUrl", "https://localhost"}, {"feedbackFileUrl", "https://localhost"}});
        defaults.setString(nk::diagkeys::kFeedbackFilePort, QString::number(service.feedbackFilePort()));
        defaults.setString(nk::diagkeys::kFeedbackPort, QString::number(service.feedbackInfoPort()));
        defaults.setString(kCrashFileKey, package);
    }

    QStringList alertTexts(const char* kind) const {
        QStringList texts;
        for (const auto& a : services.alerts)
            if (a.kind == QLatin1String(kind) && a.message != kPrompt) texts << a.informative;
        return texts;
    }

    QString feedbackFolder() const { return nk::xdg::dataHome() + "/meetingd-feedback"; }

    QTemporaryDir folder;
    QString package;
    nk::test::RelayProcess service;
    nk::test::FakeDelegateServices services;
    QNMeetingDelegateFeedback flow{services};
};

}  // namespace

// What the prompt does with each answer, and that it registers the upload
// observers whether or not a package is pending.
TEST_F(FeedbackFlowTest, ThePromptOffersAPendingPackageAndKeepsOrDropsIt) {
    struct Case {
        std::optional<QString> crashFile;
        qint64 answer;
        bool prompted;
        bool stillPending;
    };
    const Case cases[] = {
        {std::nullopt, -1000, false, false},
        {QString(), -1000, false, true},
        {QStringLiteral("/no/such/package.zip"), -1001, true, false},  // "下次再说"
        {QStringLiteral("/no/such/package.zip"), 0, true, true},       // Escape
        {QStringLiteral("/no/such/package.zip"), -1000, true, true},   // nothing to send
    };
    auto& defaults = nk::UserDefaults::standard();
    for (const Case& c : cases) {
        services.alerts.clear();
        services.answer = c.answer;
        defaults.remove(kCrashFileKey);
        if (c.crashFile) defaults.setString(kCrashFileKey, *c.crashFile);
        flow.unregisterFeedbackNotification();
        const int observers = nk::NotificationCenter::defaultCenter().observerCount();
        flow.checkIfNeedUploadFeedbackDiagnosForCrashFile();
        flow.checkIfNeedUploadFeedbackDiagnosForCrashFile();
        EXPECT_EQ(nk::NotificationCenter::defaultCenter().observerCount(), observers + 3) << "the three, once";
        ASSERT_EQ(services.alerts.size(), c.prompted ? (c.stillPending ? 2 : 1) : 0);
        if (c.prompted) {
            EXPECT_EQ(services.alerts[0].message, kPrompt);
            EXPECT_EQ(services.alerts[0].informative, QStringLiteral("马上将问题反馈给我们？"));
            EXPECT_EQ(services.alerts[0].buttons, (QStringList{"立即反馈", "下次再说"}));
            EXPECT_EQ(services.alerts[0].window, nullptr);
        }
        EXPECT_EQ(defaults.contains(kCrashFileKey), c.stillPending);
    }
    EXPECT_TRUE(QFile::exists(package)) << "a declined package is not deleted";
}

TEST_F(FeedbackFlowTest, BothStepsStoredClearThePendingPackageWithThanks) {
    useService();
    services.answer = -1000;
    flow.checkIfNeedUploadFeedbackDiagnosForCrashFile();
    ASSERT_TRUE(nk::test::waitFor([&] { return !nk::UserDefaults::standard().contains(kCrashFileKey); }, 30000))
        << service.log().toStdString();
    EXPECT_EQ(alertTexts("message"), QStringList{"崩溃日志文件上传成功，感谢您的支持"});
    EXPECT_TRUE(alertTexts("warning").isEmpty());

    // The package under its file ID, and an info record naming it with its link.
    QFile stored(feedbackFolder() + "/files/" + flow.currentUploadID);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QFile original(package);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), original.readAll());
    QFile info(feedbackFolder() + "/info/" + flow.currentUploadInfoID + ".json");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray record = info.readAll();
    EXPECT_TRUE(record.contains("diagnose-mac-20240101120000.zip")) << record.toStdString();
    EXPECT_TRUE(flow.currentUploadInfoID.startsWith("iOS_Diagnosis_"));
    EXPECT_TRUE(flow.currentUploadLinkUrl.contains(flow.currentUploadID));
}

// The info server refuses (its folder cannot be written): the user sees
// nothing while online, the retry waits while a modal loop runs, and then
// sends the info record again rather than the stored package.
TEST_F(FeedbackFlowTest, ARetryAfterTheInfoRecordFailedSendsTheRecordOnceNoModalLoopHoldsIt) {
    useService();
    const QString infoFolder = feedbackFolder() + "/info";
    QDir(infoFolder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(feedbackFolder()));
    QFile blocker(infoFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    flow.setRetryInterval(20);
    services.answer = -1000;

    {
        nk::ModalDepth::Scope modal;
        flow.checkIfNeedUploadFeedbackDiagnosForCrashFile();
        ASSERT_TRUE(nk::test::waitFor([&] { return flow.pendingRetries() == 1; }, 30000)) << service.log().toStdString();
        EXPECT_EQ(service.log().count("info fid="), 1);
        // Many retry intervals inside a modal loop: the retry waits.
        QEventLoop loop;
        QTimer::singleShot(300, &loop, [&] { loop.exit(0); });
        loop.exec();
        EXPECT_EQ(flow.pendingRetries(), 1);
        EXPECT_EQ(service.log().count("info fid="), 1);
        ASSERT_TRUE(QFile::remove(infoFolder));
    }
    ASSERT_TRUE(nk::test::waitFor([&] { return !nk::UserDefaults::standard().contains(kCrashFileKey); }, 30000))
        << service.log().toStdString();
    EXPECT_EQ(service.log().count(" stored"), 2) << "the package once, the record once";
    EXPECT_EQ(service.log().count("file fid="), 1);
    EXPECT_TRUE(alertTexts("warning").isEmpty());
    EXPECT_TRUE(alertTexts("message").isEmpty()) << "the retry runs silently";
    EXPECT_TRUE(QFile::exists(feedbackFolder() + "/info/" + flow.currentUploadInfoID + ".json"));
}

// A refused upload while the meeting server is unreachable: the user is
// told it will be retried; the retries wait, silently, until it is back.
TEST_F(FeedbackFlowTest, WhileUnreachableTheRetriesWaitSilently) {
    useService();
    nk::UserDefaults::standard().setString(nk::diagkeys::kUploadPassword, "other-pw!");
    QNNetworkReachability::sharedInstance()->setIsServerReach(false);
    flow.setRetryInterval(20);
    services.answer = -1000;
    flow.checkIfNeedUploadFeedbackDiagnosForCrashFile();
    ASSERT_TRUE(nk::test::waitFor([&] { return service.log().contains("refused: wrong check"); }, 30000));
    ASSERT_TRUE(nk::test::waitFor([&] { return flow.pendingRetries() == 1; }));
    EXPECT_EQ(alertTexts("warning"), QStringList{"崩溃日志文件上传失败，稍后将重试"});

    QEventLoop loop;
    QTimer::singleShot(200, &loop, [&] { loop.exit(0); });
    loop.exec();
    EXPECT_EQ(service.log().count("file fid="), 1) << "nothing sent while unreachable";
    EXPECT_EQ(flow.pendingRetries(), 1);

    nk::UserDefaults::standard().remove(nk::diagkeys::kUploadPassword);
    QNNetworkReachability::sharedInstance()->setIsServerReach(true);
    ASSERT_TRUE(nk::test::waitFor([&] { return !nk::UserDefaults::standard().contains(kCrashFileKey); }, 30000))
        << service.log().toStdString();
    EXPECT_EQ(alertTexts("warning").size(), 1);
    EXPECT_TRUE(alertTexts("message").isEmpty());
}

// Ports outside 1..65535 fall back to the servers' defaults.
class FeedbackPortTest : public FeedbackFlowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FeedbackPortTest, ABadPortFallsBackToTheServersDefault) {
    const char* port = GetParam();
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(kCrashFileKey, package);
    defaults.setString(nk::diagkeys::kFeedbackFileUrl, "https://127.0.0.1");
    defaults.setString(nk::diagkeys::kFeedbackUrl, "https://127.0.0.1");
    nk::test::LogCapture log;
    defaults.setString(nk::diagkeys::kFeedbackFilePort, port);
    defaults.setString(nk::diagkeys::kFeedbackPort, port);
    flow.testNewUploadDiagnosisInfo(package);
    EXPECT_TRUE(log.contains("upload:\nhttps://127.0.0.1:8080/")) << port;
    flow.currentUploadString = package;
    flow.realSubmitToFeedbackCheckUrl();
    EXPECT_TRUE(log.contains("info upload:\nhttps://127.0.0.1:8888/")) << port;
}

INSTANTIATE_TEST_SUITE_P(OutsideTheRange, FeedbackPortTest, ::testing::Values("0", "70000"));

// An empty host is refused with its alert and leaves the package pending.
TEST_F(FeedbackFlowTest, AnEmptyHostIsRefusedAndLeavesThePackagePending) {
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(kCrashFileKey, package);
    defaults.setString(nk::diagkeys::kFeedbackUrl, "https://127.0.0.1");
    defaults.setString(nk::diagkeys::kFeedbackFileUrl, "");
    flow.testNewUploadDiagnosisInfo(package);
    EXPECT_EQ(alertTexts("warning"), QStringList{"崩溃日志反馈环境出错，提交网址信息为空"});
    EXPECT_TRUE(defaults.contains(kCrashFileKey));
}
