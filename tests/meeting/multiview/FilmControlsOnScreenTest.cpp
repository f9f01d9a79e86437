// Who controls a bot's film, as a person finds it on an X server of the
// test's own under openbox, in a real meeting: its owner or a host. For a
// presenter and for an attendee the buttons are greyed and their presses
// reach nobody (the meeting service would refuse them). A host pauses the
// film, plays it on from where it paused, stops it for everyone and opens
// the document from the selector at once; a play the service refuses says
// so. A departed owner's film leaves the document list. One made host during
// a film controls it at once, and no more once it hands the role on. A film
// played three times, paused by the host in its second pass and played
// again, plays the passes the pause left and then ends for everyone.

#include "EventRecord.h"
#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestMediaFile.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "records/VLLodManager.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNMenu.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNTableView.h"
#include "util/NSContorlUtility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

namespace {

QPoint centreOf(const QWidget* widget) { return person::middleOf(widget); }

// The bot's first `event` from line `from` on; an empty record while none came.
nk::test::EventRecord firstFrom(nk::test::BotProcess& bot, const char* event, int from) {
    // One copy of the log serves both the search and the read, so the index found stays good for
    // `lines.at(at)` even if the bot writes more in between.
    const QStringList lines = bot.lines();
    const int at = nk::test::EventRecord::indexOf(lines, QLatin1String(event), {}, from);
    return at < 0 ? nk::test::EventRecord{} : nk::test::EventRecord::parse(lines.at(at));
}

// Waits for the bot's first `event` from line `from` on and answers the
// position it carries; -1 when none came.
qint64 positionOfNext(nk::test::BotProcess& bot, const char* event, int from, int waitMs = 15000) {
    // The answer of the wait is dropped on purpose: the record is read again below, and a wait
    // that ran out leaves it empty, which becomes -1.
    nk::test::waitFor([&] { return !firstFrom(bot, event, from).event.isEmpty(); }, waitMs);
    const nk::test::EventRecord record = firstFrom(bot, event, from);
    // An event that came without a numeric `currentTime` also gives -1, so a caller's check for 0
    // or more covers both a missing event and a missing position.
    return record.event.isEmpty() ? -1 : record.args.value(QStringLiteral("currentTime")).toInteger(-1);
}

// The position of the bot's last `event`; -1 while none came.
qint64 lastPosition(nk::test::BotProcess& bot, const char* event) {
    // Read from the newest line backwards, so the first match is the latest report. In a film of
    // several passes this position falls back when a new pass begins; it is not the furthest point
    // reached.
    const QStringList lines = bot.lines();
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (const nk::test::EventRecord r = nk::test::EventRecord::parse(*line); r.event == QLatin1String(event))
            return r.args.value(QStringLiteral("currentTime")).toInteger(-1);
    return -1;
}

// Arguments for a bot that shares `film` for a single pass. What a test adds in `more` goes at the
// end, after the common ones.
QStringList filmArguments(const QString& film, const QStringList& more = {}) {
    return QStringList{QStringLiteral("--share-media"), film, QStringLiteral("--media-times"), QStringLiteral("1"),
                       QStringLiteral("--leave-after"), QStringLiteral("150")} +
           more;
}

// The standing the person at the client has in a case, as opposed to the standing of the bots.
enum class Role { Host, Presenter, Attendee };

// One round of the greyed-controls test: `name` goes into the failure trace and the screenshot's
// file name, so it must differ between cases and be fit for a file name.
struct RoleCase {
    const char* name;
    Role role;
    // Whether the pause button, the stop button and the slider are expected to be enabled.
    bool controls;
};

}  // namespace

