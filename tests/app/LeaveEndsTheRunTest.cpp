// A completed leave ends the client's run: the netkorvel process, joined to
// a meeting of the test's own service, is driven from outside as a person
// drives it (the window manager's close of the meeting window, a click on
// the dialog's "确定" found on screen, a signal), and must end with status 0
// while a bot in the meeting sees it go.

#include "BotProcess.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "FirstState.h"
#include "center/CenterDefaultsKeys.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "util/NSContorlUtility.h"

#include <QDir>
#include <algorithm>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;

constexpr int kEndMs = 10000;
// How alike a text on screen and the same text drawn alone must be.
constexpr double kAlike = 0.8;

QString clientLogs() {
    QString text;
    QDirIterator it(qEnvironmentVariable("XDG_STATE_HOME"), {QStringLiteral("app-*.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll().right(6000));
    }
    return text;
}

class RealClient : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.ARealClientsEnd";
        m_service = std::make_unique<nk::test::RelayProcess>(QJsonObject(), reconnectWindowMs());
        ASSERT_TRUE(m_service->started()) << m_service->log().toStdString();
        auto& defaults = nk::UserDefaults::standard();
        defaults.setString(nk::HttpClient::kExtraCAFileKey, m_service->caFile());
        defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
        defaults.setString(nk::centerkeys::kServerPort, QString::number(m_service->httpsPort()));
        m_watcher = std::make_unique<nk::test::BotProcess>(
            QStringList{QStringLiteral("--launch-code"), m_service->launchCode(QStringLiteral("watcher"))});
        m_watcherId = m_watcher->joinedUserId();
        ASSERT_NE(m_watcherId, 0) << m_watcher->errors().toStdString();
    }

    void TearDown() override {
        if (m_client.state() != QProcess::NotRunning) {
            m_client.kill();
            m_client.waitForFinished(5000);
        }
    }

    // The client started with a launch link; true once it is in the meeting
    // (the watcher saw it join) and its meeting window shows.
    bool startJoined() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(m_home.path()));
        env.insert(QStringLiteral("launchCode"), m_service->launchLink(QStringLiteral("1001")));
        m_client.setProcessEnvironment(env);
        m_client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_client.start(QStringLiteral(NK_CLIENT_PATH), {});
        if (!m_client.waitForStarted(10000)) return false;
        const bool joined = nk::test::waitFor(
            [&] {
                m_watcher->waitFor(QStringLiteral("OnRoomUserJoin"), {}, 10);
                for (const QString& line : m_watcher->lines()) {
                    if (!line.startsWith(QLatin1String("OnRoomUserJoin "))) continue;
                    const qint64 id = QJsonDocument::fromJson(line.mid(15).toUtf8()).object().value("id").toInteger();
                    if (id != m_watcherId) m_clientId = id;
                }
                return m_clientId != 0;
            },
            60000);
        return joined && nk::test::waitFor([&] { return meetingWindow() != 0; }, 30000);
    }

    // The watcher sees the client leave or, where the frozen service made the
    // watcher join again, finds no client in the participants of the meeting
    // it joined (the list ends before the lock state).
    bool watcherSeesTheClientGone(int timeoutMs) {
        return nk::test::waitFor(
            [&] {
                m_watcher->waitFor(QStringLiteral("OnRoomLock"), {}, 10);
                const QStringList lines = m_watcher->lines();
                bool listed = false, complete = false;
                int joins = 0;
                for (const QString& line : lines) {
                    const auto id = [&](int from) {
                        return QJsonDocument::fromJson(line.mid(from).toUtf8()).object().value("id").toInteger();
                    };
                    if (line.startsWith(QLatin1String("OnRoomUserLeave ")) && id(16) == m_clientId) return true;
                    if (line.startsWith(QLatin1String("OnRoomJoin "))) {
                        ++joins;
                        listed = complete = false;
                    } else if (line.startsWith(QLatin1String("OnRoomUserJoin ")) && id(15) == m_clientId) {
                        listed = true;
                    } else if (line.startsWith(QLatin1String("OnRoomLock "))) {
                        complete = true;
                    }
                }
                return joins > 1 && complete && !listed;
            },
            timeoutMs);
    }

    // The client's largest shown window, when wider than the login window: the meeting window.
    xs::Window meetingWindow() { return xs::largestOf(xs::windowsOfProcess(m_client.processId()), 1200); }

    // A shown window of the client other than `besides` whose inside shows
    // `text`, with where the text stands in it.
    std::pair<xs::Window, QRect> windowShowing(const QString& text, xs::Window besides) {
        std::pair<xs::Window, QRect> found{0, {}};
        nk::test::waitFor(
            [&] {
                found = xs::firstShowing(xs::windowsOfProcess(m_client.processId()), text, NSContorlUtility::systemFont(13),
                                         kAlike, besides);
                return found.first != 0;
            },
            20000);
        return found;
    }

    // The close button of the meeting window as the window manager's, then
    // "确定" in the dialog that opens; `beforeOk` acts on the dialog first.
    void leaveThroughTheDialog(const std::function<void(xs::Window)>& beforeOk = {}) {
        const xs::Window meeting = meetingWindow();
        ASSERT_NE(meeting, 0u);
        xs::closeAsWindowManager(meeting);
        const auto [dialog, ok] = windowShowing(QStringLiteral("确定"), meeting);
        ASSERT_NE(dialog, 0u) << "no dialog with 确定 opened\n" << clientLogs().toStdString();
        if (beforeOk) beforeOk(dialog);
        xs::click(dialog, ok.center());
    }

    void expectEndsWithStatusZero(int withinMs = kEndMs) {
        ASSERT_TRUE(nk::test::waitFor([&] { return m_client.state() == QProcess::NotRunning; }, withinMs))
            << "the client still runs\n" << clientLogs().toStdString();
        EXPECT_EQ(m_client.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_client.exitCode(), 0) << clientLogs().toStdString();
    }

    // How long the service keeps a lost participant's place (-1: as configured).
    virtual int reconnectWindowMs() const { return -1; }

    std::unique_ptr<nk::test::RelayProcess> m_service;
    QTemporaryDir m_home;
    std::unique_ptr<nk::test::BotProcess> m_watcher;
    qint64 m_watcherId = 0;
    qint64 m_clientId = 0;
    QProcess m_client;
};

