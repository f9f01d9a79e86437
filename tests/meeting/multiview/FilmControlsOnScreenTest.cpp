// Who controls a bot's film, as a person finds it on an X server of the
// test's own under openbox, in a real meeting: its owner or a host. A host
// presses pause, play and stop in the title bar and each press reaches the
// film's owner; for a presenter and for an attendee the buttons are greyed
// and their presses reach nobody (the meeting service would refuse them).

#include "MeetingFixture.h"
#include "TestMediaFile.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "center/QNMeetingCenter.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNBaseButton.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

namespace {

QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

enum class Role { Host, Presenter, Attendee };

struct RoleCase {
    const char* name;
    Role role;
    bool controls;
};

}  // namespace

class FilmControlsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheFilmsControlsByThePointer";
        ASSERT_TRUE(person::available());
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(nk::test::writeTestMedia(m_dir.filePath(QStringLiteral("影片.mkv")), 30));
    }
    QTemporaryDir m_dir;
};

TEST_F(FilmControlsOnScreen, ABotsFilmAnswersAHostsPressesAndIsGreyedForAPresenterAndAnAttendee) {
    const RoleCase cases[] = {
        {"host", Role::Host, true},
        {"presenter", Role::Presenter, false},
        {"attendee", Role::Attendee, false},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        nk::test::MeetingFixture meeting;
        const QString password = c.role == Role::Host ? nk::test::MeetingFixture::hostPassword() : nk::test::MeetingFixture::attendeePassword();
        ASSERT_TRUE(meeting.join(QStringLiteral("林一"), password)) << meeting.failure().toStdString();
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        if (c.role == Role::Host) {
            ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
        }
        nk::test::BotProcess& film = meeting.addBot(QStringLiteral("影片分享"),
                                                    {QStringLiteral("--share-media"), m_dir.filePath(QStringLiteral("影片.mkv")),
                                                     QStringLiteral("--media-times"), QStringLiteral("1"), QStringLiteral("--leave-after"), QStringLiteral("90")},
                                                    nk::test::MeetingFixture::Standing::Presenter);
        ASSERT_NE(film.joinedUserId(), 0) << film.errors().toStdString();
        if (c.role == Role::Presenter) {
            nk::test::BotProcess& host = meeting.addBot(QStringLiteral("主持"),
                                                        {QStringLiteral("--claim-host"), QStringLiteral("--grant-presenter"),
                                                         QString::number(center->myUserID()), QStringLiteral("--leave-after"), QStringLiteral("90")},
                                                        nk::test::MeetingFixture::Standing::Host);
            ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
            ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000)) << "the host bot makes me presenter";
        }
        QNDocumentTitleView* bar = meeting.meetingView()->multiMediaView()->doctitleView();
        QNBaseButton* pause = bar->playPauseButton();
        QNBaseButton* stop = bar->playStopButton();
        ASSERT_TRUE(film.waitFor(QStringLiteral("OnLodPlaying"), {}, 20000)) << "the film plays";
        ASSERT_TRUE(nk::test::waitFor([&] { return bar->lodToolSuper()->isVisible() && pause->tag() == 21; }, 15000))
            << "the title bar offers the film's pause";
        EXPECT_EQ(pause->isEnabled(), c.controls);
        EXPECT_EQ(stop->isEnabled(), c.controls);
        EXPECT_EQ(bar->sliderMouseEnabled(), c.controls);
        xs::readScreen(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()))
            .save(QDir::current().filePath(QStringLiteral("film_controls_%1.png").arg(QLatin1String(c.name))));

        const auto pressReaches = [&](QNBaseButton* button, const char* event, int waitMs) {
            const int before = film.count(QLatin1String(event));
            person::click(centreOf(button));
            return nk::test::waitFor([&] { return film.count(QLatin1String(event)) > before; }, waitMs);
        };
        if (!c.controls) {
            EXPECT_FALSE(pressReaches(pause, "OnLodPause", 4000)) << "a greyed pause reaches the film's owner";
            EXPECT_FALSE(pressReaches(stop, "OnLodPause", 2000)) << "a greyed stop reaches the film's owner";
            continue;
        }
        EXPECT_TRUE(pressReaches(pause, "OnLodPause", 10000)) << "the host's pause reaches the film's owner";
        ASSERT_TRUE(nk::test::waitFor([&] { return pause->tag() == 20; }, 10000)) << "the button offers play";
        EXPECT_TRUE(pressReaches(pause, "OnLodStart", 10000)) << "the host's play reaches the film's owner";
        ASSERT_TRUE(nk::test::waitFor([&] { return pause->tag() == 21; }, 10000)) << "the button offers pause again";
        EXPECT_TRUE(pressReaches(stop, "OnLodPause", 10000)) << "the host's stop reaches the film's owner";
    }
}

// The presses above on an X server of their own, under openbox.
TEST(OwnScreen, TheFilmsControlsByThePointer) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("FilmControlsOnScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
