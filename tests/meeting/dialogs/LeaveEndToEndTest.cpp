// Leaving and sharing in a real meeting: the local meeting service, the
// client joined through its login window with the host password, a bot, and
// a person's presses through the X server (on an X server of the test's own
// under openbox): the window's close button, the dialogs' choices and
// buttons, the alerts' buttons. A confirmed leave ends at the service's
// answer and the run ends; ending the meeting for everyone leaves the bot
// with reason 3; with the service stopped the watchdog reports the leave
// with reason 2 at its 20th tick, the time-out alert shows and the run still
// ends. A presenter shares the probe window from the toolbar's share item,
// the chooser and the picker, and stops it from the strip. Waits are hang
// guards.

#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "ProbeWindow.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/DesktopCaptureCalls.h"
#include "center/QNMeetingCenter.h"
#include "records/MeetingCenterQueries.h"
#include "dispatch/QNMeetingDelegate.h"
#include "media/QNDesktopEngine.h"
#include "meeting/dialogs/QNMeetingASStreamView.h"
#include "meeting/dialogs/QNShareAppWindowController.h"
#include "meeting/dialogs/QNShareDataWindowController.h"
#include "meeting/leave/QNLeaveWindowController.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMeetingAlertView.h"
#include "ui/QNMeetingBaseLoading.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

// Answers the end-meeting dialog when it shows, with a person's presses on
// the choice and on 确定.
void answerEndMeetingDialog(bool endForAll) {
    const auto pane = [] {
        auto* dialog = person::builtController<QNTerminateWindowController>("MyTerminateWindowControllerKey");
        return dialog ? dialog->contentPane() : nullptr;
    };
    person::onceReady([pane] { return pane() && person::onScreen(pane()->enterButton()); },
                      [pane, endForAll] {
                          person::settle(100);
                          QWidget* choice = endForAll ? pane()->radioTerminateAll() : pane()->radioLeaveOnly();
                          person::pressOn(choice);
                          person::pressOnToEnd(pane()->enterButton());
                      });
}

// The informative texts of the alerts that showed; each alert is answered
// once `mayClose` says so.
class AlertWatcher : public QObject {
public:
    explicit AlertWatcher(std::function<bool()> mayClose) : m_mayClose(std::move(mayClose)) {
        qApp->installEventFilter(this);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start(20);
    }
    ~AlertWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !widget || !widget->isWindow()) return false;
        QNMeetingAlertView* alert = widget->findChild<QNMeetingAlertView*>();
        if (!alert || m_seen.contains(alert)) return false;
        m_seen << alert;
        texts << (alert->informativeView() ? alert->informativeView()->text() : QString());
        return false;
    }
    QStringList texts;

private:
    // A person's press on the alert's default button.
    void answer() {
        if (m_answering || !m_mayClose()) return;
        for (const QPointer<QNMeetingAlertView>& alert : std::as_const(m_seen))
            if (alert && person::onScreen(alert->defaultButton())) {
                // The alert's window has its place once it is on the screen;
                // meanwhile this timer must not press again.
                m_answering = true;
                person::settle(100);
                if (alert) person::pressOnToEnd(alert->defaultButton());
                m_answering = false;
                return;
            }
    }
    std::function<bool()> m_mayClose;
    bool m_answering = false;
    QTimer m_timer;
    QList<QPointer<QNMeetingAlertView>> m_seen;

public:
    // True while an alert that showed is still on the screen.
    bool anyShown() const {
        for (const QPointer<QNMeetingAlertView>& alert : m_seen)
            if (alert && alert->window()->isVisible()) return true;
        return false;
    }
};

// Run by OwnScreen.LeaveEndToEnd on an X server of its own.
class LeaveEndToEnd : public nk::test::person::OwnScreenTest {};

