// The annotation tool strip of the title bar shows exactly while I am
// presenter with a document current, whatever moved the role, in a real
// meeting (the meeting service of the test's own, the client joined through
// its login window, bots that print what they are told), every press and
// drag through the X server (XPerson) on an X server of the test's own under
// openbox, the strip read from the X server's screen:
// - Made presenter by a host bot, with a white page and the pen chosen, the
//   service is killed and started again while the host is stopped, and a
//   presenter code's holder takes the role in the new meeting: no strip, no
//   tool, and a drag over the page draws nothing and sends nothing. Once the
//   host is back, its engine gives me the role back: the strip shows again
//   with the pen I had chosen, and a drag reaches a bot as my stroke.
// - Made presenter by a host bot, the service is killed and started again
//   while the host is stopped, and nobody takes the role in the new meeting:
//   my own record of it takes the strip away, while the page of the meeting
//   before is still the current one.
// - As host and presenter, my hand-over of the role to a bot takes the strip
//   away at once, with the pen I had chosen.
// - As host made presenter from my own row, the pen (the rectangle) chosen
//   draws through each rejoin in turn: the service stopped 15 s, stopped
//   25 s, my link lost with the service running, the service restarted. A
//   drag as soon as the page and the strip show again after each, without
//   waiting for the rejoin to settle, reaches a bot as my stroke (my
//   rectangle) and its ink shows; the strip shows the tool chosen, the page
//   draws with it, and its pen options show under it.

#include "EventRecord.h"
#include "LinkCutter.h"
#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "XPerson.h"
#include "XScreen.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/documents/QNPenSelectView.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNContactViewCell.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/NotificationCenter.h"
#include "ui/QNBaseButton.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;
using nk::test::BotProcess;
using nk::test::EventRecord;
using nk::test::MeetingFixture;

constexpr int kWaitMs = 20000;

void pause(int ms) { nk::test::waitFor([] { return false; }, ms); }

// The page the bots open: plain white, 800 x 600.
QString writeWhitePage(const QString& folder) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = folder + QStringLiteral("/白板.png");
    return image.save(path, "png") ? path : QString();
}

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The share of pixels of two screen reads of one size that differ.
double differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 60 ? 1 : 0;
    return double(count) / (a.width() * a.height());
}

// The id `bot` was given by its last join from line `from` on, once it came.
qint64 rejoinedId(BotProcess& bot, int from, int* line = nullptr) {
    qint64 id = 0;
    nk::test::waitFor(
        [&] {
            const QStringList lines = bot.lines();
            for (int i = from; i < lines.size(); ++i)
                if (const EventRecord r = EventRecord::parse(lines[i]); r.matches("OnRoomJoin", {{"result", 0}, {"failover", 1}})) {
                    id = r.args.value("me").toInteger();
                    if (line) *line = i;
                }
            return id != 0;
        },
        60000);
    return id;
}

