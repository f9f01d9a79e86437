// One copy of the client runs. Two real client processes under Xvfb: a later
// copy brings the running one to the front, or hands it its launch link,
// and ends; a copy started with a link keeps none of it in its command
// line. Then the prompt about a running copy that does not answer (a
// stopped copy of this test binary, so that it runs the same executable),
// answered here. The processes share this test's XDG folders and get a home
// and a session bus address of their own.

#include "TestSupport.h"
#include "app/QNAppDelegate.h"
#include "document/QNDocCacheData.h"
#include "platform/LocalLink.h"
#include "platform/ProcessInfo.h"
#include "platform/SingleCopyLock.h"
#include "platform/XdgFolders.h"
#include "ui/QNMeetingAlertView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Answer = nk::LocalLinkClient::Answer;

QProcessEnvironment privateEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(home.path()));
    env.remove(QStringLiteral("launchCode"));
    return env;
}

void startClient(QProcess& process, const QTemporaryDir& home, const QStringList& arguments = {},
                 const QString& launchCode = QString()) {
    QProcessEnvironment env = privateEnvironment(home);
    if (!launchCode.isEmpty()) env.insert(QStringLiteral("launchCode"), launchCode);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(NK_CLIENT_PATH), arguments);
}

bool endsWithin(QProcess& process, int ms) {
    return nk::test::waitFor([&] { return process.state() == QProcess::NotRunning; }, ms);
}

void stop(QProcess& process) {
    if (process.processId() > 0) ::kill(pid_t(process.processId()), SIGCONT);
    process.kill();
    process.waitForFinished(5000);
}

// The running client: it shows its login window and writes its log, after
// start-up's redirection, to a file.
class TwoClients : public ::testing::Test {
protected:
    void SetUp() override {
        startClient(m_first, m_home, m_firstArguments);
        ASSERT_TRUE(m_first.waitForStarted(10000));
        ASSERT_TRUE(nk::test::waitFor([] { return nk::LocalLinkClient::ping(QString(), 1000) == Answer::Delivered; },
                                      60000))
            << "the first copy never answered with a window shown";
        // The log file's path is the last line before the redirection.
        QByteArray early;
        ASSERT_TRUE(nk::test::waitFor([&] {
            early += m_first.readAllStandardError();
            return early.contains("appFileName :") && early.indexOf('\n', early.indexOf("appFileName :")) > 0;
        }));
        const qsizetype at = early.indexOf("appFileName :") + 13;
        m_logPath = QString::fromUtf8(early.mid(at, early.indexOf('\n', at) - at)).trimmed();
    }
    void TearDown() override { stop(m_first); }

