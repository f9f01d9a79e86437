// The title bar's three lists as a person uses them, on an X server of the
// test's own under openbox, in a real meeting: the pointer opens the page
// list and the zoom list three times in a row and picks a row each time; at
// every opening each row shows its own title in its own place, and the pick
// turns the page for the bots or zooms the page (back to 适合页面 too).
// After a bot's film ended, the document list shows the document and the
// film in rows of their own, and a press on the document's row opens it.
// Two films of one name, their owners coming and one leaving, leave the
// open document chosen in the selector with its page and page count.

#include "MeetingFixture.h"
#include "TestMediaFile.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "PersonInMeeting.h"
#include "XPerson.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/documents/QNDocSelectPageView.h"
#include "meeting/documents/QNDocSelectScaleView.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
#include "ui/QNMenu.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNTableView.h"
#include "util/NSContorlUtility.h"

#include <QAbstractItemModel>
#include <QDir>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

namespace {

void save(const QImage& image, const QString& name) {
    image.save(QDir::current().filePath(QStringLiteral("title_lists_%1.png").arg(name)));
}

QPoint centreOf(const QWidget* widget) { return person::middleOf(widget); }

using person::rowOnScreen;

// How well row `row` shows `title` on screen in the lists' fonts of 12 and
// 13 points (a few pixels of the rows beside it taken in, for the glyphs'
// margins).
double rowShows(const QNTableView* table, int row, const QString& title) {
    const QImage shown = xs::readScreen(rowOnScreen(table, row).adjusted(0, -4, 0, 4));
    double best = 0;
    for (const int points : {12, 13}) best = std::max(best, xs::findText(shown, title, NSContorlUtility::systemFont(points)).score);
    return best;
}

// Opens `selector` with a press and waits for `menu` to show; then every
// row of `table` named in `titles` shows its title in its own row.
void openAndCheck(QNPopUpButton* selector, const std::function<QNMenu*()>& menu, const std::function<QNTableView*()>& table,
                  const QStringList& titles, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    person::pressOn(selector);
    ASSERT_TRUE(nk::test::waitFor([&] { return menu() && menu()->isVisible() && table() && table()->isVisible(); }, 10000))
        << "the press opens the list";
    double worst = 1;
    int worstRow = -1;
    const bool drawn = nk::test::waitFor(
        [&] {
            person::settle(50);
            worst = 1, worstRow = -1;
            for (int r = 0; r < titles.size(); ++r) {
                const double score = rowShows(table(), r, titles.at(r));
                if (score < worst) worst = score, worstRow = r;
            }
            return worst >= 0.75;
        },
        10000);
    const QWidget* window = table()->window();
    save(xs::readScreen(person::placeOf(window)), name);
    EXPECT_TRUE(drawn) << "row " << worstRow << " shows " << titles.value(worstRow).toStdString() << " at " << worst;
}

// The document selector as a person reads it: as wide as the bar's layout
// gives it (180 to 300) and 26 high, its name in its glyphs and its icon
// whole inside its box, on the X server's screen.
void expectSelectorReads(QNPopUpButton* selector, const QString& name, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_GE(selector->width(), 180);
    EXPECT_LE(selector->width(), 300);
    EXPECT_EQ(selector->height(), 26);
    const QRect box = person::placeOf(selector);
    QImage screen;
    double score = 0;
    const bool named = nk::test::waitFor(
        [&] {
            person::settle(50);
            screen = xs::readScreen(box);
            score = xs::findText(screen, name, NSContorlUtility::systemFont(13)).score;
            return score >= 0.75;
        },
        10000);
    save(xs::readScreen(box.adjusted(-40, -20, 40, 20)), QStringLiteral("selector_%1").arg(QLatin1String(when)));
    EXPECT_TRUE(named) << name.toStdString() << " reads at " << score;
    const QImage icon = selector->faceImage().scaled(16, 16).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    // The icon's ink: its coloured or dark pixels.
    auto coloured = [](QRgb c) {
        return qAlpha(c) > 200 && (std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 80 || qGray(c) < 150);
    };
    int inIcon = 0, onScreen = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) inIcon += coloured(icon.pixel(x, y));
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < 30 && x < screen.width(); ++x) onScreen += coloured(screen.pixel(x, y) | 0xff000000u);
    EXPECT_GT(inIcon, 10);
    EXPECT_GE(onScreen, inIcon * 85 / 100) << "the icon lies whole inside the box";
}

}  // namespace

class TitleListsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheTitleListsByThePointer";
        ASSERT_TRUE(person::available());
    }
};

TEST_F(TitleListsOnScreen, ThePageAndZoomListsShowEveryRowAndTakeAChoiceAtEachOfThreeOpenings) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::hostPassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    nk::test::BotProcess& presenter = meeting.addBot(
        QStringLiteral("主讲"), {QStringLiteral("--open-document"), QStringLiteral("报告.pdf"), QStringLiteral("--leave-after"), QStringLiteral("120")},
        nk::test::MeetingFixture::Standing::Presenter);
    nk::test::BotProcess& watcher = meeting.addBot(QStringLiteral("旁听"), {QStringLiteral("--leave-after"), QStringLiteral("120")});
    ASSERT_NE(presenter.joinedUserId(), 0) << presenter.errors().toStdString();
    ASSERT_NE(watcher.joinedUserId(), 0) << watcher.errors().toStdString();
    QNDocumentTitleView* bar = multi->doctitleView();
    ASSERT_TRUE(nk::test::waitFor([&] { return bar->docSelector()->faceTitle() == QStringLiteral("报告.pdf"); }, 15000));
    // The presenter's page turns reach everyone.
    center->broadcastManager()->changeRoomPresentorWithUserID(center->myUserID());
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer() && bar->annoToolbar()->isVisible(); }, 15000));
    const qint64 doc = qint64(VLDocManager::shareDocumentManager()->currentDocID());
    ASSERT_NE(doc, 0);

    QNMultiTitleViewManage* titles = QNMultiTitleViewManage::sharedInstance();
    const QStringList pages{QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")};
    int opening = 0;
    for (const int page : {1, 2, 0}) {
        ++opening;
        openAndCheck(
            bar->docPageSelector(), [&] { return titles->docpageMenu(); }, [&] { return titles->docpageView()->selectTableView(); }, pages,
            QStringLiteral("pages_%1").arg(opening));
        const QJsonObject turn{{QStringLiteral("doc"), doc}, {QStringLiteral("page"), page}};
        const int before = watcher.count(QStringLiteral("OnDocGotoPage"), turn);
        person::pressRow(titles->docpageView()->selectTableView(), page);
        EXPECT_TRUE(nk::test::waitFor([&] { return watcher.count(QStringLiteral("OnDocGotoPage"), turn) > before; }, 15000))
            << "opening " << opening << ": the page turn to " << page << " reaches the bots";
        EXPECT_TRUE(nk::test::waitFor([&] { return bar->docPageSelector()->faceTitle() == pages.at(page); }, 10000))
            << bar->docPageSelector()->faceTitle().toStdString();
        EXPECT_TRUE(nk::test::waitFor([&] { return !titles->docpageMenu()->isVisible(); }, 5000)) << "the pick closes the list";
    }

    QStringList zooms;
    for (int tag = 1; tag <= 12; ++tag)
        zooms << titles->selectPageScaleInfos().value(QString::number(tag)).toMap().value(QStringLiteral("itemTitle")).toString();
    opening = 0;
    for (const int row : {1, 3, 9}) {
        ++opening;
        openAndCheck(
            bar->docScaleSelector(), [&] { return titles->docscaleMenu(); }, [&] { return titles->docscaleView()->selectTableView(); }, zooms,
            QStringLiteral("zoom_%1").arg(opening));
        person::pressRow(titles->docscaleView()->selectTableView(), row);
        EXPECT_TRUE(nk::test::waitFor([&] { return bar->docScaleSelector()->faceTitle() == zooms.at(row); }, 10000))
            << "opening " << opening << ": " << bar->docScaleSelector()->faceTitle().toStdString();
        EXPECT_EQ(QNMeetingCenter::userDefaults(QStringLiteral("save.doc.pageScale.value")).toString(), QString::number(row + 1));
        EXPECT_TRUE(nk::test::waitFor([&] { return !titles->docscaleMenu()->isVisible(); }, 5000)) << "the pick closes the list";
    }
    EXPECT_EQ(bar->docScaleSelector()->faceTitle(), QStringLiteral("适合页面"));
}

