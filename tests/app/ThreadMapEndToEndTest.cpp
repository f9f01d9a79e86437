// The README's thread map holds for a running client: the netkorvel process,
// joined through a launch link to a meeting of the test's own service in
// which a bot shows its camera, is listed from outside
// (/proc/<pid>/task/*/comm) once the X server shows that camera's bars in
// its meeting window, and every thread name it has is one the map names.

#include "BotCameraBars.h"
#include "BotProcess.h"
#include "FirstState.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "center/CenterDefaultsKeys.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

namespace xs = nk::test::xscreen;

// The names of the map's last table: the backticked first cell of each row
// after the line that names /proc/<pid>/task/*/comm. A name ending in "N"
// stands for a number (llvmpipe-N: llvmpipe-0, llvmpipe-1, ...).
QStringList mapNames() {
    QFile readme(QStringLiteral(NK_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    QStringList names;
    bool inTable = false;
    static const QRegularExpression row(QStringLiteral("^\\|\\s*`([^`]+)`\\s*\\|"));
    for (const QString& line : lines) {
        if (line.contains(QLatin1String("/proc/<pid>/task/*/comm"))) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (!line.startsWith(u'|')) {
            if (!names.isEmpty()) break;
            continue;
        }
        if (const auto m = row.match(line); m.hasMatch()) names << m.captured(1);
    }
    return names;
}

bool named(const QString& thread, const QStringList& names) {
    for (const QString& name : names) {
        if (name == thread) return true;
        if (name.endsWith(u'N')) {
            const QString stem = QRegularExpression::escape(name.chopped(1));
            if (QRegularExpression(QStringLiteral("^%1\\d+$").arg(stem)).match(thread).hasMatch()) return true;
        }
    }
    return false;
}

QStringList threadsOf(qint64 pid) {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly)) names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

class ThreadMap : public nk::test::FirstStateTest {
protected:
    void TearDown() override {
        if (m_client.state() != QProcess::NotRunning) {
            m_client.kill();
            m_client.waitForFinished(5000);
        }
    }
    QTemporaryDir m_home;
    QProcess m_client;
};

}  // namespace

TEST(ThreadMapNames, ANameEndingInNStandsForANumber) {
    const QStringList names{QStringLiteral("llvmpipe-N"), QStringLiteral("gmain"), QStringLiteral("QThread")};
    const struct {
        const char* thread;
        bool named;
    } cases[] = {{"llvmpipe-0", true}, {"llvmpipe-12", true}, {"llvmpipe-", false}, {"llvmpipe-x", false},
                 {"gmain", true},      {"gmainx", false},     {"QThread", true},    {"dconf worker", false}};
    for (const auto& c : cases) EXPECT_EQ(named(QString::fromLatin1(c.thread), names), c.named) << c.thread;
}

TEST_F(ThreadMap, EveryThreadOfAClientShowingACameraIsInTheReadmesMap) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "runs on an X server of its own (OwnScreen.TheThreadsOfAClient)";
    const QStringList names = mapNames();
    ASSERT_GE(names.size(), 10) << "the README's list of thread names was not found";

    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(nk::HttpClient::kExtraCAFileKey, service.caFile());
    defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
    defaults.setString(nk::centerkeys::kServerPort, QString::number(service.httpsPort()));
    nk::test::BotProcess camera(
        {QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("摄像头")), QStringLiteral("--camera")});
    const qint64 cameraId = camera.joinedUserId();
    ASSERT_NE(cameraId, 0) << camera.errors().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    // No session bus: the client's secrets stay away from a desktop keyring.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(m_home.path()));
    env.insert(QStringLiteral("launchCode"), service.launchLink(QStringLiteral("1001")));
    m_client.setProcessEnvironment(env);
    m_client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_client.start(QStringLiteral(NK_CLIENT_PATH), {});
    ASSERT_TRUE(m_client.waitForStarted(10000));
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            camera.waitFor(QStringLiteral("OnRoomUserJoin"), {}, 10);
            for (const QString& line : camera.lines()) {
                if (!line.startsWith(QLatin1String("OnRoomUserJoin "))) continue;
                const qint64 id = QJsonDocument::fromJson(line.mid(15).toUtf8()).object().value("id").toInteger();
                if (id != cameraId) return true;
            }
            return false;
        },
        60000))
        << "the client did not join";

    // The meeting window (the client's widest) shows the camera's bars.
    const qint64 pid = m_client.processId();
    const auto meetingWindow = [&] {
        xs::Window found = 0;
        for (xs::Window w : xs::windowsOfProcess(pid))
            if (xs::rootRect(w).width() >= 1200) found = w;
        return found;
    };
    xs::Window meeting = 0;
    ASSERT_TRUE(nk::test::waitFor([&] { return (meeting = meetingWindow()) != 0; }, 30000)) << "no meeting window";
    ASSERT_TRUE(nk::test::waitFor([&] { return nk::test::botBarsInOrder(xs::readWindow(meeting)) >= 5; }, 60000))
        << "the camera's bars did not show";

    const QStringList threads = threadsOf(pid);
    std::cout << "threads: " << threads.join(QStringLiteral(", ")).toStdString() << std::endl;
    for (const QString& thread : QSet<QString>(threads.begin(), threads.end()))
        EXPECT_TRUE(named(thread, names)) << "the client has a thread \"" << thread.toStdString()
                                          << "\" that the README's thread map does not name";
}

// On an X server of its own: the camera's bars are read from the screen,
// where another test's window would cover them.
TEST(OwnScreen, TheThreadsOfAClientShowingACamera) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("ThreadMap.*"), false);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