    bool firstLogged(const QString& line) {
        return nk::test::waitFor(
            [&] {
                QFile log(m_logPath);
                return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(line);
            },
            15000);
    }
    // A later copy: it must end by itself with status 0, before its own
    // start-up reached the log redirection or a window.
    void expectEndsAtOnce(const QStringList& arguments, const QString& launchCode = QString()) {
        QProcess second;
        startClient(second, m_home, arguments, launchCode);
        ASSERT_TRUE(second.waitForStarted(10000));
        ASSERT_TRUE(endsWithin(second, 60000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        const QString output = QString::fromUtf8(second.readAllStandardError());
        EXPECT_FALSE(output.contains("applicationDidFinishLaunching")) << output.toStdString();
        EXPECT_EQ(m_first.state(), QProcess::Running);
    }

    QTemporaryDir m_home;
    QStringList m_firstArguments;
    QProcess m_first;
    QString m_logPath;
};

// The running client was started with a launch link, as the desktop's link
// handler starts it: the link's last field is the meeting password ("123456").
class AClientStartedWithALink : public TwoClients {
protected:
    static QString link() {
        const QByteArray parameters = "api=https://127.0.0.1:9/rest/launcher/getEventParam\nevtID=demo\nuserID=1001\nsiteID=1\n"
                                      "updateRoot=\nproductName=netkorvel\nproductLang=zh_CN\n";
        return QStringLiteral("netkorvel://") + QString::fromLatin1(parameters.toHex()) + QStringLiteral("-313233343536");
    }
    AClientStartedWithALink() { m_firstArguments = {link()}; }
};

TEST_F(TwoClients, ALaterCopyBringsTheRunningOneToTheFrontAndEnds) {
    expectEndsAtOnce({});
    EXPECT_TRUE(firstLogged("single copy: a later copy asked for the front"));
}

// The running copy's pages stay: only the copy that goes on clears the
// page cache of an earlier run.
TEST_F(TwoClients, ALaterCopyThatHandsOverLeavesTheRunningCopysPages) {
    const QString folder = QNDocCacheData::pageCachePathWithDocID(7, 1);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile page(folder + QStringLiteral("/1"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    expectEndsAtOnce({});
    EXPECT_TRUE(page.exists());
}

TEST_F(TwoClients, ALaterCopyWithALaunchLinkHandsItOverAndEnds) {
    expectEndsAtOnce({QStringLiteral("netkorvel://6170693d-75")});
    EXPECT_TRUE(firstLogged("handleURLEvent == netkorvel:// (23 chars)"));
}

TEST_F(TwoClients, ALaterCopyWithALaunchCodeInItsEnvironmentHandsItOverAndEnds) {
    expectEndsAtOnce({}, QStringLiteral("netkorvel://6170693d-75"));
    EXPECT_TRUE(firstLogged("handleURLEvent == netkorvel:// (23 chars)"));
}

// Once the client read the link, its command line as every local user reads
// it holds neither the link nor its password; the link was acted on.
TEST_F(AClientStartedWithALink, ItsCommandLineHoldsNoPasswordOnceItReadTheLink) {
    EXPECT_TRUE(firstLogged("arguments param: netkorvel://"));
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(m_first.processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QByteArray text = cmdline.readAll();
    EXPECT_TRUE(text.startsWith(QByteArray(NK_CLIENT_PATH) + '\0')) << text.toStdString();
    EXPECT_FALSE(text.contains("313233343536")) << text.toStdString();
    EXPECT_FALSE(text.contains("netkorvel://")) << text.toStdString();
    EXPECT_FALSE(text.contains(link().toLatin1().mid(12, 40))) << text.toStdString();
}

// The process operations on this process, on id 0 and on a process that
// ended.
TEST(SingleCopyProcesses, AnswerFromProcForThisProcessAndNothingForNone) {
    const qint32 self = qint32(QCoreApplication::applicationPid());
    const QVariantMap info = QNAppDelegate::GetProcessInformationFromPID(self);
    EXPECT_EQ(info.value("pid").toLongLong(), self);
    EXPECT_EQ(info.value("CFBundleExecutable").toString(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(info.value("CFBundleIdentifier").toString(), QNAppDelegate::bundleIdentifier());
    const QVariantMap mine = QNAppDelegate::launchProcessInformations(QNAppDelegate::bundleIdentifier());
    ASSERT_TRUE(mine.contains(QString::number(self)));
    const QVariantMap summary = mine.value(QString::number(self)).toMap();
    EXPECT_EQ(summary.value("NSApplicationPath").toString(), nk::process::ownExecutablePath());
    EXPECT_EQ(summary.value("NSApplicationProcessIdentifier").toLongLong(), self);
    EXPECT_TRUE(QNAppDelegate::launchProcessInformations().contains(QString::number(self)));
    EXPECT_TRUE(QNAppDelegate::launchProcessInformations(QString()).isEmpty());

    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
    ASSERT_TRUE(ended.waitForStarted(5000));
    const qint32 gone = qint32(ended.processId());
    ASSERT_TRUE(ended.waitForFinished(5000));
    ASSERT_GT(gone, 1);
    QNAppDelegate delegate;
    EXPECT_TRUE(QNAppDelegate::GetProcessInformationFromPID(0).isEmpty());
    EXPECT_TRUE(QNAppDelegate::GetProcessInformationFromPID(gone).isEmpty());
    EXPECT_FALSE(delegate.hasVisibleWindowFromPID(0));
    EXPECT_EQ(delegate.SetFrontProcessFrontWindowFromPID(0), -1);
    EXPECT_EQ(delegate.SetFrontProcessFrontWindowFromPID(gone), -2);
}

// Started by the prompt tests only: holds the lock and the socket of the
// runtime folder it is given until it is killed.
TEST(SingleCopyHolder, HoldsTheLockAndTheSocketUntilKilled) {
    const QString folder = qEnvironmentVariable("NK_HOLDER_RUNTIME");
    if (folder.isEmpty()) GTEST_SKIP() << "a helper of the prompt tests";
    nk::SingleCopyLock lock(folder + "/instance.lock");
    ASSERT_TRUE(lock.tryLock());
    nk::LocalLinkServer server;
    ASSERT_TRUE(server.listen(folder + "/instance.socket"));
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    nk::test::waitFor([] { return false; }, 600000);
}

// The live prompt, once shown.
QNMeetingAlertView* openAlert() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (auto* view = w->findChild<QNMeetingAlertView*>()) return view;
    return nullptr;
}

TEST(SingleCopyPrompt, ARunningCopyThatDoesNotAnswerIsKilledKeptOrLeftAsTheUserAnswers) {
    struct Case {
        const char* what;
        std::function<void(QNMeetingAlertView*)> answer;
        bool goesOn;
        bool holderKilled;
    };
    const Case cases[] = {
        {"关闭运行程序 (Return)", [](QNMeetingAlertView* v) { QTest::keyClick(v, Qt::Key_Return); }, true, true},
        {"取消", [](QNMeetingAlertView* v) { v->alternateButtonDidPressed(nullptr); }, false, false},
        {"Escape", [](QNMeetingAlertView* v) { QTest::keyClick(v, Qt::Key_Escape); }, true, false},
    };
    QNAppDelegate::registerLoginWindowController();
    // The holders' own test folders, left behind by the kill, go with it.
    const QTemporaryDir holderTemp;
    for (const Case& c : cases) {
        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NK_HOLDER_RUNTIME"), nk::xdg::runtimeFolder());
        env.insert(QStringLiteral("TMPDIR"), holderTemp.path());
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=SingleCopyHolder.HoldsTheLockAndTheSocketUntilKilled")});
        // Its test runner writes lines of its own first.
        QByteArray output;
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                output += holder.readAllStandardOutput();
                return output.contains("holding\n");
            },
            30000))
            << c.what;
        ::kill(pid_t(holder.processId()), SIGSTOP);

        QStringList texts;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QNMeetingAlertView* view = openAlert();
            if (!view) return;
            poll.stop();
            texts = {view->strMessage, view->strInformative, view->strDefault, view->strAlternate};
            c.answer(view);
        });
        poll.start();
        bool goesOn = false;
        {
            QNAppDelegate delegate;
            goesOn = delegate.killRunningZombiesProcessIfExistsAtBefore();
            nk::SingleCopyLock probe;
            EXPECT_FALSE(probe.tryLock()) << c.what;
            EXPECT_EQ(probe.holderPid(), c.holderKilled ? QCoreApplication::applicationPid() : holder.processId())
                << c.what;
        }
        EXPECT_EQ(goesOn, c.goesOn) << c.what;
        ASSERT_EQ(texts.size(), 4) << c.what;
        EXPECT_EQ(texts[0], "运行提示");
        EXPECT_EQ(texts[1], QGuiApplication::applicationDisplayName() + " 正在运行，是否关闭已经运行的程序？");
        EXPECT_EQ(texts[2], "关闭运行程序");
        EXPECT_EQ(texts[3], "取消");
        if (c.holderKilled) {
            ASSERT_TRUE(endsWithin(holder, 10000)) << c.what;
            EXPECT_EQ(holder.exitStatus(), QProcess::CrashExit) << c.what;
        } else {
            EXPECT_TRUE(nk::process::isRunning(holder.processId())) << c.what;
        }
        stop(holder);
    }
}

}  // namespace