TEST_F(TitleListsOnScreen, TheSelectorReadsInEveryRoleAndAfterAFilmTheListOpensEachItemFromItsOwnRow) {
    QTemporaryDir dir;
    ASSERT_TRUE(nk::test::writeTestMedia(dir.filePath(QStringLiteral("演示影片.mkv")), 4));
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::hostPassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    QNDocumentTitleView* bar = multi->doctitleView();
    QNPopUpButton* selector = bar->docSelector();
    nk::test::BotProcess& presenter = meeting.addBot(
        QStringLiteral("主讲"), {QStringLiteral("--open-document"), QStringLiteral("报告.pdf"), QStringLiteral("--leave-after"), QStringLiteral("120")},
        nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(presenter.joinedUserId(), 0) << presenter.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("报告.pdf"); }, 15000));
    expectSelectorReads(selector, QStringLiteral("报告.pdf"), "attendee");

    const auto becomePresenter = [&] {
        center->broadcastManager()->changeRoomPresentorWithUserID(center->myUserID());
        return nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000);
    };
    ASSERT_TRUE(becomePresenter());
    ASSERT_TRUE(nk::test::waitFor([&] { return bar->annoToolbar()->isVisible(); }, 15000));
    expectSelectorReads(selector, QStringLiteral("报告.pdf"), "presenter");

    // A film comes (its sharer takes the presenter role; I take it back):
    // the film's controls stand beside the selector.
    nk::test::BotProcess& film = meeting.addBot(QStringLiteral("影片分享"),
                                                {QStringLiteral("--share-media"), dir.filePath(QStringLiteral("演示影片.mkv")),
                                                 QStringLiteral("--media-times"), QStringLiteral("1"), QStringLiteral("--leave-after"), QStringLiteral("120")},
                                                nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(film.joinedUserId(), 0) << film.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("演示影片"); }, 15000))
        << selector->faceTitle().toStdString();
    ASSERT_TRUE(becomePresenter());
    ASSERT_TRUE(nk::test::waitFor([&] { return bar->lodToolSuper()->isVisible(); }, 15000));
    expectSelectorReads(selector, QStringLiteral("演示影片"), "presenter_film");
    ASSERT_TRUE(film.waitFor(QStringLiteral("OnLodStop"), {}, 30000)) << "the film ends";

    // Its list: the document and the film each in a row of its own; a
    // press on the document's row opens the document, at every opening.
    QNMultiTitleViewManage* titles = QNMultiTitleViewManage::sharedInstance();
    const auto table = [&] { return titles->doclistView()->documentTableView(); };
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(nk::test::waitFor([&] { return titles->doclistView()->numberOfRowsInTableView() == 2; }, 10000));
        QStringList names;
        for (int r = 0; r < 2; ++r) names << titles->doclistView()->getDocumentItem(r)->itemNameString();
        ASSERT_TRUE(names.contains(QStringLiteral("报告.pdf")) && names.contains(QStringLiteral("演示影片"))) << names.join(u',').toStdString();
        openAndCheck(
            selector, [&] { return titles->doclistMenu(); }, table, names, QStringLiteral("documents_%1").arg(opening));
        EXPECT_EQ(rowOnScreen(table(), 0).height(), 45);
        EXPECT_EQ(rowOnScreen(table(), 1).height(), 45);
        person::pressRow(table(), int(names.indexOf(QStringLiteral("报告.pdf"))));
        EXPECT_TRUE(nk::test::waitFor([&] { return !titles->doclistMenu()->isVisible(); }, 5000)) << "the pick closes the list";
        EXPECT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("报告.pdf") && !multi->documentMedia()->isHidden(); }, 10000))
            << selector->faceTitle().toStdString() << " mode " << multi->viewShowMode();
        expectSelectorReads(selector, QStringLiteral("报告.pdf"), "reopened");
    }
}

// Films come and go beside an open document: two bots share files of the
// same name, each plays its own, and the first leaves. The document keeps
// the selector: chosen, its page shown and counted in the page box; the
// departed owner's film leaves the list; a page is turned from the page
// list. What the person sees is read from the X server.
class FilmsBesideTheDocumentOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheOpenDocumentKeepsTheSelectorAmongFilms";
        ASSERT_TRUE(person::available());
    }
};