class ToolsFollowMyRole : public person::OwnScreenTest {
protected:
    void SetUp() override {
        person::OwnScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        m_page = writeWhitePage(m_folder.path());
        ASSERT_FALSE(m_page.isEmpty());
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(QNNotificationName::joinSuccessBroadcastReceive), &m_context,
            [this](const nk::Notification&) { ++m_joins; });
    }
    void TearDown() override { nk::NotificationCenter::defaultCenter().removeObserver(&m_context); }

    QNMeetingCenter* center() const { return QNMeetingCenter::sharedInstance(); }
    qint64 me() const { return center()->myUserID(); }

    void enter(const QString& password) {
        ASSERT_TRUE(m_meeting.join(QStringLiteral("林一"), password)) << m_meeting.failure().toStdString();
        m_window = m_meeting.windowController()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        m_multi = m_meeting.meetingView()->multiMediaView();
        m_view = m_multi->documentMedia()->documentView();
        m_tools = m_multi->doctitleView()->annoToolbar();
        ASSERT_TRUE(m_view && m_tools);
    }

    // In front and active, as after the person's click on its title.
    void activate() {
        if (!m_window->isActiveWindow()) {
            const QRect frame = person::frameOf(m_window);
            person::click(QPoint(frame.center().x(), frame.top() + 5));
        }
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    }

    // Until a white page shows whose document the meeting has.
    void awaitThePage() {
        VLDocManager* docs = VLDocManager::shareDocumentManager();
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                const auto shown = m_view->page();
                return shown && shown->docID() != MyPageDrawingView::kNoID && shown->docID() != 0 &&
                       docs->getDocument(docs->currentDocID());
            },
            kWaitMs))
            << "the page";
        m_overlay = m_view->pageDrawingView()->drawingView();
        ASSERT_TRUE(m_overlay);
        ASSERT_TRUE(nk::test::waitFor([&] { return whiteAt(at(0.5, 0.5)) && whiteAt(at(0.2, 0.8)); }, kWaitMs))
            << "the white page on the screen";
    }

    // A point of the page's lower part (below the pen's pop-over), as
    // fractions of it, in the overlay's Qt coordinates.
    QPoint at(double fx, double fy) const {
        QRect shown = m_overlay->visibleRegion().boundingRect();
        shown.setTop(shown.top() + shown.height() / 2);
        shown.adjust(30, 0, -30, -30);
        return QPoint(shown.left() + int(fx * shown.width()), shown.top() + int(fy * shown.height()));
    }
    QPoint global(QPoint local) const { return person::pointOf(m_overlay, local, person::Still::WindowOnly); }

    bool whiteAt(QPoint local, int radius = 3) const {
        const QImage image = xs::readScreen(QRect(global(local) - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1)));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (distance(image.pixelColor(x, y), Qt::white) > 30) return false;
        return !image.isNull();
    }

    // A host bot that makes me presenter and opens its white page: the page
    // shows, my window is active and the strip shows, held still.
    BotProcess* madePresenterByAHostBot() {
        BotProcess& host = m_meeting.addBot(
            QStringLiteral("主持"), {"--claim-host", "--grant-presenter", QString::number(me()), "--open-document", m_page, "--leave-after", "600"},
            MeetingFixture::Standing::Host);
        EXPECT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
        if (host.joinedUserId() == 0) return nullptr;
        EXPECT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleLecturer(); }, kWaitMs)) << "made presenter";
        if (!center()->isMyUserRoleLecturer()) return nullptr;
        awaitThePage();
        if (HasFatalFailure()) return nullptr;
        activate();
        if (HasFatalFailure()) return nullptr;
        EXPECT_TRUE(person::heldStill(m_tools)) << "the presenter's strip";
        return m_tools->isVisible() ? &host : nullptr;
    }

    // Where the strip shows while it shows, as the X server shows it.
    QRect stripOnScreen() const { return person::placeOf(m_tools); }

    // The stroke of a person's drag: a press, moves, a release.
    QList<QPoint> drag() {
        const QList<QPoint> path{at(0.2, 0.3), at(0.6, 0.3), at(0.7, 0.8)};
        person::moveTo(global(path.front()));
        person::press();
        for (qsizetype i = 1; i < path.size(); ++i) person::glideTo(global(path[i]), 10);
        person::release();
        return path;
    }

    // The pen from the strip, then a drag that `bot` receives as my stroke.
    void drawWithThePen(BotProcess& bot) {
        QNBaseButton* pen = m_tools->toolItemPen();
        ASSERT_TRUE(person::heldStill(pen)) << "the pen on the strip";
        person::pressOn(pen);
        ASSERT_TRUE(nk::test::waitFor([&] { return m_overlay->selectTag() == MyAnnoDrawingView::kToolPen; }, kWaitMs)) << "the pen";
        strokeReaches(bot);
    }

    // A drag with the tool chosen that `bot` receives as my stroke.
    void strokeReaches(BotProcess& bot) {
        const QJsonObject ended{{"type", 16}, {"owner", me()}, {"step", 3}};
        const int before = bot.count("OnDocReceiveAnno", ended);
        drag();
        EXPECT_TRUE(nk::test::waitFor([&] { return bot.count("OnDocReceiveAnno", ended) > before; }, kWaitMs))
            << "my stroke at the bot\n" << bot.lines().filter("Anno").join('\n').toStdString();
    }

    // A room key written after everything my client did so far: once `bot`
    // has it, the service has passed on whatever those requests carried.
    void mark(BotProcess& bot) {
        ++m_marks;
        drainEvents();
        ASSERT_TRUE(center()->broadcastManager()->setBroadcastInfo(QStringLiteral("tools.mark"), m_marks));
        ASSERT_TRUE(bot.waitFor(QStringLiteral("OnRoomData"), {{"key", "tools.mark"}, {"value", m_marks}}, kWaitMs)) << "the mark";
    }

    // As host: 设为主讲人 from my own row's menu, 拒绝 for my camera.
    void becomePresenterFromMyRow() {
        person::chooseFromRowMenu(QNContactView::cellOfUser(me()), QNContactViewCell::kMenuSetLecturer);
        if (HasFatalFailure()) return;
        if (QNBaseButton* decline = person::buttonTitled(QStringLiteral("拒绝"), m_window, 10000)) {
            QPointer<QWidget> alert = decline->window();
            person::press(decline);
            ASSERT_TRUE(nk::test::waitFor([&] { return !alert || !alert->isVisible(); }, kWaitMs)) << "the camera's question closes";
        }
        ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleLecturer(); }, kWaitMs)) << "presenter";
        activate();
    }

    // The strip shows `tag` chosen, the page draws with it and its pen
    // options show under it.
    void expectChosen(qint64 tag, const char* when) {
        QNPenSelectView* options = m_multi->penSelectView();
        // The page and the pen options hear of a choice from a call the strip queues.
        nk::test::waitFor(
            [&] {
                return m_tools->isVisible() && m_tools->buttonWithTag(tag)->state() == 1 && m_overlay->selectTag() == tag &&
                       options->isVisible() && options->selectForTag() == tag;
            },
            kWaitMs);
        EXPECT_TRUE(m_tools->isVisible()) << "the strip " << when;
        EXPECT_EQ(m_tools->buttonWithTag(tag)->state(), 1) << "the strip's tool " << when;
        EXPECT_EQ(m_overlay->selectTag(), tag) << "the page's tool " << when;
        EXPECT_TRUE(options->isVisible()) << "the pen options " << when;
        EXPECT_EQ(options->selectForTag(), tag) << "the pen options' tool " << when;
    }

    // A drag with tool `tag` in column `column` (0 to 4) of the page's upper
    // part (above the banners a join and a new presenter show), white before:
    // `bot` receives it as my stroke (my rectangle), and its ink shows on
    // the screen.
    void drawReaches(qint64 tag, int column, BotProcess& bot, const char* when) {
        const QRect shown = m_overlay->visibleRegion().boundingRect();
        const auto point = [&](double fx, double fy) {
            return QPoint(shown.left() + int(fx * shown.width()), shown.top() + int(fy * shown.height()));
        };
        const double left = 0.04 + 0.19 * column;
        const QPoint from = point(left, 0.08), turn = point(left + 0.1, 0.08), to = point(left + 0.14, 0.32);
        const bool pen = tag == MyAnnoDrawingView::kToolPen;
        // On the pen's path (which it draws left of and below the pointer),
        // or on the rectangle's top and left edges.
        const int shift = int(MyAnnoDrawingView::kFreehandShift);
        const QPoint below(-shift, shift);
        const QList<QPoint> inked = pen ? QList<QPoint>{(from + turn) / 2 + below, (turn + to) / 2 + below}
                                        : QList<QPoint>{QPoint((from.x() + to.x()) / 2, from.y()), QPoint(from.x(), (from.y() + to.y()) / 2)};
        for (const QPoint& p : inked)
            if (!whiteAt(p)) {
                m_meeting.saveGrab(QStringLiteral(NK_BUILD_DIR "/tools-rejoin-not-white.png"));
                FAIL() << "ink before the drag at " << p.x() << "," << p.y() << " " << when;
            }
        // My records of the tool at `bot`: a pen stroke's end, or the whole
        // stroke when the bot was still on its own way back and has it with
        // the page.
        const auto records = [&] {
            QSet<qint64> ids;
            for (const QString& line : bot.lines())
                if (const EventRecord r = EventRecord::parse(line);
                    r.matches("OnDocReceiveAnno", {{"type", pen ? 16 : 6}, {"owner", me()}}) &&
                    (!pen || r.args.value("step").toInteger() == 3 || r.args.value("step").toInteger() == 0))
                    ids.insert(r.args.value("anno").toInteger());
            return ids;
        };
        const QSet<qint64> before = records();
        person::moveTo(global(from));
        person::press();
        if (pen) person::glideTo(global(turn), 10);
        person::glideTo(global(to), 10);
        person::release();
        // The bot may still be on its way back after a long stall.
        EXPECT_TRUE(nk::test::waitFor([&] { return !(records() - before).isEmpty(); }, 60000))
            << "my stroke at the bot " << when << "\n" << bot.lines().filter("Anno").join('\n').toStdString();
        for (const QPoint& p : inked)
            EXPECT_TRUE(nk::test::waitFor([&] { return !whiteAt(p, 2); }, kWaitMs)) << "no ink at " << p.x() << "," << p.y() << " " << when;
    }

    // As host made presenter, with `tag` chosen from the strip: a drag
    // reaches the board; then after each rejoin a drag as soon as the page
    // and the strip show again.
    void drawsThroughEachRejoin(qint64 tag) {
        enter(MeetingFixture::hostPassword());
        if (HasFatalFailure()) return;
        ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleOrganizer(); }, kWaitMs));
        BotProcess& board = m_meeting.addBot(QStringLiteral("白板"), {"--open-document", m_page, "--leave-after", "900"});
        ASSERT_NE(board.joinedUserId(), 0) << board.errors().toStdString();
        awaitThePage();
        if (HasFatalFailure()) return;
        activate();
        if (HasFatalFailure()) return;
        becomePresenterFromMyRow();
        if (HasFatalFailure()) return;
        QNBaseButton* tool = m_tools->buttonWithTag(tag);
        ASSERT_TRUE(person::heldStill(tool)) << "the tool on the strip";
        person::pressOn(tool);
        ASSERT_TRUE(nk::test::waitFor([&] { return m_overlay->selectTag() == tag; }, kWaitMs)) << "the tool chosen";
        expectChosen(tag, "as chosen");
        drawReaches(tag, 0, board, "as chosen");
        if (HasFailure()) return;

        enum class Rejoin { Stall15, Stall25, LostLink, Restart };
        const struct {
            Rejoin rejoin;
            const char* name;
        } rejoins[] = {
            {Rejoin::Stall15, "after the service stopped 15 s"},
            {Rejoin::Stall25, "after the service stopped 25 s"},
            {Rejoin::LostLink, "after my link was lost"},
            {Rejoin::Restart, "after the service restarted"},
        };
        int column = 0;
        for (const auto& r : rejoins) {
            const int joins = m_joins;
            switch (r.rejoin) {
            case Rejoin::Stall15:
            case Rejoin::Stall25: {
                m_meeting.service().freeze(true);
                const struct Thaw {
                    MeetingFixture& meeting;
                    ~Thaw() { meeting.service().freeze(false); }
                } thaw{m_meeting};
                pause(r.rejoin == Rejoin::Stall15 ? 15000 : 25000);
                break;
            }
            case Rejoin::LostLink: ASSERT_GE(cutTcpConnections(m_meeting.service().port()), 1) << r.name; break;
            case Rejoin::Restart: ASSERT_TRUE(m_meeting.service().restart()) << m_meeting.service().log().toStdString(); break;
            }
            ASSERT_TRUE(nk::test::waitFor([&] { return m_joins > joins && me() != 0; }, 90000)) << "no rejoin " << r.name;
            // As soon as the page and the strip show again.
            awaitThePage();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleLecturer() && m_tools->isVisible(); }, 90000))
                << "the strip " << r.name;
            m_meeting.saveGrab(QStringLiteral(NK_BUILD_DIR "/tools-rejoin-%1-%2.png").arg(tag).arg(++column));
            expectChosen(tag, r.name);
            activate();
            if (HasFatalFailure()) return;
            drawReaches(tag, column, board, r.name);
            m_meeting.saveGrab(QStringLiteral(NK_BUILD_DIR "/tools-rejoin-%1-%2-drawn.png").arg(tag).arg(column));
            // The next rejoin starts from a tool that draws.
            if (HasFailure()) return;
        }
    }

    MeetingFixture m_meeting;
    QTemporaryDir m_folder;
    QString m_page;
    QWidget* m_window = nullptr;
    QNMeetingMultiMediaView* m_multi = nullptr;
    MyDocumentView* m_view = nullptr;
    MyAnnoDrawingView* m_overlay = nullptr;
    QNDocumentToolbar* m_tools = nullptr;
    QObject m_context;
    int m_joins = 0;
    qint64 m_marks = 0;
};

