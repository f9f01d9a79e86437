// The demo as a person finds it: `./run.sh --demo` (on the build as it is,
// with a shorter timeline) fills the demo meeting of a service on free ports
// with its bots, and a client that joins after them shows, on the X server's
// screen, the camera bot's colour bars, the shared desktop, the chat line
// said to every joiner and, once chosen in the content area's box, the
// document's pen stroke.

#include "BotCameraBars.h"
#include "PortRecord.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "util/NSContorlUtility.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;

// The shared desktop: red rising to the right, green downwards, blue 64.
// True when enough pixels of that blue span a wide range of red and green.
bool showsTheDesktop(const QImage& image) {
    int count = 0, minRed = 255, maxRed = 0, minGreen = 255, maxGreen = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.blue() - 64) > 10) continue;
            ++count;
            minRed = std::min(minRed, c.red()), maxRed = std::max(maxRed, c.red());
            minGreen = std::min(minGreen, c.green()), maxGreen = std::max(maxGreen, c.green());
        }
    return count > 5000 && maxRed - minRed > 150 && maxGreen - minGreen > 150;
}

// The document bot's pen: pure green of 160.
int strokePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (nk::test::colourDistance(image.pixelColor(x, y), QColor(0, 160, 0)) <= 40) ++count;
    return count;
}

