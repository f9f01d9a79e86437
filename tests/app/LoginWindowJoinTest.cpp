// The manual join as a person makes it: the application delegate's start-up
// shows the login window, the name and password are typed into the form and
// the join button is pressed; the quick login goes to a meeting service of
// the test's own, our engine joins its demo meeting (where a bot sees me
// arrive), the login window closes and the meeting window opens. Closing
// the last window then does not quit, since I am in a meeting.

#include "BotProcess.h"
#include "ClientStartUp.h"
#include "RelayProcess.h"
#include "SoundAnalysis.h"
#include "TestSupport.h"
#include "FirstState.h"
#include "app/QNAppDelegate.h"
#include "app/QNBaseLoginEvent.h"
#include "app/QNLoginWindowController.h"
#include "app/QNMeetingLoginBaseView.h"
#include "app/QNMeetingLoginView.h"
#include "bridge/EngineLibrary.h"
#include "center/CenterDefaultsKeys.h"
#include "bridge/QNMeetingManager.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "platform/CredentialStore.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNEventWindow.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

class LoginWindowJoin : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        EngineLibrary::install(EngineLibrary::linked());
        nk::resetAllForTests();
        QNBaseLoginEvent::setAlertPresenter(
            [this](QWidget*, const QString&, const QString& text, const QStringList&) { alerts << text; });
        ASSERT_TRUE(service.started()) << service.log().toStdString();
        auto& defaults = nk::UserDefaults::standard();
        defaults.setString(nk::HttpClient::kExtraCAFileKey, service.caFile());
        defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
        defaults.setString(nk::centerkeys::kServerPort, QString::number(service.httpsPort()));
        // The real event dispatch turns the connect result into the join.
        MeetingDispatchCalls::install(QNMeetingDelegate::sharedInstance());
    }
    void TearDown() override {
        nk::resetAllForTests();
        QNBaseLoginEvent::setAlertPresenter(nullptr);
    }
    // Starts the client, types the name and password into the login form and
    // presses the join button; true once the meeting window shows.
    void joinThroughTheLoginWindow(ClientStartUp& client) {
        ASSERT_TRUE(client.start());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(client.loginWindow));
        QNMeetingLoginView* form = client.delegate.loginWindowController()->loginBaseView()->loginView();
        QTest::keyClicks(form->userName(), QStringLiteral("lin"));
        form->userName()->setText(QStringLiteral("林一"));
        QTest::keyClicks(form->userPassword(), QStringLiteral("12x3456"));
        EXPECT_EQ(form->userPassword()->text(), QStringLiteral("123456"));
        form->loginButton()->callInvokeAction(nullptr);
        ASSERT_TRUE(nk::test::waitFor([&] { return client.meetingWindowShown(); }, 30000))
            << alerts.join(" | ").toStdString() << "\n"
            << client.log.lines().join("\n").toStdString();
    }

    QStringList alerts;
    nk::test::RelayProcess service;
};

}  // namespace

TEST_F(LoginWindowJoin, TypedNicknameAndPasswordReachTheMeetingWindow) {
    nk::test::BotProcess bot({QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("bot"))});
    ASSERT_NE(bot.joinedUserId(), 0);
    {
        ClientStartUp client;
        QNAppDelegate& delegate = client.delegate;
        joinThroughTheLoginWindow(client);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(alerts.isEmpty());
        EXPECT_TRUE(!client.loginWindow || !client.loginWindow->isVisible());
        // The closed login window left the registry; a new request builds a new one.
        EXPECT_TRUE(nk::test::waitFor([] {
            return !QNMeetingDelegate::sharedInstance()->hasWindowController(QStringLiteral("MyLoginWindowControllerKey"));
        }));
        EXPECT_EQ(delegate.meetingWindow()->windowTitle(), QStringLiteral("会议名称：演示会议  会议密码：******"));
        EXPECT_NE(QNMeetingCenter::sharedInstance()->myUserID(), 0);
        EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserJoin"), QJsonObject{{"name", QStringLiteral("林一")}}, 15000));
        EXPECT_FALSE(delegate.applicationShouldTerminateAfterLastWindowClosed());
        QNMeetingManager::sharedInstance()->leaveAndShouldTerminateBroadcast(false);
    }
}

// The client on the synthetic backend, joined through the login window:
// its speaker (opened by the event dispatch) records a bot's 440 Hz, and
// its microphone's 660 Hz reaches a recording bot.
TEST_F(LoginWindowJoin, TheClientHearsABotAndIsHeard) {
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("client.wav"));
    qputenv("NETKORVEL_AUDIO_RECORD", mine.toLocal8Bit());
    qputenv("NETKORVEL_AUDIO_TONE", "660");
    nk::test::BotProcess speaker({QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("speaker")), QStringLiteral("--tone"),
                                  QStringLiteral("440"), QStringLiteral("--leave-after"), QStringLiteral("90")});
    ASSERT_NE(speaker.joinedUserId(), 0);
    {
        ClientStartUp client;
        joinThroughTheLoginWindow(client);
        qunsetenv("NETKORVEL_AUDIO_RECORD");
        qunsetenv("NETKORVEL_AUDIO_TONE");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QNMeetingManager::sharedInstance()->activateMicrophone());
        const QString heardPath = dir.filePath(QStringLiteral("bot.wav"));
        nk::test::BotProcess listener({QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("listener")),
                                       QStringLiteral("--record-audio"), heardPath, QStringLiteral("--leave-after"), QStringLiteral("8")});
        ASSERT_TRUE(listener.waitForExit(40000));
        QNMeetingManager::sharedInstance()->leaveAndShouldTerminateBroadcast(false);
        const nk::test::Recording heard = nk::test::Recording::read(heardPath);
        // The bot hears both at once, the client at 660 Hz and the speaker at
        // 440 Hz, in some part of its stay: how soon each sound reached it
        // is the machine's scheduling, not the engine's.
        constexpr std::size_t kPart = 32768;
        bool both = false;
        for (std::size_t from = 0; !both && from + kPart <= heard.samples.size(); from += kPart / 2) {
            const std::vector<std::int16_t> part(heard.samples.begin() + std::ptrdiff_t(from),
                                                 heard.samples.begin() + std::ptrdiff_t(from + kPart));
            const nk::test::Spectrum spectrum(part, heard.sampleRate);
            both = spectrum.relativeDb(660) > -10 && spectrum.relativeDb(440) > -10;
        }
        EXPECT_TRUE(both) << heard.seconds() << " s heard";
    }
    ASSERT_TRUE(nk::test::waitFor([&] { return nk::test::Recording::read(mine).seconds() >= 2; }, 10000));
    const nk::test::Recording client = nk::test::Recording::read(mine);
    EXPECT_NEAR(nk::test::Spectrum(client.samples, client.sampleRate, 48000).dominantHz(), 440, 2);
}
