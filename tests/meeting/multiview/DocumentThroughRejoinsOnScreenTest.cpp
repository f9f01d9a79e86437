// The open document through a rejoin, on an X server of the test's own under
// openbox, in a real meeting with bots; what the person sees is read from the
// X server and the page list is used through the pointer.
// - A 15 s stall of the service (my engine resumes my place), 报告.pdf open
//   beside two played films of one name and a third of that name playing
//   through the stall: once that film has ended, the document stays listed
//   and chosen under its id, its page shown and counted in the page box, well
//   after the rejoin has settled; a page turned from the page list reaches
//   the bots.
// - A restart of the service, 报告.pdf mine (opened as presenter) while one
//   film has played and another plays: my engine opens it again in the new
//   meeting under a new id, and it is chosen with its page shown and its page
//   count, alone in the list; a page turned from the page list reaches a bot.
// - A restart after 报告.pdf's opener left: nobody opens it again, so none
//   shows: no page of it, the selector without it, the page box and the list
//   empty, and its name may be opened again. When a presenter opens 报告.pdf
//   in the new meeting it is chosen with its page shown and counted, and a
//   page turned from the page list reaches the bots.

#include "MeetingFixture.h"
#include "TestMediaFile.h"
#include "TestSupport.h"
#include "PersonInMeeting.h"
#include "XPerson.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/documents/QNDocSelectPageView.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/NotificationCenter.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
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

const QString kDocument = QStringLiteral("报告.pdf");
const QString kFilm = QStringLiteral("影片");
const QString kNoDocument = QStringLiteral("点击选择将要打开的文件...");

void pause(int ms) { nk::test::waitFor([] { return false; }, ms); }

void save(const QImage& image, const QString& name) {
    image.save(QDir::current().filePath(QStringLiteral("document_rejoin_%1.png").arg(name)));
}

QRect onScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// `text` in `widget`'s box on the X server's screen, in the bar's 13-point font.
bool reads(const QWidget* widget, const QString& text, const QString& name) {
    double score = 0;
    const bool found = nk::test::waitFor(
        [&] {
            person::settle(50);
            score = xs::findText(xs::readScreen(onScreen(widget)), text, NSContorlUtility::systemFont(13)).score;
            return score >= 0.75;
        },
        10000);
    save(xs::readScreen(onScreen(widget).adjusted(-40, -20, 40, 20)), name);
    if (!found) ADD_FAILURE() << text.toStdString() << " reads at " << score << " (" << name.toStdString() << ")";
    return found;
}

// The film ids the media list holds.
QStringList films() {
    QStringList ids;
    for (const QString& id : VLLodManager::sharedInstance()->lodmedias().keys())
        if (const auto item = VLLodManager::sharedInstance()->getLiveodItem(id); item && item->strName() == kFilm) ids << id;
    return ids;
}

}  // namespace

class DocumentThroughRejoinsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheOpenDocumentThroughRejoins";
        ASSERT_TRUE(person::available());
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(QNNotificationName::joinSuccessBroadcastReceive), &m_context,
            [this](const nk::Notification&) { ++m_joins; });
        ASSERT_TRUE(m_meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::hostPassword())) << m_meeting.failure().toStdString();
        ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleOrganizer(); }, 15000));
        m_multi = m_meeting.meetingView()->multiMediaView();
        m_bar = m_multi->doctitleView();
    }
    void TearDown() override { nk::NotificationCenter::defaultCenter().removeObserver(&m_context); }

    static QNMeetingCenter* center() { return QNMeetingCenter::sharedInstance(); }
    static QNMultiTitleViewManage* titles() { return QNMultiTitleViewManage::sharedInstance(); }
    QNPopUpButton* selector() const { return m_bar->docSelector(); }
    QNPopUpButton* pageBox() const { return m_bar->docPageSelector(); }

    nk::test::BotProcess& opener(const QString& name) {
        return m_meeting.addBot(name, {QStringLiteral("--open-document"), kDocument, QStringLiteral("--leave-after"), QStringLiteral("400")},
                                nk::test::MeetingFixture::Standing::Presenter);
    }
    // A bot sharing a film of `seconds` named 影片, played once.
    nk::test::BotProcess& filmBot(const QString& name, double seconds) {
        auto dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->filePath(kFilm + QStringLiteral(".mkv"));
        EXPECT_TRUE(nk::test::writeTestMedia(path, seconds));
        m_dirs.push_back(std::move(dir));
        return m_meeting.addBot(name,
                                {QStringLiteral("--share-media"), path, QStringLiteral("--media-times"), QStringLiteral("1"),
                                 QStringLiteral("--leave-after"), QStringLiteral("400")},
                                nk::test::MeetingFixture::Standing::Presenter);
    }

    // A film played to its end, then another playing with the selector on
    // it; `played` is the bot whose film ended.
    void playAFilmThenAnother(nk::test::BotProcess** played) {
        nk::test::BotProcess& first = filmBot(QStringLiteral("影片一"), 3);
        ASSERT_NE(first.joinedUserId(), 0) << first.errors().toStdString();
        ASSERT_TRUE(first.waitFor(QStringLiteral("OnLodStop"), {}, 30000)) << "the first film ends";
        *played = &first;
        nk::test::BotProcess& playing = filmBot(QStringLiteral("影片二"), 60);
        ASSERT_NE(playing.joinedUserId(), 0) << playing.errors().toStdString();
        ASSERT_TRUE(playing.waitFor(QStringLiteral("OnLodPlaying"), {}, 30000)) << "the second film plays";
        ASSERT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kFilm; }, 15000)) << selector()->faceTitle().toStdString();
    }

    // A 15 s stall of the service (`stallMs` > 0) or its restart, then my rejoin.
    void disturb(int stallMs) {
        const int joins = m_joins;
        if (stallMs > 0) {
            m_meeting.service().freeze(true);
            pause(stallMs);
            m_meeting.service().freeze(false);
        } else {
            ASSERT_TRUE(m_meeting.service().restart()) << m_meeting.service().log().toStdString();
        }
        ASSERT_TRUE(nk::test::waitFor([&] { return m_joins > joins; }, 90000)) << "no join after the service came back";
    }

    // The page of document `doc` shows in the document pane, read from the screen.
    void expectPageShown(quint64 doc, const QString& name) {
        MyDocumentView* document = m_multi->documentMedia()->documentView();
        EXPECT_TRUE(nk::test::waitFor([&] { return !m_multi->documentMedia()->isHidden() && document->page() && document->page()->docID() == doc; },
                                      15000))
            << "the pane shows page " << (document->page() ? qint64(document->page()->docID()) : -1);
        MyPageDrawingView* page = document->pageDrawingView();
        QImage shown;
        EXPECT_TRUE(nk::test::waitFor(
            [&] {
                person::settle(50);
                shown = xs::readScreen(onScreen(page).intersected(onScreen(document)));
                return !shown.isNull() && !xs::singleColour(shown);
            },
            15000))
            << "the page shows";
        save(xs::readScreen(onScreen(document)), name);
    }

    // The document list's rows by name.
    QStringList rows() const {
        QNDocumentItemView* list = titles()->doclistView();
        list->reloadData();
        QStringList names;
        for (int r = 0; r < list->numberOfRowsInTableView(); ++r) names << list->getDocumentItem(r)->itemNameString();
        return names;
    }

    // The host's making of me presenter.
    static bool becomePresenter() {
        center()->broadcastManager()->changeRoomPresentorWithUserID(center()->myUserID());
        return nk::test::waitFor([&] { return center()->isMyUserRoleLecturer(); }, 15000);
    }

    // As presenter: the page list opened by a press, its second row pressed:
    // `bot` is told of the turn of `doc` and the page box reads 2/3.
    // Page `page` (0 the first of three) chosen from the page list, as
    // presenter: the turn reaches `bot` and the page box counts it.
    void turnToPage(quint64 doc, nk::test::BotProcess& bot, int page) {
        ASSERT_TRUE(becomePresenter());
        QNTableView* table = titles()->docpageView()->selectTableView();
        person::click(onScreen(pageBox()).center());
        ASSERT_TRUE(nk::test::waitFor([&] { return titles()->docpageMenu() && titles()->docpageMenu()->isVisible() && table->isVisible(); }, 10000))
            << "the press opens the page list";
        ASSERT_TRUE(nk::test::waitFor([&] { return titles()->docpageView()->numberOfRowsInTableView() == 3; }, 5000));
        person::settle(100);
        const QJsonObject turn{{QStringLiteral("doc"), qint64(doc)}, {QStringLiteral("page"), page}};
        const int before = bot.count(QStringLiteral("OnDocGotoPage"), turn);
        person::pressRow(table, page);
        EXPECT_TRUE(nk::test::waitFor([&] { return bot.count(QStringLiteral("OnDocGotoPage"), turn) > before; }, 15000))
            << "the page turn reaches the bots";
        const QString counted = QStringLiteral("%1/3").arg(page + 1);
        EXPECT_TRUE(nk::test::waitFor([&] { return pageBox()->faceTitle() == counted; }, 10000)) << pageBox()->faceTitle().toStdString();
        reads(pageBox(), counted, QStringLiteral("turned"));
        save(xs::readScreen(onScreen(selector()->window())), QStringLiteral("turned_window"));
    }

    nk::test::MeetingFixture m_meeting;
    QNMeetingMultiMediaView* m_multi = nullptr;
    QNDocumentTitleView* m_bar = nullptr;
    std::vector<std::unique_ptr<QTemporaryDir>> m_dirs;
    QObject m_context;
    int m_joins = 0;
};