// Base of the three suites here. It makes the film file for each test and keeps the tests from
// running on a screen that is not their own, since they press through a real pointer and read real
// pixels.
class FilmControlsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a fatal failure in SetUp keeps googletest from running the test body, so the
        // bodies can count on the screen, the directory and the film being there.
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheFilmsControlsByThePointer";
        ASSERT_TRUE(person::available());
        ASSERT_TRUE(m_dir.isValid());
        // The name matters beyond the disk: the document list shows the film under it without the
        // suffix, and a test looks for that row. Thirty seconds leave room to wait for position
        // 5000 and still pause well before the end.
        ASSERT_TRUE(nk::test::writeTestMedia(m_dir.filePath(QStringLiteral("影片.mkv")), 30));
    }
    // Googletest builds a new fixture for each test, so no test sees another's files. The
    // directory outlives the meeting, a local of the test body, and so stays in place while the
    // bots read from it.
    QTemporaryDir m_dir;
};

// Goes through the roles one after the other, each in a meeting of its own that ends with its
// round of the loop. The film is the bot's throughout; only the standing of the person at the
// client changes.
TEST_F(FilmControlsOnScreen, ABotsFilmIsGreyedForAPresenterAndAnAttendee) {
    const RoleCase cases[] = {
        {"presenter", Role::Presenter, false},
        {"attendee", Role::Attendee, false},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        nk::test::MeetingFixture meeting;
        // Both cases listed above join with the attendee password. The presenter becomes one only
        // later, when the host bot grants the role.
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
            // The bot is told whom to raise by user ID on its command line, so the client has to
            // be in the meeting before this bot is started.
            nk::test::BotProcess& host = meeting.addBot(QStringLiteral("主持"),
                                                        {QStringLiteral("--claim-host"), QStringLiteral("--grant-presenter"),
                                                         QString::number(center->myUserID()), QStringLiteral("--leave-after"), QStringLiteral("90")},
                                                        nk::test::MeetingFixture::Standing::Host);
            ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
            ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000)) << "the host bot makes me presenter";
        }
        QNDocumentTitleView* bar = meeting.meetingView()->multiMediaView()->doctitleView();
        // One button serves for pause and play, and its tag tells which it offers: 21 for pause,
        // 20 for play. The tests wait on the tag before a press, because the same press means the
        // opposite in the other state.
        QNBaseButton* pause = bar->playPauseButton();
        QNBaseButton* stop = bar->playStopButton();
        // First the owner's own event, then the client's title bar: if the second wait fails, the
        // film is known to play and the fault lies in what the client shows.
        ASSERT_TRUE(film.waitFor(QStringLiteral("OnLodPlaying"), {}, 20000)) << "the film plays";
        ASSERT_TRUE(nk::test::waitFor([&] { return bar->lodToolSuper()->isVisible() && pause->tag() == 21; }, 15000))
            << "the title bar offers the film's pause";
        EXPECT_EQ(pause->isEnabled(), c.controls);
        EXPECT_EQ(stop->isEnabled(), c.controls);
        EXPECT_EQ(bar->sliderMouseEnabled(), c.controls);
        // Taken before the presses, so the picture shows the controls as they were when their
        // state was checked.
        xs::readScreen(person::placeOf(bar))
            .save(QDir::current().filePath(QStringLiteral("film_controls_%1.png").arg(QLatin1String(c.name))));

        // Presses `button` and tells whether the film's bot logs a further `event` within
        // `waitMs`. The count is taken before the press, so earlier events do not matter. A press
        // that reaches nobody costs the full wait, since only its running out shows that nothing
        // came.
        const auto pressReaches = [&](QNBaseButton* button, const char* event, int waitMs) {
            const int before = film.count(QLatin1String(event));
            person::pressOn(button);
            return nk::test::waitFor([&] { return film.count(QLatin1String(event)) > before; }, waitMs);
        };
        // The presses below are written for greyed controls only. A case that has the controls
        // stops here rather than fail on presses that rightly get through.
        ASSERT_FALSE(c.controls);
        EXPECT_FALSE(pressReaches(pause, "OnLodPause", 4000)) << "a greyed pause reaches the film's owner";
        EXPECT_FALSE(pressReaches(stop, "OnLodPause", 2000)) << "a greyed stop reaches the film's owner";
    }
}