TEST_F(ToolsFollowMyRole, AfterARestartInWhichTheRoleWentToACodeHolderNoStripAndADragSendsNothing) {
    enter(MeetingFixture::attendeePassword());
    if (HasFatalFailure()) return;
    BotProcess& holder = m_meeting.addBot(QStringLiteral("持码"), {"--leave-after", "600"}, MeetingFixture::Standing::Presenter);
    ASSERT_NE(holder.joinedUserId(), 0) << holder.errors().toStdString();
    BotProcess* made = madePresenterByAHostBot();
    if (!made) return;
    BotProcess& host = *made;
    const QRect strip = stripOnScreen();
    drawWithThePen(host);
    if (HasFatalFailure()) return;
    const QImage shown = xs::readScreen(strip);

    // The host is away while the service is killed and started again.
    host.freeze(true);
    const struct Thaw {
        BotProcess& bot;
        ~Thaw() { bot.freeze(false); }
    } thaw{host};
    const int joins = m_joins;
    const int holderFrom = holder.lines().size();
    ASSERT_TRUE(m_meeting.service().restart(true)) << m_meeting.service().log().toStdString();
    // My id in the new meeting may be the one I had: the first back gets the first id.
    ASSERT_TRUE(nk::test::waitFor([&] { return m_joins > joins && me() != 0; }, 90000)) << "my rejoin";
    int holderBack = 0;
    const qint64 holderId = rejoinedId(holder, holderFrom, &holderBack);
    ASSERT_NE(holderId, 0) << holder.lines().mid(holderFrom).join('\n').toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return center()->getCurrentUserRoleLecturer() == holderId && !center()->isMyUserRoleLecturer(); },
                                  kWaitMs))
        << "the code holder holds the role";
    // A page in the new meeting.
    BotProcess& board = m_meeting.addBot(QStringLiteral("白板"), {"--open-document", m_page, "--leave-after", "600"});
    ASSERT_NE(board.joinedUserId(), 0) << board.errors().toStdString();
    awaitThePage();
    if (HasFatalFailure()) return;

    EXPECT_FALSE(m_tools->isVisible()) << "the strip shows without the role";
    EXPECT_NE(m_overlay->selectTag(), MyAnnoDrawingView::kToolPen) << "the pen stays chosen";
    EXPECT_TRUE(nk::test::waitFor([&] { return differing(xs::readScreen(strip), shown) > 0.2; }, kWaitMs))
        << "the screen shows the strip";
    activate();
    const QList<QPoint> path = drag();
    mark(holder);
    mark(board);
    // What they received in the new meeting: nobody else draws there, and
    // my id may be one I or another had in the meeting before.
    for (const auto& [bot, from] : {std::pair<BotProcess*, int>{&holder, holderBack}, {&board, 0}}) {
        const QStringList since = bot->lines().mid(from);
        EXPECT_EQ(since.filter(QStringLiteral("OnDocReceiveAnno")).count(), 0) << since.filter("Anno").join('\n').toStdString();
    }
    for (const QPoint& p : {(path[0] + path[1]) / 2, (path[1] + path[2]) / 2, (path[1] + path[2]) / 2 + QPoint(-12, 12)})
        EXPECT_TRUE(whiteAt(p)) << "ink at " << p.x() << "," << p.y();
    m_meeting.saveGrab(QStringLiteral(NK_BUILD_DIR "/tools-after-restart.png"));

    // The host back: its engine gives the role back to the participant it
    // made presenter, and the strip shows as it showed, its pen chosen as
    // before, and a drag draws.
    host.freeze(false);
    ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleLecturer(); }, 90000)) << "the role given back";
    ASSERT_TRUE(person::heldStill(m_tools)) << "the strip";
    EXPECT_TRUE(nk::test::waitFor([&] { return differing(xs::readScreen(stripOnScreen()), shown) < 0.05; }, kWaitMs))
        << "the screen shows the strip as before, the pen chosen";
    EXPECT_EQ(center()->getCurrentUserRoleLecturer(), me());
    ASSERT_TRUE(nk::test::waitFor([&] { return m_overlay->selectTag() == MyAnnoDrawingView::kToolPen; }, kWaitMs))
        << "the pen I had chosen";
    EXPECT_EQ(m_tools->toolItemPen()->state(), 1);
    activate();
    if (HasFatalFailure()) return;
    strokeReaches(board);
    m_meeting.saveGrab(QStringLiteral(NK_BUILD_DIR "/tools-role-back.png"));
}