TEST_F(DocumentThroughRejoinsOnScreen, AStallOfTheServiceLeavesTheDocumentChosenWithItsPage) {
    nk::test::BotProcess& bot = opener(QStringLiteral("主讲"));
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kDocument; }, 15000));
    const quint64 doc = VLDocManager::shareDocumentManager()->currentDocID();
    ASSERT_NE(doc, 0u);
    for (const QString& name : {QStringLiteral("影片一"), QStringLiteral("影片二")}) {
        nk::test::BotProcess& film = filmBot(name, 3);
        ASSERT_NE(film.joinedUserId(), 0) << film.errors().toStdString();
        ASSERT_TRUE(film.waitFor(QStringLiteral("OnLodStop"), {}, 30000)) << name.toStdString() << "'s film ends";
    }
    ASSERT_TRUE(nk::test::waitFor([&] { return films().size() == 2 && m_multi->lodshareMedia()->isHidden(); }, 15000));
    ASSERT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kDocument && pageBox()->faceTitle() == QStringLiteral("1/3"); }, 15000))
        << selector()->faceTitle().toStdString() << " " << pageBox()->faceTitle().toStdString();
    // A third of the name plays through the stall, to its end.
    nk::test::BotProcess& playing = filmBot(QStringLiteral("影片三"), 24);
    ASSERT_NE(playing.joinedUserId(), 0) << playing.errors().toStdString();
    ASSERT_TRUE(playing.waitFor(QStringLiteral("OnLodPlaying"), {}, 30000)) << "the third film plays";
    ASSERT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kFilm; }, 15000)) << selector()->faceTitle().toStdString();

    disturb(15000);
    ASSERT_TRUE(playing.waitFor(QStringLiteral("OnLodStop"), {}, 60000)) << "the third film ends";
    EXPECT_TRUE(nk::test::waitFor([&] { return m_multi->lodshareMedia()->isHidden(); }, 15000)) << "the film's pane gives way";
    // Past the time the client gives a rejoin to settle.
    pause(6000);
    EXPECT_EQ(VLDocManager::shareDocumentManager()->currentDocID(), doc) << "the document keeps its id";
    EXPECT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kDocument && pageBox()->faceTitle() == QStringLiteral("1/3"); }, 15000))
        << "the selector reads " << selector()->faceTitle().toStdString() << ", the page box " << pageBox()->faceTitle().toStdString();
    reads(selector(), kDocument, QStringLiteral("stall_selector"));
    reads(pageBox(), QStringLiteral("1/3"), QStringLiteral("stall_pages"));
    expectPageShown(doc, QStringLiteral("stall_page"));
    EXPECT_TRUE(nk::test::waitFor([&] { return rows().count(kDocument) == 1 && rows().count(kFilm) == 3; }, 15000)) << rows().join(u',').toStdString();
    turnToPage(doc, bot, 1);
}

TEST_F(DocumentThroughRejoinsOnScreen, ARestartBringsMyDocumentBackUnderANewIdChosenWithItsPage) {
    // I open 报告.pdf as presenter; a film has played and another plays.
    ASSERT_TRUE(becomePresenter());
    QTemporaryDir dir;
    QFile file(dir.filePath(kDocument));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0);
    file.close();
    ASSERT_TRUE(m_multi->DocOpenRemoteFromPath(file.fileName()));
    ASSERT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kDocument; }, 15000));
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    const quint64 doc = docs->currentDocID();
    ASSERT_NE(doc, 0u);
    nk::test::BotProcess& reader = m_meeting.addBot(QStringLiteral("读者"), {QStringLiteral("--leave-after"), QStringLiteral("400")});
    ASSERT_NE(reader.joinedUserId(), 0) << reader.errors().toStdString();
    turnToPage(doc, reader, 1);
    nk::test::BotProcess* playedBot = nullptr;
    playAFilmThenAnother(&playedBot);
    if (HasFatalFailure()) return;
    nk::test::BotProcess& played = *playedBot;
    ASSERT_TRUE(becomePresenter());

    disturb(0);
    // My engine opens it again in the new meeting, under a new id, at the
    // page it was turned to: chosen, that page shown and counted, and only
    // it in the list, well after the rejoin has settled; the others find
    // it there too.
    ASSERT_TRUE(nk::test::waitFor([&] { return docs->currentDocID() != 0 && docs->currentDocID() != doc; }, 30000))
        << "the shown document " << docs->currentDocID();
    const quint64 again = docs->currentDocID();
    pause(6000);
    EXPECT_EQ(docs->currentDocID(), again);
    EXPECT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kDocument && pageBox()->faceTitle() == QStringLiteral("2/3"); }, 15000))
        << "the selector reads " << selector()->faceTitle().toStdString() << ", the page box " << pageBox()->faceTitle().toStdString();
    reads(selector(), kDocument, QStringLiteral("mine_selector"));
    reads(pageBox(), QStringLiteral("2/3"), QStringLiteral("mine_pages"));
    expectPageShown(again, QStringLiteral("mine_page"));
    EXPECT_EQ(rows(), QStringList{kDocument});
    ASSERT_TRUE(played.waitFor(QStringLiteral("OnDocOpened"), {{QStringLiteral("doc"), qint64(again)}}, 15000));
    EXPECT_TRUE(reader.waitFor(QStringLiteral("OnDocGotoPage"), {{QStringLiteral("doc"), qint64(again)}, {QStringLiteral("page"), 1}}, 15000));
    turnToPage(again, played, 2);
}

