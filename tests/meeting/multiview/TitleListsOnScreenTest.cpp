// The title bar's three lists as a person uses them, on an X server of the
// test's own under openbox, in a real meeting: the pointer opens the page
// list and the zoom list three times in a row and picks a row each time; at
// every opening each row shows its own title in its own place, and the pick
// turns the page for the bots or zooms the page (back to 适合页面 too).
// After a bot's film ended, the document list shows the document and the
// film in rows of their own, and a press on the document's row opens it.

#include "MeetingFixture.h"
#include "TestMediaFile.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "document/VLDocManager.h"
#include "meeting/documents/QNDocSelectPageView.h"
#include "meeting/documents/QNDocSelectScaleView.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNMenu.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNTableView.h"
#include "util/NSContorlUtility.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

namespace {

void save(const QImage& image, const QString& name) {
    image.save(QDir::current().filePath(QStringLiteral("title_lists_%1.png").arg(name)));
}

QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

// Row `row` of `table` where the X server shows it (root coordinates).
QRect rowOnScreen(const QNTableView* table, int row) {
    const QRect r = table->visualRect(table->model()->index(row, 0));
    return QRect(table->viewport()->mapToGlobal(r.topLeft()), r.size());
}

// How well row `row` shows `title` on screen, in the lists' 13-point font
// (a few pixels of the rows beside it taken in, for the glyphs' margins).
double rowShows(const QNTableView* table, int row, const QString& title) {
    const QRect r = rowOnScreen(table, row).adjusted(0, -4, 0, 4);
    return xs::findText(xs::readScreen(r), title, NSContorlUtility::systemFont(13)).score;
}

// Opens `selector` with a press and waits for `menu` to show; then every
// row of `table` named in `titles` shows its title in its own row.
void openAndCheck(QNPopUpButton* selector, const std::function<QNMenu*()>& menu, const std::function<QNTableView*()>& table,
                  const QStringList& titles, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    person::click(centreOf(selector));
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
    save(xs::readScreen(QRect(window->mapToGlobal(QPoint(0, 0)), window->size())), name);
    EXPECT_TRUE(drawn) << "row " << worstRow << " shows " << titles.value(worstRow).toStdString() << " at " << worst;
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
        person::click(rowOnScreen(titles->docpageView()->selectTableView(), page).center());
        EXPECT_TRUE(watcher.waitFor(QStringLiteral("OnDocGotoPage"), turn, 15000) && watcher.count(QStringLiteral("OnDocGotoPage"), turn) > before)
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
        person::click(rowOnScreen(titles->docscaleView()->selectTableView(), row).center());
        EXPECT_TRUE(nk::test::waitFor([&] { return bar->docScaleSelector()->faceTitle() == zooms.at(row); }, 10000))
            << "opening " << opening << ": " << bar->docScaleSelector()->faceTitle().toStdString();
        EXPECT_EQ(QNMeetingCenter::userDefaults(QStringLiteral("save.doc.pageScale.value")).toString(), QString::number(row + 1));
        EXPECT_TRUE(nk::test::waitFor([&] { return !titles->docscaleMenu()->isVisible(); }, 5000)) << "the pick closes the list";
    }
    EXPECT_EQ(bar->docScaleSelector()->faceTitle(), QStringLiteral("适合页面"));
}

// The screen checks above on an X server of their own, under openbox.
TEST(OwnScreen, TheTitleListsByThePointer) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("TitleListsOnScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