// A suite of its own, so that its runner below can pick it by name and give it a separate X server
// run.
class FilmHostOnScreen : public FilmControlsOnScreen {
protected:
    void SetUp() override {
        // The base would skip as well, but its message names another runner; this one has to come
        // first.
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.AHostsFilmControlsByThePointer";
        // SetUp is virtual and is not chained by googletest: without this call there would be no
        // film to share.
        FilmControlsOnScreen::SetUp();
    }
    QString film() const { return m_dir.filePath(QStringLiteral("影片.mkv")); }
};

// One continuous story in which each step starts from the state the last one left: pause, play,
// stop, open the document, lose the owner, then a film that cannot play. Steps that later ones
// rest on use ASSERT, the others EXPECT, so that a single wrong detail does not hide the rest.
TEST_F(FilmHostOnScreen, AHostPausesPlaysOnFromThePauseStopsAndOpensTheDocument) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::hostPassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    // This bot brings a document besides the film, so that the selector has something to open once
    // the film is stopped.
    nk::test::BotProcess& owner = meeting.addBot(
        QStringLiteral("影片分享"), filmArguments(film(), {QStringLiteral("--open-document"), QStringLiteral("报告.pdf")}),
        nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(owner.joinedUserId(), 0) << owner.errors().toStdString();
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    QNDocumentTitleView* bar = multi->doctitleView();
    QNBaseButton* pause = bar->playPauseButton();
    QNBaseButton* stop = bar->playStopButton();
    ASSERT_TRUE(owner.waitFor(QStringLiteral("OnLodPlaying"), {}, 20000)) << "the film plays";
    ASSERT_TRUE(nk::test::waitFor([&] { return bar->lodToolSuper()->isVisible() && pause->tag() == 21; }, 15000))
        << "the title bar offers the film's pause";
    EXPECT_TRUE(pause->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(bar->sliderMouseEnabled());
    xs::readScreen(person::placeOf(bar)).save(QDir::current().filePath(QStringLiteral("film_controls_host.png")));
    // Some seconds in, so that a start from the beginning is told from one from the pause.
    ASSERT_TRUE(nk::test::waitFor([&] { return lastPosition(owner, "OnLodPlaying") >= 5000; }, 30000));

    // The length of the log before the press. Searching from here finds only what the press
    // brought about; taken after the press, it could lie beyond a quick answer and miss it.
    int mark = owner.lines().size();
    person::pressOn(pause);
    const qint64 pausedAt = positionOfNext(owner, "OnLodPause", mark);
    // The film was already at 5000 ms or later when the button was pressed, so a lower position is
    // wrong. The -1 of a pause that never came fails here too.
    ASSERT_GE(pausedAt, 5000) << "the host's pause reaches the film's owner";
    // The owner hears of the pause before the client's button need have changed. A press made
    // while the tag is still 21 would ask for a pause again, not for play.
    ASSERT_TRUE(nk::test::waitFor([&] { return pause->tag() == 20; }, 10000)) << "the button offers play";

    mark = owner.lines().size();
    person::pressOn(pause);
    const qint64 startedAt = positionOfNext(owner, "OnLodStart", mark);
    ASSERT_GE(startedAt, 0) << "the host's play reaches the film's owner";
    // The slack is smaller than the pause position can be, so a restart cannot pass. Paused at
    // 6200, the film may start anywhere from 4200 to 8200; a start at 0 is 6200 away and fails.
    EXPECT_NEAR(double(startedAt), double(pausedAt), 2000) << "the film goes on from where it paused";
    // The playing report is looked for only after the start's own line, so that a late report from
    // before the play is not taken for the position after it. The line exists, as `startedAt` was
    // just found from the same mark.
    const int startLine = nk::test::EventRecord::indexOf(owner.lines(), QStringLiteral("OnLodStart"), {}, mark);
    const qint64 playsAt = positionOfNext(owner, "OnLodPlaying", startLine + 1);
    EXPECT_NEAR(double(playsAt), double(pausedAt), 2000) << "the owner's position after the play";
    ASSERT_TRUE(nk::test::waitFor([&] { return pause->tag() == 21; }, 10000)) << "the button offers pause again";

    // Stop: the film ends for everyone, counts as running nowhere, and its
    // controls leave the title bar.
    mark = owner.lines().size();
    person::pressOn(stop);
    // The position itself is of no interest here; 0 or more only shows that the stop event came.
    EXPECT_GE(positionOfNext(owner, "OnLodStop", mark), 0) << "the host's stop ends the film for its owner";
    // The client learns of the stop in its own time, apart from the bot, so its count of running
    // films is polled and not read once.
    EXPECT_TRUE(nk::test::waitFor([&] { return !VLLodManager::sharedInstance()->isHasOneLodItemRunning(); }, 10000));
    EXPECT_TRUE(nk::test::waitFor([&] { return bar->lodToolSuper()->isHidden() && multi->lodshareMedia()->isHidden(); }, 10000))
        << "the film's controls stay in the title bar";

    // The selector opens the document at once, and its page shows.
    QNMultiTitleViewManage* titles = QNMultiTitleViewManage::sharedInstance();
    QNPopUpButton* selector = bar->docSelector();
    const auto table = [&] { return titles->doclistView()->documentTableView(); };
    person::pressOn(selector);
    // The menu may not exist until the selector is pressed, so it is tested for null first, and
    // the table is asked for only once the menu is visible.
    ASSERT_TRUE(nk::test::waitFor([&] { return titles->doclistMenu() && titles->doclistMenu()->isVisible() && table()->isVisible(); }, 10000))
        << "the press opens the document list";
    int row = -1;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            // The whole list is read again on each try, as the document's row may come in after
            // the list has opened. `row` keeps its -1 until the name is found.
            for (qint64 r = 0; r < titles->doclistView()->numberOfRowsInTableView(); ++r)
                if (titles->doclistView()->getDocumentItem(r)->itemNameString() == QStringLiteral("报告.pdf")) row = int(r);
            return row >= 0;
        },
        10000));
    person::pressRow(table(), row);
    EXPECT_TRUE(nk::test::waitFor([&] { return !titles->doclistMenu()->isVisible(); }, 5000)) << "the pick closes the list";
    MyDocumentView* document = multi->documentMedia()->documentView();
    // Read once, straight after the list closes: the pick must already have set a current
    // document, where 0 stands for none. The page shown further down is then held against this
    // same ID.
    const quint64 doc = VLDocManager::shareDocumentManager()->currentDocID();
    EXPECT_NE(doc, 0u);
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            // The title alone could change while an old page still stands, so the pane must be
            // showing and its page must belong to the picked document. The page is tested for null
            // before its ID is read.
            return selector->faceTitle() == QStringLiteral("报告.pdf") && !multi->documentMedia()->isHidden() && document->page() &&
                   document->page()->docID() == doc;
        },
        15000))
        << selector->faceTitle().toStdString() << " mode " << multi->viewShowMode();
    MyPageDrawingView* page = document->pageDrawingView();
    // Kept outside the wait so that the last reading is there to be saved when the wait fails as
    // well.
    QImage shown;
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            person::settle(50);
            // The page can be larger than the view it scrolls in. Only the part common to both is
            // read, since outside the view the screen shows other things, which would pass for
            // page content.
            shown = xs::readScreen(person::placeOf(page, person::Still::WindowOnly).intersected(person::placeOf(document, person::Still::WindowOnly)));
            // An area of one single colour counts as a page not drawn yet.
            return !shown.isNull() && !xs::singleColour(shown);
        },
        15000))
        << "the page shows";
    shown.save(QDir::current().filePath(QStringLiteral("film_stopped_document.png")));

    // Its owner gone with its file, the film leaves the list.
    const auto rowNamed = [&](const QString& name) {
        // Answers the first row of that name, or -1. It asks the list view for its items and needs
        // no open menu, so it also serves after the list has closed.
        for (qint64 r = 0; r < titles->doclistView()->numberOfRowsInTableView(); ++r)
            if (titles->doclistView()->getDocumentItem(r)->itemNameString() == name) return int(r);
        return -1;
    };
    // Taken while the bot still runs, to look up its session after the process is gone.
    const qint64 ownerId = owner.joinedUserId();
    owner.terminate();
    ASSERT_TRUE(owner.waitForExit(15000));
    // The process ending and the client seeing the user leave are two events. Only after the
    // second can the film be expected to go from the list.
    ASSERT_TRUE(nk::test::waitFor([&] { return !center->getUserSessionByID(ownerId); }, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return VLLodManager::sharedInstance()->lodmedias().isEmpty() && rowNamed(QStringLiteral("影片")) < 0; }, 15000))
        << "the departed owner's film stays listed";

    // A film whose file cannot play is picked and played: the service
    // refuses the play, and the bar says so.
    {
        // The first 100 bytes of the good film make a file that is there and can be opened but has
        // no film to play. The block ends before the bot is added, which closes both files and
        // puts the bytes on disk.
        QFile in(film()), out(m_dir.filePath(QStringLiteral("坏片.mkv")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.read(100));
    }
    nk::test::BotProcess& broken = meeting.addBot(QStringLiteral("坏片分享"), filmArguments(m_dir.filePath(QStringLiteral("坏片.mkv"))),
                                                  nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(broken.joinedUserId(), 0) << broken.errors().toStdString();
    // The item must have failed before it is picked, so that the play below meets a film already
    // known to be broken.
    ASSERT_TRUE(broken.waitFor(QStringLiteral("OnLodFailed"), {}, 20000)) << "the file fails its item";
    // The role is asked for here and arrives later, so the test presses nothing until the client
    // holds it.
    center->broadcastManager()->changeRoomPresentorWithUserID(center->myUserID());
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000));
    person::pressOn(selector);
    ASSERT_TRUE(nk::test::waitFor([&] { return titles->doclistMenu()->isVisible() && table()->isVisible(); }, 10000));
    row = rowNamed(QStringLiteral("坏片"));
    // A row of -1 cannot be pressed, so the test ends here if the film is not listed.
    ASSERT_GE(row, 0) << "the film's row";
    person::pressRow(table(), row);
    // The button must be enabled as well: a greyed one would swallow the press, and the missing
    // message would then be blamed on the bar.
    ASSERT_TRUE(nk::test::waitFor([&] { return bar->lodToolSuper()->isVisible() && pause->tag() == 20 && pause->isEnabled(); }, 10000))
        << "the picked film offers play";
    person::pressOn(pause);
    const QString refused = QStringLiteral("共享媒体操作被拒绝，请检查后重试");
    QImage bubble;
    // Stays 0 if the bubble never appears, so the failure message tells "not shown" from "shown
    // but badly read".
    double score = 0;
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            QNDismissPopoverController* message = bar->popoverController();
            QNDismissPopoverView* view = message ? message->dismissView() : nullptr;
            // The screen is read only once the right message is up, judged by the view's own text.
            // The reading then proves that the same words can really be seen, at a match of 0.75
            // or better.
            if (!view || !view->isVisible() || view->text() != refused) return false;
            person::settle(50);
            bubble = xs::readScreen(person::placeOf(view, person::Still::WindowOnly));
            score = xs::findText(bubble, refused, view->textLabel()->font()).score;
            return score >= 0.75;
        },
        15000))
        << "the refused play shows nothing (read at " << score << ")";
    bubble.save(QDir::current().filePath(QStringLiteral("film_play_refused.png")));
    const QWidget* window = bar->window();
    xs::readScreen(person::placeOf(window)).save(QDir::current().filePath(QStringLiteral("film_play_refused_window.png")));
}