TEST_F(FilmsBesideTheDocumentOnScreen, TwoFilmsOfOneNameComeAndOneOwnerLeavesAndTheDocumentStaysChosen) {
    QTemporaryDir first, second;
    ASSERT_TRUE(nk::test::writeTestMedia(first.filePath(QStringLiteral("影片.mkv")), 8));
    ASSERT_TRUE(nk::test::writeTestMedia(second.filePath(QStringLiteral("影片.mkv")), 8));
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::hostPassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    QNDocumentTitleView* bar = multi->doctitleView();
    QNPopUpButton* selector = bar->docSelector();
    QNPopUpButton* pageBox = bar->docPageSelector();
    QNMultiTitleViewManage* titles = QNMultiTitleViewManage::sharedInstance();
    QNDocumentItemView* list = titles->doclistView();
    nk::test::BotProcess& opener = meeting.addBot(
        QStringLiteral("主讲"), {QStringLiteral("--open-document"), QStringLiteral("报告.pdf"), QStringLiteral("--leave-after"), QStringLiteral("180")},
        nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(opener.joinedUserId(), 0) << opener.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("报告.pdf"); }, 15000));
    const quint64 doc = VLDocManager::shareDocumentManager()->currentDocID();
    ASSERT_NE(doc, 0u);

    const auto filmBot = [&](const QString& name, const QTemporaryDir& dir) -> nk::test::BotProcess& {
        return meeting.addBot(name,
                              {QStringLiteral("--share-media"), dir.filePath(QStringLiteral("影片.mkv")), QStringLiteral("--media-times"),
                               QStringLiteral("1"), QStringLiteral("--leave-after"), QStringLiteral("180")},
                              nk::test::MeetingFixture::Standing::Presenter);
    };
    const auto filmIds = [&] {
        QStringList ids;
        for (const QString& id : VLLodManager::sharedInstance()->lodmedias().keys())
            if (const auto item = VLLodManager::sharedInstance()->getLiveodItem(id); item && item->strName() == QStringLiteral("影片"))
                ids << id;
        return ids;
    };
    nk::test::BotProcess& one = filmBot(QStringLiteral("影片一"), first);
    ASSERT_NE(one.joinedUserId(), 0) << one.errors().toStdString();
    ASSERT_TRUE(one.waitFor(QStringLiteral("OnLodPlaying"), {}, 20000)) << "the first film plays";
    ASSERT_TRUE(nk::test::waitFor([&] { return filmIds().size() == 1; }, 10000));
    const QString firstId = filmIds().front();
    ASSERT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("影片"); }, 15000)) << selector->faceTitle().toStdString();
    nk::test::BotProcess& two = filmBot(QStringLiteral("影片二"), second);
    ASSERT_NE(two.joinedUserId(), 0) << two.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return filmIds().size() == 2; }, 15000));
    QString secondId = filmIds().at(0) == firstId ? filmIds().at(1) : filmIds().at(0);
    ASSERT_TRUE(two.waitFor(QStringLiteral("OnLodStart"), {{QStringLiteral("id"), secondId}}, 20000)) << "the second plays its own film";

    // The first leaves while the second's film plays; that film then ends.
    one.terminate();
    ASSERT_TRUE(one.waitForExit(15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return filmIds() == QStringList{secondId}; }, 15000)) << filmIds().join(u',').toStdString();
    ASSERT_TRUE(two.waitFor(QStringLiteral("OnLodStop"), {{QStringLiteral("id"), secondId}}, 30000)) << "the second film ends";
    ASSERT_TRUE(nk::test::waitFor([&] { return !VLLodManager::sharedInstance()->isHasOneLodItemRunning() && multi->lodshareMedia()->isHidden(); }, 15000));

    // The document is chosen, its page shown and counted in the page box.
    const QString pages = QStringLiteral("1/3");
    EXPECT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("报告.pdf") && pageBox->faceTitle() == pages; }, 15000))
        << "the selector reads " << selector->faceTitle().toStdString() << ", the page box " << pageBox->faceTitle().toStdString();
    expectSelectorReads(selector, QStringLiteral("报告.pdf"), "after_films");
    const QRect pageBoxOnScreen = person::placeOf(pageBox);
    double pageScore = 0;
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            person::settle(50);
            pageScore = xs::findText(xs::readScreen(pageBoxOnScreen), pages, NSContorlUtility::systemFont(13)).score;
            return pageScore >= 0.75;
        },
        10000))
        << "the page box reads " << pages.toStdString() << " at " << pageScore;
    MyDocumentView* document = multi->documentMedia()->documentView();
    EXPECT_TRUE(nk::test::waitFor([&] { return !multi->documentMedia()->isHidden() && document->page() && document->page()->docID() == doc; }, 10000));
    MyPageDrawingView* page = document->pageDrawingView();
    QImage shown;
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            person::settle(50);
            shown = xs::readScreen(person::placeOf(page, person::Still::WindowOnly).intersected(person::placeOf(document, person::Still::WindowOnly)));
            return !shown.isNull() && !xs::singleColour(shown);
        },
        15000))
        << "the page shows";
    save(shown, QStringLiteral("films_page"));

    // The list: the document and the second's film, each in its own row.
    const auto table = [&] { return list->documentTableView(); };
    ASSERT_TRUE(nk::test::waitFor([&] { return list->numberOfRowsInTableView() == 2; }, 10000)) << list->numberOfRowsInTableView();
    QStringList names, ids;
    for (int r = 0; r < 2; ++r) {
        names << list->getDocumentItem(r)->itemNameString();
        ids << list->getDocumentItem(r)->itemID;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("报告.pdf")) && names.contains(QStringLiteral("影片"))) << names.join(u',').toStdString();
    EXPECT_TRUE(ids.contains(secondId) && !ids.contains(firstId)) << ids.join(u',').toStdString();
    openAndCheck(
        selector, [&] { return titles->doclistMenu(); }, table, names, QStringLiteral("films_documents"));
    person::pressRow(table(), int(names.indexOf(QStringLiteral("报告.pdf"))));
    EXPECT_TRUE(nk::test::waitFor([&] { return !titles->doclistMenu()->isVisible(); }, 5000)) << "the pick closes the list";
    EXPECT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("报告.pdf"); }, 10000));

    // A page turned from the page list by the presenter reaches the bots
    // and the page box.
    center->broadcastManager()->changeRoomPresentorWithUserID(center->myUserID());
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000));
    openAndCheck(
        pageBox, [&] { return titles->docpageMenu(); }, [&] { return titles->docpageView()->selectTableView(); },
        {QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}, QStringLiteral("films_pages"));
    const QJsonObject turn{{QStringLiteral("doc"), qint64(doc)}, {QStringLiteral("page"), 1}};
    person::pressRow(titles->docpageView()->selectTableView(), 1);
    EXPECT_TRUE(nk::test::waitFor([&] { return opener.count(QStringLiteral("OnDocGotoPage"), turn) > 0; }, 15000)) << "the page turn reaches the bots";
    EXPECT_TRUE(nk::test::waitFor([&] { return pageBox->faceTitle() == QStringLiteral("2/3"); }, 10000)) << pageBox->faceTitle().toStdString();
    const QWidget* window = selector->window();
    save(xs::readScreen(person::placeOf(window)), QStringLiteral("films_turned"));

    // The second's film picked from the list, its owner leaves: the film
    // leaves the list, and the document takes the pane and the selector back.
    openAndCheck(
        selector, [&] { return titles->doclistMenu(); }, table, names, QStringLiteral("films_documents_again"));
    person::pressRow(table(), int(ids.indexOf(secondId)));
    ASSERT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("影片") && bar->lodToolSuper()->isVisible(); }, 10000))
        << selector->faceTitle().toStdString() << " mode " << multi->viewShowMode();
    two.terminate();
    ASSERT_TRUE(two.waitForExit(15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return filmIds().isEmpty() && list->numberOfRowsInTableView() == 1; }, 15000))
        << list->numberOfRowsInTableView();
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            return selector->faceTitle() == QStringLiteral("报告.pdf") && pageBox->faceTitle() == QStringLiteral("2/3") &&
                   bar->lodToolSuper()->isHidden() && !multi->documentMedia()->isHidden();
        },
        15000))
        << "the selector reads " << selector->faceTitle().toStdString() << ", the page box " << pageBox->faceTitle().toStdString();
    expectSelectorReads(selector, QStringLiteral("报告.pdf"), "after_owner_left");
}

TEST(OwnScreen, TheOpenDocumentKeepsTheSelectorAmongFilms) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("FilmsBesideTheDocumentOnScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

// The screen checks above on an X server of their own, under openbox.
TEST(OwnScreen, TheTitleListsByThePointer) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("TitleListsOnScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