class Demo : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheDemo";
        ASSERT_TRUE(m_home.isValid());
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* dir : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = m_home.path() + QLatin1Char('/') + QLatin1String(dir);
            QDir().mkpath(path);
            m_env.insert(QLatin1String(dir), path);
        }
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(m_home.path()));
        m_env.insert(QStringLiteral("NETKORVEL_AUDIO_BACKEND"), QStringLiteral("synthetic"));
        // The service on free ports, which run.sh finds running.
        m_service.setProcessEnvironment(m_env);
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_service.start(QStringLiteral(NK_MEETINGD_PATH), {QStringLiteral("--port"), QStringLiteral("0")});
        ASSERT_TRUE(m_service.waitForStarted(10000));
        // Its own port record: until the service wrote it, --status probes the
        // configured port, where another service of this machine may answer.
        const QString record = nk::relay::PortRecord::pathFor(m_home.path() + QStringLiteral("/XDG_CONFIG_HOME/netkorvel/meetingd.json"));
        ASSERT_FALSE(record.isEmpty());
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                const auto live = nk::relay::PortRecord::readLive(record);
                return live && live->pid == m_service.processId();
            },
            20000));
        ASSERT_EQ(meetingd({QStringLiteral("--status")}).first, 0);
    }

    void TearDown() override {
        // The client first: run.sh waits for it, then stops its bots.
        if (m_run.state() != QProcess::NotRunning) {
            QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(m_run.processId()));
            if (children.open(QIODevice::ReadOnly))
                for (const QByteArray& pid : children.readAll().split(' '))
                    if (pid.toLongLong() > 0) ::kill(pid_t(pid.toLongLong()), SIGTERM);
            if (!m_run.waitForFinished(20000)) m_run.kill();
            m_run.waitForFinished(5000);
        }
        if (m_service.state() != QProcess::NotRunning) {
            m_service.terminate();
            if (!m_service.waitForFinished(5000)) m_service.kill();
        }
    }

    std::pair<int, QString> meetingd(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral(NK_MEETINGD_PATH), args);
        p.waitForFinished(10000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()).trimmed()};
    }

    // The largest shown window: the meeting window once it is open.
    static xs::Window meetingWindow() { return xs::largestOf(xs::stackingOrder(), 1200); }

    // The first shown window whose inside shows `text`, with where.
    static std::pair<xs::Window, QRect> windowShowing(const QString& text, int timeoutMs) {
        std::pair<xs::Window, QRect> found{0, {}};
        nk::test::waitFor(
            [&] {
                for (xs::Window w : xs::stackingOrder())
                    for (int size : {12, 13, 14}) {
                        const xs::TextMatch match = xs::findText(xs::readWindow(w), text, NSContorlUtility::systemFont(size));
                        if (match.score >= 0.75) {
                            found = {w, match.where};
                            return true;
                        }
                    }
                return false;
            },
            timeoutMs);
        return found;
    }

    QString botLogs() const {
        QString text;
        const QDir dir(m_env.value(QStringLiteral("XDG_STATE_HOME")) + QStringLiteral("/netkorvel/demo-bots"));
        for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly)) text += name + QStringLiteral(":\n") + QString::fromUtf8(f.readAll().right(1500));
        }
        return text;
    }

    QString botLog(const QString& name) const {
        QFile f(m_env.value(QStringLiteral("XDG_STATE_HOME")) + QStringLiteral("/netkorvel/demo-bots/%1.log").arg(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void save(const QImage& image, const QString& name) const { image.save(QStringLiteral(NK_BUILD_DIR "/demo-%1.png").arg(name)); }

    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    QProcess m_service;
    QProcess m_run;
};

TEST_F(Demo, APersonJoiningLaterFindsEveryPartOfTheDemoOnScreen) {
    const auto [status, link] = meetingd({QStringLiteral("--launch-link"), QStringLiteral("demo"), QStringLiteral("1001")});
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(link.startsWith(QLatin1String("netkorvel://"))) << link.toStdString();
    QProcessEnvironment env = m_env;
    env.insert(QStringLiteral("NETKORVEL_RUN_NO_BUILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("NETKORVEL_BUILD_DIR"), QStringLiteral(NK_BUILD_DIR));
    // The desktop shows while the person looks, the film follows and ends.
    env.insert(QStringLiteral("NETKORVEL_DEMO_DESKTOP_SECONDS"), QStringLiteral("50"));
    env.insert(QStringLiteral("NETKORVEL_DEMO_FILM_SECONDS"), QStringLiteral("4"));
    env.insert(QStringLiteral("NETKORVEL_DEMO_FILM_TIMES"), QStringLiteral("1"));
    env.insert(QStringLiteral("NETKORVEL_DEMO_CLIENT_DELAY"), QStringLiteral("10"));
    m_run.setProcessEnvironment(env);
    m_run.setProcessChannelMode(QProcess::ForwardedChannels);
    m_run.start(QStringLiteral(NK_SOURCE_DIR "/run.sh"), {QStringLiteral("--demo"), link});
    ASSERT_TRUE(m_run.waitForStarted(10000));

    xs::Window meeting = 0;
    ASSERT_TRUE(nk::test::waitFor([&] { return (meeting = meetingWindow()) != 0; }, 60000)) << botLogs().toStdString();

    // The chat line, said to me as I joined: the chat's bubble beside its
    // button shows it, for a few seconds, so it is looked for first.
    const auto [chat, line] = windowShowing(QStringLiteral("大家好，欢迎参加演示会议"), 20000);
    save(xs::readWindow(meeting), QStringLiteral("chat"));
    EXPECT_EQ(chat, meeting) << "the chat line shows nowhere\n" << botLogs().toStdString();

    // The camera bot's bars and the shared desktop.
    QImage screen;
    const bool bars =
        nk::test::waitFor([&] { return nk::test::botBarsInOrder(screen = xs::readWindow(meeting)) >= 5; }, 30000);
    save(screen, QStringLiteral("camera"));
    EXPECT_TRUE(bars) << "bars in order: " << nk::test::botBarsInOrder(screen) << "\n" << botLogs().toStdString();
    const bool desktop = nk::test::waitFor([&] { return showsTheDesktop(screen = xs::readWindow(meeting)); }, 30000);
    save(screen, QStringLiteral("desktop"));
    EXPECT_TRUE(desktop);

    // The content area's box, at its top, names what the area shows: the
    // shared desktop, then the film, which the box turns to the document
    // once it ended (while a share runs, the box refuses the document).
    const QRect top(0, 0, xs::rootRect(meeting).width(), 60);
    const auto boxShows = [&](const QString& text) {
        return xs::findText(xs::readScreen(top.translated(xs::rootRect(meeting).topLeft())), text, NSContorlUtility::systemFont(13));
    };
    EXPECT_TRUE(nk::test::waitFor([&] { return boxShows(QStringLiteral("桌面共享")).score >= 0.75; }, 10000));
    xs::TextMatch box;
    ASSERT_TRUE(nk::test::waitFor([&] { return (box = boxShows(QStringLiteral("演示影片"))).score >= 0.75; }, 90000))
        << "the box names the film: " << box.score << "\n" << botLogs().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return botLog(QStringLiteral("影片分享")).contains(QLatin1String("\nOnLodStop ")); }, 30000))
        << "the film ends\n" << botLogs().toStdString();

    // A person opens the box and clicks the document in its list, a window
    // of its own above the meeting window, once it shows there; the film's
    // end may reach the client a moment after the film's sharer, and the
    // person then picks again.
    bool stroke = false;
    for (int attempt = 0; attempt < 3 && !stroke; ++attempt) {
        const std::vector<xs::Window> before = xs::stackingOrder();
        xs::click(meeting, box.where.center());
        xs::Window list = 0;
        xs::TextMatch item;
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                for (xs::Window w : xs::stackingOrder()) {
                    if (std::find(before.begin(), before.end(), w) != before.end()) continue;
                    item = xs::findText(xs::readWindow(w), QStringLiteral("报告.pdf"), NSContorlUtility::systemFont(13));
                    if (item.score >= 0.75) return (list = w) != 0;
                }
                return false;
            },
            10000))
            << "the box lists the document";
        xs::click(list, item.where.center());
        stroke = nk::test::waitFor([&] { return strokePixels(screen = xs::readWindow(meeting)) >= 40; }, 10000);
        if (stroke) break;
        save(xs::readScreen(QRect(0, 0, 1920, 1080)), QStringLiteral("attempt-%1").arg(attempt));
        // Refused: the list stays open; Escape closes it.
        xs::key(list, 0xff1b);
        nk::test::waitFor(
            [&] {
                const std::vector<xs::Window> shown = xs::stackingOrder();
                return std::find(shown.begin(), shown.end(), list) == shown.end();
            },
            5000);
    }
    save(screen, QStringLiteral("document"));
    EXPECT_TRUE(stroke) << strokePixels(screen) << " pixels of the pen's green\n" << botLogs().toStdString();
}

// The demo on an X server of its own, which no other test draws on.
TEST(OwnScreen, TheDemo) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("Demo.*"), false);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