// The film stands paused while the role moves, so that no event of the
// film's own refits the controls in the meantime.
TEST_F(FilmHostOnScreen, OneMadeHostDuringAFilmControlsItAtOnceAndNoMoreOnceItHandsTheRoleOn) {
    // The client joins as an attendee, is made host by a bot and gives the role back to that bot.
    // The controls are checked in each of the three states.
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // The bot pauses the film by itself, since nobody at the client is allowed to at this point.
    nk::test::BotProcess& owner = meeting.addBot(
        QStringLiteral("影片分享"), filmArguments(film(), {QStringLiteral("--media-pause-after"), QStringLiteral("3")}),
        nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(owner.joinedUserId(), 0) << owner.errors().toStdString();
    QNDocumentTitleView* bar = meeting.meetingView()->multiMediaView()->doctitleView();
    QNBaseButton* pause = bar->playPauseButton();
    QNBaseButton* stop = bar->playStopButton();
    ASSERT_TRUE(owner.waitFor(QStringLiteral("OnLodPause"), {}, 20000)) << "the film plays and pauses";
    ASSERT_TRUE(nk::test::waitFor([&] { return bar->lodToolSuper()->isVisible() && pause->tag() == 20; }, 15000));
    EXPECT_FALSE(pause->isEnabled()) << "an attendee's controls";

    // Added only after the attendee's greyed controls were seen, because this bot hands the host
    // role on as soon as it can.
    nk::test::BotProcess& host = meeting.addBot(QStringLiteral("主持"),
                                                {QStringLiteral("--claim-host"), QStringLiteral("--grant-host"), QString::number(center->myUserID()),
                                                 QStringLiteral("--leave-after"), QStringLiteral("150")},
                                                nk::test::MeetingFixture::Standing::Host);
    ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 20000)) << "the host bot hands me the host role";
    EXPECT_TRUE(nk::test::waitFor([&] { return pause->isEnabled() && stop->isEnabled() && bar->sliderMouseEnabled(); }, 10000))
        << "the new host's controls stay greyed";
    // Play and then pause, so that both are tried and the film stands still again before the role
    // is handed on.
    int mark = owner.lines().size();
    person::pressOn(pause);
    EXPECT_GE(positionOfNext(owner, "OnLodStart", mark), 0) << "the new host's play reaches the film's owner";
    ASSERT_TRUE(nk::test::waitFor([&] { return pause->tag() == 21; }, 10000)) << "the button offers pause";
    mark = owner.lines().size();
    person::pressOn(pause);
    EXPECT_GE(positionOfNext(owner, "OnLodPause", mark), 0) << "the new host's pause reaches the film's owner";
    ASSERT_TRUE(nk::test::waitFor([&] { return pause->tag() == 20; }, 10000)) << "the button offers play";

    // The role handed on, the controls are greyed again.
    center->broadcastManager()->changeRoomHostWithUserID(host.joinedUserId());
    // The loss of the role is waited for first, so that the next wait measures only how the
    // controls follow it.
    ASSERT_TRUE(nk::test::waitFor([&] { return !center->isMyUserRoleOrganizer(); }, 20000));
    EXPECT_TRUE(nk::test::waitFor([&] { return !pause->isEnabled() && !stop->isEnabled() && !bar->sliderMouseEnabled(); }, 10000))
        << "a participant who handed the host role on keeps the controls";
    mark = owner.lines().size();
    person::pressOn(pause);
    // The button still offers play, so a press that got through would show as a start. The check
    // passes only after the whole 4000 ms have gone by without one.
    EXPECT_FALSE(nk::test::waitFor([&] { return !firstFrom(owner, "OnLodStart", mark).event.isEmpty(); }, 4000))
        << "a greyed play reaches the film's owner";
}

