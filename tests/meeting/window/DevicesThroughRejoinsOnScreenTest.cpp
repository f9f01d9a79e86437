// My microphone and camera as a person leaves them, in a real meeting (the
// meeting service of the test's own, the client joined through its login
// window, bots that print every status and video event they get), every
// press through the X server (XPerson) on an X server of the test's own
// under openbox; my camera is the synthetic one.
//
// - Through 15 s and 25 s stalls of the service (SIGSTOP, then SIGCONT: my
//   engine resumes its place) and a restart of it (a new meeting, a new
//   place), my status bits at a bot are what they were, microphone open and
//   microphone closed, as host, presenter and attendee: a rejoin opens no
//   microphone.
// - While the consent alert for my camera is held open 5 s, no bot is told
//   of an open or active camera of mine, nor gets a picture; after 同意 they
//   are; after 拒绝, and after a stall that follows it, still nothing; and
//   my own later open after 拒绝 is an open, without the active video.

#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "EventRecord.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "WindowTestSupport.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNContactViewCell.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "meeting/toolbar/MyMenuHelper.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/NotificationCenter.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMenu.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;
using nk::test::BotProcess;
using nk::test::EventRecord;
using nk::test::MeetingFixture;

constexpr qint64 kMicOpen = 0x4;
constexpr qint64 kCameraOpen = 0x8;
constexpr qint64 kVideoActive = 0x2000;

QPoint centreOf(const QWidget* widget) { return person::middleOf(widget); }

void pause(int ms) { nk::test::waitFor([] { return false; }, ms); }

// The statuses of participant `id` that `bot` was told of from line `from` on
// (its join records and its updates), in order.
QList<qint64> statusesOf(BotProcess& bot, qint64 id, int from) {
    QList<qint64> statuses;
    const QStringList lines = bot.lines();
    for (int i = from; i < lines.size(); ++i) {
        const EventRecord record = EventRecord::parse(lines[i]);
        if ((record.event == QLatin1String("OnRoomUserJoin") || record.event == QLatin1String("OnRoomUserUpdate")) &&
            record.args.value("id").toInteger() == id)
            statuses << record.args.value("status").toInteger();
    }
    return statuses;
}

QString shown(const QList<qint64>& statuses) {
    QStringList out;
    for (qint64 s : statuses) out << QString::number(s);
    return out.join(u',');
}