// Nobody takes the role in the new meeting and nobody gives it back (the
// host, who opened the page, is stopped): my own record of the new meeting
// is the only word on my role, and it takes the strip away while the page
// of the meeting before is still the current one (it goes only once things
// have settled without its opener).
TEST_F(ToolsFollowMyRole, NobodyHoldingTheRoleAfterARestartMyOwnRecordTakesTheStripAway) {
    enter(MeetingFixture::attendeePassword());
    if (HasFatalFailure()) return;
    BotProcess* made = madePresenterByAHostBot();
    if (!made) return;
    BotProcess& host = *made;
    const QRect strip = stripOnScreen();
    const QImage shown = xs::readScreen(strip);
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    const quint64 before = docs->currentDocID();
    ASSERT_NE(before, 0u);

    // What the bar was when my record of the new meeting came.
    struct {
        bool seen = false;
        bool strip = false;
        bool presenter = false;
        qint64 presenterId = -1;
        quint64 doc = 0;
    } atMyRecord;
    const int joins = m_joins;
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNNotificationName::didReceiveOtherUser), &m_context, [&](const nk::Notification& n) {
            const QString id = n.object.value_or(QVariantMap()).value(QStringLiteral("newUserID")).toString();
            if (atMyRecord.seen || m_joins == joins || id != QString::number(me())) return;
            atMyRecord = {true, m_tools->isVisible(), center()->isMyUserRoleLecturer(), center()->getCurrentUserRoleLecturer(),
                          docs->currentDocID()};
        });
    host.freeze(true);
    const struct Thaw {
        BotProcess& bot;
        ~Thaw() { bot.freeze(false); }
    } thaw{host};
    ASSERT_TRUE(m_meeting.service().restart(true)) << m_meeting.service().log().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return atMyRecord.seen; }, 90000)) << "my record in the new meeting";
    // No strip on the screen while the page of the meeting before is still
    // the current one (a machine slow enough for that page to go first
    // leaves the word to what the bar was at my record).
    QImage after;
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            person::settle(50);
            after = xs::readScreen(strip);
            return differing(after, shown) > 0.2 && (docs->currentDocID() == before || !atMyRecord.strip);
        },
        kWaitMs))
        << "the screen shows the strip over the page of the meeting before";
    after.save(QStringLiteral(NK_BUILD_DIR "/tools-own-record-after-restart.png"));
    m_meeting.saveGrab(QStringLiteral(NK_BUILD_DIR "/tools-own-record-after-restart-window.png"));

    EXPECT_FALSE(atMyRecord.presenter) << "presenter in the new meeting";
    EXPECT_EQ(atMyRecord.presenterId, 0) << "somebody holds the role in the new meeting";
    EXPECT_EQ(atMyRecord.doc, before) << "the page of the meeting before had gone when my record came";
    EXPECT_FALSE(atMyRecord.strip) << "the strip stays with my own record of the new meeting saying I am no presenter";
    EXPECT_FALSE(m_tools->isVisible());
}

