// The manual join as a person makes it: the application delegate's start-up
// shows the login window, the name and password are typed into the form and
// the join button is pressed; the quick login goes to a meeting service of
// the test's own, our engine joins its demo meeting (where a bot sees me
// arrive), the login window closes and the meeting window opens. Closing
// the last window then does not quit, since I am in a meeting.

#include "BotProcess.h"
#include "ClientStartUp.h"
#include "RelayProcess.h"
#include "TestSupport.h"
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

#include <QTest>
#include <gtest/gtest.h>

TEST(LoginWindowJoin, TypedNicknameAndPasswordReachTheMeetingWindow) {
    EngineLibrary::install(EngineLibrary::linked());
    QNMeetingManager::resetForTests();
    QNMeetingCenter::resetForTests();
    nk::UserDefaults::standard().resetForTests();
    nk::CredentialStore::standard().resetForTests(nk::makeMemoryCredentialBackend());
    nk::HttpClient::shared().resetForTests();
    QStringList alerts;
    QNBaseLoginEvent::setAlertPresenter(
        [&](QWidget*, const QString&, const QString& text, const QStringList&) { alerts << text; });

    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(nk::HttpClient::kExtraCAFileKey, service.caFile());
    defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
    defaults.setString(nk::centerkeys::kServerPort, QString::number(service.httpsPort()));
    // The real event dispatch turns the connect result into the join.
    MeetingDispatchCalls::install(QNMeetingDelegate::sharedInstance());
    nk::test::BotProcess bot({QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("bot"))});
    ASSERT_NE(bot.joinedUserId(), 0);

    {
        ClientStartUp client;
        ASSERT_TRUE(client.start());
        QNAppDelegate& delegate = client.delegate;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(client.loginWindow));
        QNMeetingLoginView* form = delegate.loginWindowController()->loginBaseView()->loginView();
        QTest::keyClicks(form->userName(), QStringLiteral("lin"));
        form->userName()->setText(QStringLiteral("林一"));
        QTest::keyClicks(form->userPassword(), QStringLiteral("12x3456"));
        EXPECT_EQ(form->userPassword()->text(), QStringLiteral("123456"));
        form->loginButton()->callInvokeAction(nullptr);

        ASSERT_TRUE(nk::test::waitFor([&] { return client.meetingWindowShown(); }, 30000))
            << alerts.join(" | ").toStdString() << "\n"
            << client.log.lines().join("\n").toStdString();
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
    MeetingDispatchCalls::install(nullptr);
    QNBaseLoginEvent::setAlertPresenter(nullptr);
    QNMeetingManager::resetForTests();
    QNMeetingCenter::resetForTests();
    nk::HttpClient::shared().resetForTests();
}