// The client in a meeting, with a bot that prints everything it is told.
class Devices : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.Devices*";
        ASSERT_TRUE(person::available()) << "the X server's test extension";
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(QNNotificationName::joinSuccessBroadcastReceive), &m_context,
            [this](const nk::Notification&) { ++m_joins; });
    }
    void TearDown() override { nk::NotificationCenter::defaultCenter().removeObserver(&m_context); }

    QNMeetingCenter* center() const { return QNMeetingCenter::sharedInstance(); }
    qint64 me() const { return center()->myUserID(); }

    // Joins with `password`, with an observer that receives my video.
    void enter(const QString& password) {
        ASSERT_TRUE(m_meeting.join(QStringLiteral("林一"), password)) << m_meeting.failure().toStdString();
        if (password == MeetingFixture::hostPassword()) {
            ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleOrganizer(); }, 15000));
        }
        m_window = m_meeting.windowController()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        m_observer = &m_meeting.addBot(QStringLiteral("观察者"), {QStringLiteral("--display-video"), QString::number(me()),
                                                                 QStringLiteral("--leave-after"), QStringLiteral("600")});
        ASSERT_NE(m_observer->joinedUserId(), 0) << m_observer->errors().toStdString();
        ASSERT_TRUE(m_observer->waitFor(QStringLiteral("OnRoomUserJoin"), {{"id", me()}}, 15000));
        // Active, as after a person's first click on it.
        person::pressOn(m_meeting.meetingView()->contactView()->contactLabel());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
        person::settle(300);
    }

    // My latest status at the observer, once it holds `wanted` of `mask`.
    qint64 awaitMyStatus(qint64 mask, qint64 wanted) {
        qint64 status = -1;
        nk::test::waitFor(
            [&] {
                const QList<qint64> all = statusesOf(*m_observer, me(), 0);
                status = all.isEmpty() ? -1 : all.last();
                return status >= 0 && (status & mask) == wanted;
            },
            20000);
        EXPECT_EQ(status & mask, wanted) << "my status at the observer: " << status;
        return status;
    }

    // A room key written after everything my client did so far: once the
    // observer has it, the service has handled those requests and passed on
    // what they changed. A key sent while my engine is away is sent again.
    void mark() {
        for (int tries = 0; tries < 20; ++tries) {
            ++m_marks;
            drainEvents();
            center()->broadcastManager()->setBroadcastInfo(QStringLiteral("devices.mark"), m_marks);
            if (m_observer->waitFor(QStringLiteral("OnRoomData"), {{"key", "devices.mark"}, {"value", m_marks}}, 3000)) return;
        }
        ADD_FAILURE() << "no mark reached the observer";
    }

    // Freezes the service for `ms` (0: restarts it instead) and waits for my
    // client's join after it, then for a mark. Answers the observer's first
    // line after the disturbance began.
    int disturb(int ms) {
        const int from = m_observer->lines().size();
        const int joins = m_joins;
        if (ms > 0) {
            m_meeting.service().freeze(true);
            pause(ms);
            m_meeting.service().freeze(false);
        } else {
            EXPECT_TRUE(m_meeting.service().restart()) << m_meeting.service().log().toStdString();
        }
        EXPECT_TRUE(nk::test::waitFor([&] { return m_joins > joins; }, 90000)) << "no join after the service came back";
        mark();
        return from;
    }

    // The press of my own 音频 on the left toolbar.
    void pressMicrophone() {
        QNLeftToolBarItemView* audio = m_meeting.meetingView()->leftToolBarView()->audioItem();
        person::glideTo(centreOf(audio->leftBaseButton()), 4);
        person::click(person::pointer());
    }

    MeetingFixture m_meeting;
    QWidget* m_window = nullptr;
    BotProcess* m_observer = nullptr;
    QObject m_context;
    int m_joins = 0;
    qint64 m_marks = 0;
};

enum class Role { Host, Presenter, Attendee };

struct RoleCase {
    Role role;
    const char* name;
};

void PrintTo(const RoleCase& c, std::ostream* out) { *out << c.name; }

class DevicesThroughRejoins : public Devices, public ::testing::WithParamInterface<RoleCase> {
protected:
    // The host bot that makes me presenter (and opens my microphone).
    BotProcess& addHost(const QStringList& actions) {
        QStringList arguments = actions;
        arguments << QStringLiteral("--leave-after") << QStringLiteral("600");
        return m_meeting.addBot(QStringLiteral("主持"), arguments, MeetingFixture::Standing::Host);
    }
    void becomePresenter(const QStringList& more = {}) {
        BotProcess& host = addHost(QStringList{QStringLiteral("--grant-presenter"), QString::number(me())} + more);
        ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
        ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleLecturer(); }, 15000)) << "made presenter";
        m_host = &host;
    }

    // My microphone as it is now, through a 15 s stall, a 25 s stall and a
    // restart of the service: every status of mine the observer is told of
    // while my place is kept is the one before, and after the restart the
    // new meeting ends up with it too (its join knows of no open device,
    // which my engine then reports); a closed microphone never shows open.
    void keepsThrough(bool open) {
        const qint64 before = awaitMyStatus(kMicOpen, open ? kMicOpen : 0);
        for (const int stallMs : {15000, 25000}) {
            SCOPED_TRACE(testing::Message() << (open ? "open" : "closed") << " microphone, a " << stallMs / 1000 << " s stall");
            const int from = disturb(stallMs);
            const QList<qint64> statuses = statusesOf(*m_observer, me(), from);
            for (qint64 status : statuses) EXPECT_EQ(status, before) << "my statuses at the observer: " << shown(statuses).toStdString();
            EXPECT_EQ(statusesOf(*m_observer, me(), 0).last(), before);
        }
        SCOPED_TRACE(testing::Message() << (open ? "open" : "closed") << " microphone, a restart");
        const int from = disturb(0);
        const QList<qint64> statuses = statusesOf(*m_observer, me(), from);
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.last(), before) << "my statuses at the observer: " << shown(statuses).toStdString();
        if (!open) {
            for (qint64 status : statuses) EXPECT_EQ(status & kMicOpen, 0) << shown(statuses).toStdString();
        }
    }

    BotProcess* m_host = nullptr;
};