// A film played three times, paused from the title bar in its second pass
// and played again from it: the client asks for the passes the pause left
// (the service takes its number), so the second pass goes on from where it
// paused, the third plays from its beginning, and its end ends the film for
// its owner, for a viewer and in the title bar.
class FilmPassesOnScreen : public FilmControlsOnScreen {
protected:
    // The events' `times` counts the passes left, the running one included. With 3 passes it is 3
    // in the first, 2 in the second and 1 in the last, hence the `kPasses - 1` for the second pass
    // below.
    static constexpr int kPasses = 3;
    // Kept short because the test sits through every pass: three of them take 30 seconds.
    static constexpr int kFilmSeconds = 10;
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.AFilmsPassesLeftAfterAPauseByThePointer";
        FilmControlsOnScreen::SetUp();
        ASSERT_TRUE(nk::test::writeTestMedia(film(), kFilmSeconds));
    }
    QString film() const { return m_dir.filePath(QStringLiteral("三遍.mkv")); }
};

namespace {

// The bot's `event` records from line `from` on, before line `to` (-1: all).
QList<nk::test::EventRecord> recordsOf(nk::test::BotProcess& bot, const char* event, int from, int to = -1) {
    // Takes in line `from` and stops before line `to`; a `to` past the end is cut to the log's
    // length. The list is empty when nothing matches, so callers make sure of a record before
    // using `first()`.
    const QStringList lines = bot.lines();
    QList<nk::test::EventRecord> out;
    for (int i = from; i < (to < 0 ? lines.size() : std::min<int>(to, lines.size())); ++i)
        if (const nk::test::EventRecord r = nk::test::EventRecord::parse(lines.at(i)); r.event == QLatin1String(event)) out << r;
    return out;
}

// The film events from line `from` on, one per line, for the failure messages.
QString lodLines(nk::test::BotProcess& bot, int from) { return bot.lines().mid(from).filter(QStringLiteral("OnLod")).join('\n'); }

}  // namespace