TEST_F(ToolsFollowMyRole, MyHandOverToAnotherTakesTheStripAwayAtOnce) {
    enter(MeetingFixture::hostPassword());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleOrganizer(); }, kWaitMs));
    BotProcess& board = m_meeting.addBot(QStringLiteral("白板"), {"--open-document", m_page, "--leave-after", "600"});
    const qint64 boardId = board.joinedUserId();
    ASSERT_NE(boardId, 0) << board.errors().toStdString();
    awaitThePage();
    if (HasFatalFailure()) return;
    activate();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(m_tools->isVisible()) << "a host without the presenter role has no strip";

    becomePresenterFromMyRow();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(person::heldStill(m_tools)) << "the presenter's strip";
    const QRect strip = stripOnScreen();
    const QImage shown = xs::readScreen(strip);
    drawWithThePen(board);
    if (HasFatalFailure()) return;

    person::chooseFromRowMenu(QNContactView::cellOfUser(boardId), QNContactViewCell::kMenuSetLecturer);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(nk::test::waitFor([&] { return !center()->isMyUserRoleLecturer(); }, kWaitMs)) << "handed over";
    EXPECT_FALSE(m_tools->isVisible()) << "the strip with the role gone";
    // The page hears of the pen put down from a call the strip queues.
    EXPECT_TRUE(nk::test::waitFor([&] { return m_overlay->selectTag() != MyAnnoDrawingView::kToolPen; }, kWaitMs))
        << "the pen stays chosen";
    EXPECT_TRUE(nk::test::waitFor([&] { return differing(xs::readScreen(strip), shown) > 0.2; }, kWaitMs))
        << "the screen shows the strip";
}

TEST_F(ToolsFollowMyRole, ThePenDrawsAtOnceAfterEachRejoin) { drawsThroughEachRejoin(MyAnnoDrawingView::kToolPen); }
TEST_F(ToolsFollowMyRole, TheRectangleDrawsAtOnceAfterEachRejoin) { drawsThroughEachRejoin(MyAnnoDrawingView::kToolRect); }

// Each on an X server of its own, under openbox.
void runOwn(const char* filter) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QString::fromLatin1(filter), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(OwnScreen, ToolsFollowMyRoleThroughARestart) { runOwn("ToolsFollowMyRole.AfterARestart*"); }
TEST(OwnScreen, ToolsFollowMyHandOver) { runOwn("ToolsFollowMyRole.MyHandOver*"); }
TEST(OwnScreen, ToolsFollowMyOwnRecordThroughARestart) { runOwn("ToolsFollowMyRole.NobodyHolding*"); }
TEST(OwnScreen, ThePenDrawsThroughEachRejoin) { runOwn("ToolsFollowMyRole.ThePenDraws*"); }
TEST(OwnScreen, TheRectangleDrawsThroughEachRejoin) { runOwn("ToolsFollowMyRole.TheRectangleDraws*"); }

}  // namespace