TEST_P(DevicesThroughRejoins, MyMicrophoneOpenAndClosedStaysAsILeftIt) {
    const Role role = GetParam().role;
    enter(role == Role::Host ? MeetingFixture::hostPassword() : MeetingFixture::attendeePassword());
    if (HasFatalFailure()) return;
    switch (role) {
    case Role::Host:
        // The first join opens a host's microphone; I close it.
        awaitMyStatus(kMicOpen, kMicOpen);
        pressMicrophone();
        break;
    case Role::Presenter:
        becomePresenter();
        break;
    case Role::Attendee:
        break;
    }
    if (HasFatalFailure()) return;
    keepsThrough(false);
    if (HasFatalFailure()) return;

    // The restart took every role: each comes back as its login gives it,
    // and the presenter is made presenter again (by a new host).
    switch (role) {
    case Role::Host:
        ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleOrganizer(); }, 15000));
        pressMicrophone();
        break;
    case Role::Presenter:
        m_host->terminate();
        ASSERT_TRUE(m_host->waitForExit(15000));
        becomePresenter();
        if (HasFatalFailure()) return;
        pressMicrophone();
        break;
    case Role::Attendee:
        // An attendee's microphone is the host's to open.
        ASSERT_NE(addHost({QStringLiteral("--open-microphone-of"), QString::number(me())}).joinedUserId(), 0);
        break;
    }
    keepsThrough(true);
}