TEST_F(FilmPassesOnScreen, AFilmPausedInItsSecondPassPlaysThePassesLeftThenEndsForEveryone) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::hostPassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    // In the meeting before the film's owner, so that it sees the film from the first pass on.
    nk::test::BotProcess& viewer = meeting.addBot(QStringLiteral("观众"), {QStringLiteral("--leave-after"), QStringLiteral("300")});
    ASSERT_NE(viewer.joinedUserId(), 0) << viewer.errors().toStdString();
    nk::test::BotProcess& owner = meeting.addBot(QStringLiteral("影片分享"),
                                                 {QStringLiteral("--share-media"), film(), QStringLiteral("--media-times"),
                                                  QString::number(kPasses), QStringLiteral("--leave-after"), QStringLiteral("300")},
                                                 nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(owner.joinedUserId(), 0) << owner.errors().toStdString();
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    QNDocumentTitleView* bar = multi->doctitleView();
    QNBaseButton* pause = bar->playPauseButton();
    ASSERT_TRUE(owner.waitFor(QStringLiteral("OnLodPlaying"), {}, 20000)) << "the film plays";
    ASSERT_TRUE(nk::test::waitFor([&] { return bar->lodToolSuper()->isVisible() && pause->tag() == 21 && pause->isEnabled(); }, 15000))
        << "the title bar offers the film's pause";

    // Early in the second pass, so that the pause comes in it.
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            // The latest report must have 2 passes left and lie below 10 * 1000 / 3 = 3333 ms. One
            // at 2500 will do and leaves over 7 seconds for the press to land in this pass; one at
            // 3400 will not.
            const QList<nk::test::EventRecord> at = recordsOf(owner, "OnLodPlaying", 0);
            return !at.isEmpty() && at.last().args.value("times").toInt() == kPasses - 1 &&
                   at.last().args.value("currentTime").toInteger() < kFilmSeconds * 1000 / 3;
        },
        kPasses * kFilmSeconds * 1000 + 30000))
        << lodLines(owner, 0).toStdString();
    int mark = owner.lines().size();
    person::pressOn(pause);
    ASSERT_TRUE(owner.waitFor(QStringLiteral("OnLodPause"), {}, 15000)) << "the host's pause reaches the film's owner";
    // The film was not paused before the mark, so the pause just waited for lies after it and
    // `first()` has a record to give.
    const nk::test::EventRecord paused = recordsOf(owner, "OnLodPause", mark).first();
    ASSERT_EQ(paused.args.value("times").toInt(), kPasses - 1) << "paused in the second pass\n" << lodLines(owner, mark).toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return pause->tag() == 20 && pause->isEnabled(); }, 10000)) << "the button offers play";

    // Played again: on from the pause, with the passes it left.
    mark = owner.lines().size();
    // Each bot writes a log of its own length, so a line number from one means nothing in the
    // other.
    const int viewerMark = viewer.lines().size();
    person::pressOn(pause);
    ASSERT_TRUE(nk::test::waitFor([&] { return !recordsOf(owner, "OnLodStart", mark).isEmpty(); }, 15000))
        << "the host's play reaches the film's owner";
    const nk::test::EventRecord started = recordsOf(owner, "OnLodStart", mark).first();
    // 2 is expected here. A client that asked for the film's full number again would show 3.
    EXPECT_EQ(started.args.value("times").toInt(), paused.args.value("times").toInt()) << "the passes the pause left";
    EXPECT_NEAR(double(started.args.value("currentTime").toInteger()), double(paused.args.value("currentTime").toInteger()), 2000)
        << "on from where it paused";
    ASSERT_TRUE(nk::test::waitFor([&] { return pause->tag() == 21; }, 10000)) << "the button offers pause again";

    // The rest of the second pass, the third from its beginning, and then the
    // end, at the film's owner and at a viewer alike.
    const struct {
        const char* who;
        nk::test::BotProcess& bot;
        // The mark in this bot's own log, set just before the film was played again.
        int from;
    } everyone[] = {{"owner", owner, mark}, {"viewer", viewer, viewerMark}};
    for (const auto& p : everyone) {
        SCOPED_TRACE(p.who);
        // Time enough for more passes than are left, so that too many show as such.
        ASSERT_TRUE(p.bot.waitFor(QStringLiteral("OnLodStop"), {}, (kPasses + 1) * kFilmSeconds * 1000 + 30000))
            << lodLines(p.bot, p.from).toStdString();
        const int stopped = nk::test::EventRecord::indexOf(p.bot.lines(), QStringLiteral("OnLodStop"), {}, p.from);
        // Must hold before the next step: `recordsOf` takes a negative end as "the whole log" and
        // would count events after the stop too.
        ASSERT_GE(stopped, 0) << lodLines(p.bot, p.from).toStdString();
        // A skip marks the change to a next pass. With 2 passes left at the play, the rest of the
        // second needs none and the third brings one; a film started over with all 3 would bring
        // two.
        const QList<nk::test::EventRecord> passes = recordsOf(p.bot, "OnLodSkip", p.from, stopped);
        ASSERT_EQ(passes.size(), 1) << "one pass after the one paused\n" << lodLines(p.bot, p.from).toStdString();
        EXPECT_EQ(passes.first().args.value("currentTime").toInteger(), 0) << "the last pass from its beginning";
        EXPECT_EQ(passes.first().args.value("times").toInt(), 1) << "the last pass";
    }
    EXPECT_TRUE(nk::test::waitFor([&] { return !VLLodManager::sharedInstance()->isHasOneLodItemRunning(); }, 10000))
        << "the client counts the film as running";
    EXPECT_TRUE(nk::test::waitFor([&] { return bar->lodToolSuper()->isHidden() && multi->lodshareMedia()->isHidden(); }, 10000))
        << "the film's controls stay in the title bar after its end";
    xs::readScreen(person::placeOf(bar)).save(QDir::current().filePath(QStringLiteral("film_passes_ended.png")));
    // Counted over the owner's whole log, so a refusal at any point of the test shows, even if the
    // film went on to end as expected.
    EXPECT_EQ(nk::test::EventRecord::count(owner.lines(), QStringLiteral("OnLodRefused")), 0) << lodLines(owner, 0).toStdString();
}

// The presses above on an X server of their own, under openbox.
TEST(OwnScreen, TheFilmsControlsByThePointer) {
    // The counterpart of the skip in SetUp. In an ordinary run the suites skip and this test
    // starts them on a new X server; in that inner run this one skips, or it would start another
    // server in turn.
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    // The filter is the fixture class's name, which googletest uses as the suite's name, so the
    // two must be renamed together. The suites derived from this class have names of their own and
    // are not matched.
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("FilmControlsOnScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(OwnScreen, AHostsFilmControlsByThePointer) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("FilmHostOnScreen.*"), true);
    // The inner run's output goes into the message, as its separate failures are not otherwise
    // seen here.
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(OwnScreen, AFilmsPassesLeftAfterAPauseByThePointer) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    // This suite waits through whole passes of a film, so its run takes longer than its single
    // test suggests.
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("FilmPassesOnScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