TEST_F(RealClient, ConfirmedLeaveEndsTheRun) {
    ASSERT_TRUE(startJoined()) << clientLogs().toStdString();
    leaveThroughTheDialog();
    expectEndsWithStatusZero();
    EXPECT_TRUE(m_watcher->waitFor(QStringLiteral("OnRoomUserLeave"), {{"id", m_clientId}}, 10000))
        << m_watcher->lines().join("\n").toStdString();
}

TEST_F(RealClient, HostsEndMeetingEndsTheRunAndTheMeeting) {
    ASSERT_TRUE(startJoined()) << clientLogs().toStdString();
    auto granter = nk::test::BotProcess::grantingHost(
        m_service->launchCode(QStringLiteral("granter"), nk::test::RelayProcess::Standing::Host), m_clientId);
    ASSERT_TRUE(m_watcher->waitFor(QStringLiteral("OnRoomUserUpdate"), {{"id", m_clientId}, {"role", 1}}, 20000))
        << m_watcher->lines().join("\n").toStdString();
    // The client takes the role on the same broadcast: until it has, its
    // close asks the attendee's question, which the test cancels.
    const xs::Window meeting = meetingWindow();
    ASSERT_NE(meeting, 0u);
    xs::Window dialog = 0;
    xs::TextMatch all;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            xs::closeAsWindowManager(meeting);
            dialog = windowShowing(QStringLiteral("确定"), meeting).first;
            if (!dialog) return false;
            all = xs::findText(xs::readWindow(dialog), QStringLiteral("确认结束会议（会影响其他参会者）"),
                               NSContorlUtility::systemFont(13));
            if (all.score >= kAlike) return true;
            const xs::TextMatch cancel = xs::findText(xs::readWindow(dialog), QStringLiteral("取消"), NSContorlUtility::systemFont(13));
            xs::click(dialog, cancel.where.center());
            nk::test::waitFor([&] {
                const std::vector<xs::Window> shown = xs::windowsOfProcess(m_client.processId());
                return std::find(shown.begin(), shown.end(), dialog) == shown.end();
            });
            return false;
        },
        30000))
        << "no end-meeting dialog opened\n" << clientLogs().toStdString();
    // The end-for-everyone choice: its radio stands left of its text.
    xs::click(dialog, QPoint(all.where.left() - 10, all.where.center().y()));
    const xs::TextMatch ok = xs::findText(xs::readWindow(dialog), QStringLiteral("确定"), NSContorlUtility::systemFont(13));
    ASSERT_GE(ok.score, kAlike);
    xs::click(dialog, ok.where.center());
    expectEndsWithStatusZero();
    EXPECT_TRUE(m_watcher->waitFor(QStringLiteral("OnRoomLeave"), {}, 10000))
        << "the meeting did not end for the others\n" << m_watcher->lines().join("\n").toStdString();
}

// The service keeps no place for a lost participant: a client that ends
// before its leave reached the service is gone for the others at once.
class RealClientPlacesNotKept : public RealClient {
protected:
    int reconnectWindowMs() const override { return 0; }
};

TEST_F(RealClientPlacesNotKept, SignalAfterAStartedLeaveEndsTheRun) {
    ASSERT_TRUE(startJoined()) << clientLogs().toStdString();
    const xs::Window meeting = meetingWindow();
    // The service answers nothing: no confirmation ends the leave before the signal.
    m_service->freeze(true);
    leaveThroughTheDialog();
    // The dialog has gone: the leave has started.
    ASSERT_TRUE(nk::test::waitFor([&] {
        const std::vector<xs::Window> shown = xs::windowsOfProcess(m_client.processId());
        return shown.size() == 1 && shown.front() == meeting;
    })) << clientLogs().toStdString();
    ::kill(pid_t(m_client.processId()), SIGTERM);
    expectEndsWithStatusZero();
    m_service->freeze(false);
    EXPECT_TRUE(watcherSeesTheClientGone(30000)) << m_watcher->lines().join("\n").toStdString();
}

// With no confirmation the leave watchdog ends the leave itself after its
// 20 ticks of 0.5 s; the run ends with it.
TEST_F(RealClientPlacesNotKept, TheLeaveWatchdogsEndEndsTheRun) {
    ASSERT_TRUE(startJoined()) << clientLogs().toStdString();
    m_service->freeze(true);
    leaveThroughTheDialog();
    expectEndsWithStatusZero(kEndMs + 10000);
    m_service->freeze(false);
    EXPECT_TRUE(watcherSeesTheClientGone(30000)) << m_watcher->lines().join("\n").toStdString();
}

// The tests above on an X server of their own: what they read on screen is
// the client's alone.
TEST(OwnScreen, ARealClientsEnd) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("RealClient*.*"), false);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