INSTANTIATE_TEST_SUITE_P(Roles, DevicesThroughRejoins,
                         ::testing::Values(RoleCase{Role::Host, "Host"}, RoleCase{Role::Presenter, "Presenter"},
                                           RoleCase{Role::Attendee, "Attendee"}),
                         [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

// ---- my camera's consent ----

enum class Asker { HostMakesMePresenter, HostOpensMyCamera, MyselfAsHost };

struct ConsentCase {
    Asker asker;
    bool agree;
    const char* name;
};

void PrintTo(const ConsentCase& c, std::ostream* out) { *out << c.name; }

// What the consent cases share: what bots were told of my camera, and the
// alert that asks.
class ConsentBase : public Devices {
protected:
    // Anything of my camera a bot was told of or shown from line `from` on.
    static QStringList cameraNews(BotProcess& bot, qint64 id, int from) {
        QStringList news;
        const QStringList lines = bot.lines();
        for (int i = from; i < lines.size(); ++i) {
            const EventRecord record = EventRecord::parse(lines[i]);
            if (record.args.value("id").toInteger() != id) continue;
            const bool status = record.event == QLatin1String("OnRoomUserJoin") || record.event == QLatin1String("OnRoomUserUpdate");
            if ((status && (record.args.value("status").toInteger() & (kCameraOpen | kVideoActive))) ||
                record.event == QLatin1String("OnVideoJoin") || record.event == QLatin1String("OnVideoActived") ||
                record.event == QLatin1String("OnVideoData4Render"))
                news << lines[i].left(200);
        }
        return news;
    }
    void expectNothingOfMyCamera(const char* when) {
        for (BotProcess* bot : m_bots)
            EXPECT_EQ(cameraNews(*bot, me(), 0).join('\n').toStdString(), "") << when;
    }

    // The consent alert's button titled `title`, once the alert shows.
    QNBaseButton* alertButton(const QString& title, int timeoutMs = 20000) { return person::buttonTitled(title, m_window, timeoutMs); }

    // My own row's 更多 → 设为主讲人, one press each.
    void makeMyselfPresenter() { person::chooseFromRowMenu(QNContactView::cellOfUser(me()), QNContactViewCell::kMenuSetLecturer); }

    QList<BotProcess*> m_bots;
};

class CameraConsent : public ConsentBase, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(CameraConsent, NothingOfMyCameraReachesAnyoneBeforeIAgree) {
    const ConsentCase c = GetParam();
    enter(c.asker == Asker::MyselfAsHost ? MeetingFixture::hostPassword() : MeetingFixture::attendeePassword());
    if (HasFatalFailure()) return;
    m_bots << m_observer;
    if (c.asker == Asker::MyselfAsHost) {
        makeMyselfPresenter();
        if (HasFatalFailure()) return;
    } else {
        QStringList asks{QStringLiteral("--ask-camera"), QString::number(me()), QStringLiteral("--leave-after"), QStringLiteral("600")};
        if (c.asker == Asker::HostMakesMePresenter) asks << QStringLiteral("--grant-presenter") << QString::number(me());
        BotProcess& host = m_meeting.addBot(QStringLiteral("主持"), asks, MeetingFixture::Standing::Host);
        ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
        m_bots << &host;
    }
    QNBaseButton* answer = alertButton(c.agree ? QStringLiteral("同意") : QStringLiteral("拒绝"));
    ASSERT_TRUE(answer) << "the consent alert";
    // The question stays 5 s; meanwhile the service passes on whatever my
    // engine says.
    pause(5000);
    mark();
    expectNothingOfMyCamera("while the question is up");
    if (c.asker == Asker::HostMakesMePresenter) {
        EXPECT_TRUE(center()->isMyUserRoleLecturer());
    }

    QPointer<QWidget> alert = answer->window();
    person::glideTo(centreOf(answer), 5);
    person::click(person::pointer());
    ASSERT_TRUE(nk::test::waitFor([&] { return !alert || !alert->isVisible(); }, 10000)) << "the alert closes";
    if (c.agree) {
        // The host's activation, held while the camera was closed, comes with it.
        for (BotProcess* bot : m_bots)
            EXPECT_TRUE(nk::test::waitFor(
                [&] {
                    const QList<qint64> statuses = statusesOf(*bot, me(), 0);
                    return !statuses.isEmpty() && (statuses.last() & (kCameraOpen | kVideoActive)) == (kCameraOpen | kVideoActive);
                },
                20000))
                << shown(statusesOf(*bot, me(), 0)).toStdString();
        EXPECT_TRUE(m_observer->waitFor(QStringLiteral("OnVideoJoin"), {{"id", me()}}, 15000));
        EXPECT_TRUE(m_observer->waitFor(QStringLiteral("OnVideoData4Render"), {{"id", me()}}, 20000)) << "my pictures";
        return;
    }
    pause(2000);
    mark();
    expectNothingOfMyCamera("after 拒绝");
    // A stall of the service: my engine resumes its place, my camera stays closed.
    disturb(15000);
    pause(2000);
    mark();
    expectNothingOfMyCamera("after a stall that followed 拒绝");
    EXPECT_EQ(alertButton(QStringLiteral("同意"), 0), nullptr) << "the question came again";
}

INSTANTIATE_TEST_SUITE_P(Askers, CameraConsent,
                         ::testing::Values(ConsentCase{Asker::HostMakesMePresenter, true, "HostMakesMePresenterAndIAgree"},
                                           ConsentCase{Asker::HostOpensMyCamera, false, "HostOpensMyCameraAndIDecline"},
                                           ConsentCase{Asker::MyselfAsHost, false, "MyselfAsHostAndIDecline"}),
                         [](const ::testing::TestParamInfo<ConsentCase>& info) { return std::string(info.param.name); });

// The statuses of `id` at `bot` from line `from` on, and its video
// activation events, as text.
QString videoNewsOf(BotProcess& bot, qint64 id, int from) {
    QStringList news;
    const QStringList lines = bot.lines();
    for (int i = from; i < lines.size(); ++i) {
        const EventRecord record = EventRecord::parse(lines[i]);
        if (record.args.value("id").toInteger() == id && record.event == QLatin1String("OnVideoActived")) news << lines[i].left(200);
    }
    return news.join('\n');
}

// A host makes me presenter and asks for my camera, after making another's
// open camera the active video; I press 拒绝. Later I press 视频 myself: my
// camera opens as any open does, and no bot is told of an active video of
// mine; the other's video stays the active one.
class DeclinedCamera : public ConsentBase {};

TEST_F(DeclinedCamera, MyOwnOpenAfterIDeclinedIsNoActiveVideo) {
    enter(MeetingFixture::attendeePassword());
    if (HasFatalFailure()) return;
    BotProcess& lit = m_meeting.addBot(QStringLiteral("甲"), {QStringLiteral("--camera"), QStringLiteral("--leave-after"), QStringLiteral("600")});
    const qint64 other = lit.joinedUserId();
    ASSERT_NE(other, 0) << lit.errors().toStdString();
    BotProcess& host = m_meeting.addBot(QStringLiteral("主持"),
                                        {QStringLiteral("--ask-camera"), QString::number(other), QStringLiteral("--grant-presenter"),
                                         QString::number(me()), QStringLiteral("--ask-camera"), QString::number(me()),
                                         QStringLiteral("--leave-after"), QStringLiteral("600")},
                                        MeetingFixture::Standing::Host);
    ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
    m_bots << m_observer << &host << &lit;
    const char* names[] = {"the observer", "the host", "甲"};
    const auto othersVideoIsActive = [&](BotProcess& bot) {
        const QList<qint64> statuses = statusesOf(bot, other, 0);
        return !statuses.isEmpty() && (statuses.last() & (kCameraOpen | kVideoActive)) == (kCameraOpen | kVideoActive);
    };
    ASSERT_TRUE(nk::test::waitFor([&] { return othersVideoIsActive(*m_observer); }, 20000))
        << shown(statusesOf(*m_observer, other, 0)).toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleLecturer(); }, 15000)) << "made presenter";

    QNBaseButton* decline = alertButton(QStringLiteral("拒绝"));
    ASSERT_TRUE(decline) << "the consent alert";
    QPointer<QWidget> alert = decline->window();
    // The press goes where the X server shows the button, once the alert
    // holds still there.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    QRect placed;
    int still = 0;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            xs::sync();
            const QRect now = xs::rootRect(xs::Window(alert->winId()));
            still = now == placed && now.contains(centreOf(decline)) ? still + 1 : 0;
            placed = now;
            return still >= 20;  // about 0.2 s
        },
        10000))
        << "the alert did not hold still";
    person::glideTo(centreOf(decline), 5);
    person::click(person::pointer());
    ASSERT_TRUE(nk::test::waitFor([&] { return !alert || !alert->isVisible(); }, 10000)) << "the alert closes";
    mark();
    expectNothingOfMyCamera("after 拒绝");
    QList<int> from;
    for (BotProcess* bot : m_bots) from << bot->lines().size();

    // 视频 on the left toolbar: my camera opens.
    QNLeftToolBarItemView* video = m_meeting.meetingView()->leftToolBarView()->videoItem();
    person::glideTo(centreOf(video->leftBaseButton()), 4);
    person::click(person::pointer());
    awaitMyStatus(kCameraOpen, kCameraOpen);
    EXPECT_EQ(alertButton(QStringLiteral("同意"), 0), nullptr) << "my own open asked me";
    pause(2000);
    mark();
    for (int k = 0; k < m_bots.size(); ++k) {
        BotProcess& bot = *m_bots[k];
        SCOPED_TRACE(names[k]);
        const QList<qint64> mine = statusesOf(bot, me(), 0);
        ASSERT_FALSE(mine.isEmpty());
        EXPECT_TRUE(mine.last() & kCameraOpen) << shown(mine).toStdString();
        for (qint64 status : mine) EXPECT_EQ(status & kVideoActive, 0) << "my statuses: " << shown(mine).toStdString();
        EXPECT_EQ(videoNewsOf(bot, me(), 0).toStdString(), "");
        // The other's video is the active one still, told nothing new.
        EXPECT_TRUE(othersVideoIsActive(bot)) << shown(statusesOf(bot, other, 0)).toStdString();
        EXPECT_EQ(videoNewsOf(bot, other, from[k]).toStdString(), "");
    }
}

// Each on an X server of its own, side by side.
void runOwn(const char* filter) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QString::fromLatin1(filter), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(OwnScreen, DevicesThroughRejoinsAsHost) { runOwn("Roles/DevicesThroughRejoins.*/Host"); }
TEST(OwnScreen, DevicesThroughRejoinsAsPresenter) { runOwn("Roles/DevicesThroughRejoins.*/Presenter"); }
TEST(OwnScreen, DevicesThroughRejoinsAsAttendee) { runOwn("Roles/DevicesThroughRejoins.*/Attendee"); }
TEST(OwnScreen, CameraConsent) { runOwn("Askers/CameraConsent.*"); }
TEST(OwnScreen, DeclinedCamera) { runOwn("DeclinedCamera.*"); }

}  // namespace