struct Joined {
    nk::test::MeetingFixture meeting;
    int quits = 0;
    qint64 me = 0;
    bool join() {
        if (!meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword())) return false;
        meeting.client().delegate.setQuitApplication([this] { ++quits; });
        me = QNMeetingCenter::sharedInstance()->myUserID();
        return nk::test::waitFor([] { return QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer(); }, 15000);
    }
};

TEST_F(LeaveEndToEnd, AConfirmedLeaveEndsAtTheServicesAnswerAndEndingForEveryoneLeavesTheBotWithReasonThree) {
    for (const bool endForAll : {false, true}) {
        SCOPED_TRACE(endForAll ? "end for everyone" : "leave only");
        Joined client;
        ASSERT_TRUE(client.join()) << client.meeting.failure().toStdString();
        nk::test::BotProcess& bot = client.meeting.addBot(QStringLiteral("参会者"));
        ASSERT_NE(bot.joinedUserId(), 0);
        AlertWatcher alerts([] { return true; });
        answerEndMeetingDialog(endForAll);
        person::pressCloseButton(client.meeting.windowController()->window());
        EXPECT_FALSE(client.meeting.windowController()->windowCloseButton()->isEnabled());
        if (endForAll) {
            EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomLeave"), {{"reason", 3}}, 15000));
        } else {
            EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserLeave"), {{"id", client.me}}, 15000));
        }
        // Ended by the service's answer: the run ends, without the time-out alert.
        ASSERT_TRUE(nk::test::waitFor([&] { return client.quits >= 1; }, 15000));
        EXPECT_EQ(client.quits, 1);
        EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join(QLatin1Char('|')).toStdString();
        if (!endForAll) {
            EXPECT_EQ(bot.count(QStringLiteral("OnRoomLeave")), 0) << "the meeting goes on for the bot";
        }
    }
}

TEST_F(LeaveEndToEnd, WithTheServiceStoppedTheWatchdogEndsTheLeaveAtItsTwentiethTickAndTheRunEnds) {
    Joined client;
    ASSERT_TRUE(client.join()) << client.meeting.failure().toStdString();
    QNMeetingWindowView2* view = client.meeting.meetingView();
    ASSERT_NE(view, nullptr);
    // The time-out alert stays until the helper's quit has come.
    AlertWatcher alerts([&] { return client.quits >= 1; });
    // The engine ends a link whose relay stays silent for 10 s, as a leave
    // of mine: ticks of 200 ms bring the watchdog's 20th tick well before.
    QNMeetingCenter::sharedInstance()->setLeaveTestTimerIntervalForTests(200);
    client.meeting.service().freeze(true);
    answerEndMeetingDialog(false);
    person::pressCloseButton(client.meeting.windowController()->window());
    QNMeetingBaseLoading* overlay = view->leaveingView();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(nk::test::waitFor([&] { return !overlay->isHidden(); }));
    EXPECT_EQ(overlay->labelState()->text(), QStringLiteral("正在断开连接..."));
    // Tick 20: the leave reported with reason 2, its alert shown.
    ASSERT_TRUE(nk::test::waitFor([&] { return !alerts.texts.isEmpty(); }, 20000));
    EXPECT_EQ(alerts.texts.first(), QStringLiteral("会议因超时退出, 点击确定按钮, 程序结束"));
    // Nothing of mine was open: every tick asked the engine to leave.
    EXPECT_EQ(client.meeting.client().log.count(QStringLiteral("bTerminated: 0")), 20);
    EXPECT_EQ(overlay->labelState()->text(), QStringLiteral("会议连接已经断开！"));
    // The helper's quit 0.5 s later, while the alert is still up.
    ASSERT_TRUE(nk::test::waitFor([&] { return client.quits >= 1; }, 5000));
    EXPECT_TRUE(nk::test::waitFor([&] { return !alerts.anyShown(); }, 10000)) << "a person's press closes the alert";
    client.meeting.service().freeze(false);
    QNMeetingCenter::sharedInstance()->setLeaveTestTimerIntervalForTests(500);
}