TEST_F(DocumentThroughRejoinsOnScreen, ARestartLetsADocumentNobodyOpensAgainGoAndChoosesOneOpenedThen) {
    // 报告.pdf's opener has left; a film has played and another plays.
    nk::test::BotProcess& bot = opener(QStringLiteral("主讲"));
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kDocument; }, 15000));
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    const quint64 doc = docs->currentDocID();
    ASSERT_NE(doc, 0u);
    bot.terminate();
    ASSERT_TRUE(bot.waitForExit(15000));
    nk::test::BotProcess* played = nullptr;
    playAFilmThenAnother(&played);
    if (HasFatalFailure()) return;

    disturb(0);
    // Nobody opens it in the new meeting: no page of it shows, and neither
    // the selector, the page box nor the list holds it.
    MyDocumentView* document = m_multi->documentMedia()->documentView();
    const auto shownDocument = [&] { return document->page() ? qint64(document->page()->docID()) : -1; };
    EXPECT_TRUE(nk::test::waitFor([&] { return docs->currentDocID() == 0 && shownDocument() != qint64(doc); }, 20000))
        << "the shown document " << docs->currentDocID() << ", the pane's page of " << shownDocument();
    EXPECT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kNoDocument && pageBox()->faceTitle().isEmpty(); }, 15000))
        << "the selector reads " << selector()->faceTitle().toStdString() << ", the page box " << pageBox()->faceTitle().toStdString();
    EXPECT_FALSE(rows().contains(kDocument)) << rows().join(u',').toStdString();
    EXPECT_EQ(titles()->docpageView()->numberOfRowsInTableView(), 0);
    EXPECT_TRUE(nk::test::waitFor([&] { return !m_multi->isHasSameDocNameWithPath(QDir::temp().filePath(kDocument)); }, 10000))
        << "a document of its name may be opened";
    // A blank page, inside its edge.
    const QRect pageArea = onScreen(document->pageDrawingView()).intersected(onScreen(document)).adjusted(3, 3, -3, -3);
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            person::settle(50);
            return !m_multi->documentMedia()->isHidden() && xs::singleColour(xs::readScreen(pageArea));
        },
        15000))
        << "the document pane shows no page";
    save(xs::readScreen(onScreen(document)), QStringLiteral("lost_no_page"));

    // 报告.pdf opened in the new meeting: chosen, its page shown and counted.
    nk::test::BotProcess& reopener = opener(QStringLiteral("主讲二"));
    ASSERT_NE(reopener.joinedUserId(), 0) << reopener.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return docs->currentDocID() != 0 && docs->currentDocID() != doc; }, 20000));
    const quint64 reopened = docs->currentDocID();
    EXPECT_TRUE(nk::test::waitFor([&] { return selector()->faceTitle() == kDocument && pageBox()->faceTitle() == QStringLiteral("1/3"); }, 15000))
        << "the selector reads " << selector()->faceTitle().toStdString() << ", the page box " << pageBox()->faceTitle().toStdString();
    reads(selector(), kDocument, QStringLiteral("reopened_selector"));
    reads(pageBox(), QStringLiteral("1/3"), QStringLiteral("reopened_pages"));
    expectPageShown(reopened, QStringLiteral("reopened_page"));
    EXPECT_EQ(rows().count(kDocument), 1) << rows().join(u',').toStdString();
    turnToPage(reopened, reopener, 1);
}

TEST(OwnScreen, TheOpenDocumentThroughRejoins) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("DocumentThroughRejoinsOnScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