TEST_F(LeaveEndToEnd, APresenterSharesTheProbeWindowAndStopsItFromTheStrip) {
    Joined client;
    ASSERT_TRUE(client.join()) << client.meeting.failure().toStdString();
    nk::test::BotProcess& viewer = client.meeting.addBot(QStringLiteral("观众"));
    ASSERT_NE(viewer.joinedUserId(), 0);
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(center->broadcastManager()->RoomGrantPresentor(client.me));
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000));
    ProbeWindow probe;
    ASSERT_NE(probe.window(), 0u);
    // What start-up installs for my own share (the fixture does not run it).
    if (!MeetingCenterQueries::isInstalled()) MeetingCenterQueries::install(center);
    DesktopCaptureCalls::install(QNDesktopEngine::sharedInstance());
    // The toolbar's share item opens the chooser over the main window;
    // "共享程序" there opens the picker, where the probe is chosen.
    QNMeetingDelegate* registry = QNMeetingDelegate::sharedInstance();
    person::pressOnceShown([]() -> QWidget* {
        auto* chooser = person::builtController<QNShareDataWindowController>("MyShareDataWindowControllerKey");
        QNMeetingShareDataView* pane = chooser ? chooser->contentPane() : nullptr;
        return pane ? pane->itemViewAtIndex(2) : nullptr;
    });
    const auto picker = [] {
        auto* c = person::builtController<QNShareAppWindowController>("MyShareAppWindowControllerKey");
        return c ? c->contentPane() : nullptr;
    };
    const WId probeWindow = probe.window();
    person::onceReady([picker, probeWindow] { return picker() && person::onScreen(picker()->itemForWindowNumber(probeWindow)); },
                      [picker, probeWindow] {
                          person::settle(100);
                          person::pressOn(picker()->itemForWindowNumber(probeWindow));
                          person::pressOnToEnd(picker()->enterButton());
                      });
    person::press(client.meeting.meetingView()->leftToolBarView()->shareItem()->leftBaseButton());
    ASSERT_TRUE(nk::test::waitFor([&] { return registry->asstreamView() != nullptr; }));
    ASSERT_TRUE(viewer.waitFor(QStringLiteral("OnAsBegin"), {{"id", client.me}}, 15000));
    ASSERT_TRUE(nk::test::waitFor([] { return QNDesktopEngine::sharedInstance()->isBegin(); }, 15000));
    auto* strip = dynamic_cast<QNMeetingASStreamView*>(registry->asstreamView());
    ASSERT_NE(strip, nullptr);
    // The probe's red reaches the strip's thumbnail.
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            const QNImageDataPtr image = strip->imageView()->currentDrawImage();
            return image && image->hasImage() &&
                   QColor(image->imageData.pixel(image->imageData.width() / 2, image->imageData.height() / 2)) ==
                       QColor(255, 0, 0);
        },
        15000));
    // A person's press on 停止共享, over the strip.
    person::glideTo(person::middleOf(strip->imageView()), 5);
    person::press(strip->hoverStopButton());
    EXPECT_TRUE(viewer.waitFor(QStringLiteral("OnAsEnd"), {}, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return !registry->hasWindowController(QStringLiteral("MyASStreamWindowControllerKey")); }));
    EXPECT_TRUE(client.meeting.windowController()->window()->isVisible());
    EXPECT_FALSE(client.meeting.windowController()->window()->isMinimized());
    DesktopCaptureCalls::install(nullptr);
}

TEST(OwnScreen, LeaveEndToEnd) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    // A leave that timed out ends the run, as it ends the client's: that
    // test has a process of its own.
    const QString timedOut = QStringLiteral("LeaveEndToEnd.WithTheServiceStopped*");
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("LeaveEndToEnd.*:-") + timedOut, true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
    const xs::OwnServerRun alone = xs::runOnOwnXServer(timedOut, true);
    EXPECT_TRUE(alone.passed) << alone.output.toStdString();
}

}  // namespace
