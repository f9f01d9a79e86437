// The multi-view area in a real meeting: the local meeting service, the
// client joined through its login window, bots. A presenter's shared
// desktop fills the desktop-share pane and its end brings the document pane
// back; a host's document reaches the client's document manager, its name
// reads on the selector, and a person's presses on the next-page button
// (through the X server, on an X server of the test's own under openbox)
// step the page player before they turn the page. What the X server shows of the selector holds
// the document's name and whole icon as attendee, as presenter with the
// annotation tools in the bar, and after a desktop share.

#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "WindowTestSupport.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/documents/QNDocSelectScaleView.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNMenu.h"
#include "ui/QNBaseButton.h"
#include "ui/QNPopUpButton.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

namespace {

QString pngPath(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

std::shared_ptr<VLDocDocument> documentNamed(const QString& name) {
    for (const auto& document : VLDocManager::shareDocumentManager()->documents())
        if (document->docName() == name) return document;
    return nullptr;
}

// Distinct colours along the middle row of `image`.
int coloursAcross(const QImage& image) {
    QSet<QRgb> colours;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

}  // namespace

TEST(MultiViewEndToEnd, APresentersDesktopFillsTheShareAreaAndItsLeaveBringsTheDocumentPaneBack) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    ASSERT_NE(multi, nullptr);
    EXPECT_FALSE(multi->documentMedia()->isHidden());

    nk::test::BotProcess& sharer = meeting.addBot(QStringLiteral("演示者"),
                                                  {QStringLiteral("--share-desktop"), QStringLiteral("--leave-after"), QStringLiteral("60")},
                                                  nk::test::MeetingFixture::Standing::Presenter);
    const qint64 sharerId = sharer.joinedUserId();
    ASSERT_NE(sharerId, 0);
    QNMultiMediaASStream* pane = multi->asstreamMedia();
    ASSERT_TRUE(nk::test::waitFor([&] { return pane->movieASImageView() && !pane->movieASImageView()->image().isNull(); }, 15000))
        << "no desktop frame arrived";
    EXPECT_FALSE(pane->isHidden());
    EXPECT_TRUE(multi->documentMedia()->isHidden());
    EXPECT_TRUE(multi->doctitleView()->docToolSuper()->isHidden()) << "no tools over a shared desktop";
    EXPECT_EQ(pane->movieASImageView()->image().size(), QSize(320, 240));
    // The frames fill the pane across its narrower side, centred, their
    // gradient on screen.
    const QRectF fitted = pane->movieASImageView()->imageRect();
    const QSizeF area = pane->frame().size();
    EXPECT_NEAR(std::min(area.width() - fitted.width(), area.height() - fitted.height()), 0.0, 0.5) << fitted.width();
    EXPECT_NEAR(fitted.center().x(), area.width() / 2, 0.5);
    EXPECT_NEAR(fitted.center().y(), area.height() / 2, 0.5);
    const QImage shown = pane->grab().toImage();
    EXPECT_GT(coloursAcross(shown), 20) << "the pane shows no gradient";
    EXPECT_EQ(multi->doctitleView()->docSelector()->faceTitle(), QStringLiteral("演示者"));
    EXPECT_TRUE(meeting.saveGrab(pngPath("multiview_shared_desktop.png")));

    sharer.terminate();
    ASSERT_TRUE(nk::test::waitFor([&] { return !multi->documentMedia()->isHidden(); }, 15000))
        << "show mode " << multi->viewShowMode();
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(multi->viewShowMode() & 0xC, 0);
    EXPECT_FALSE(multi->doctitleView()->docToolSuper()->isHidden());
}

TEST(MultiViewEndToEnd, AHostsDocumentReadsOnTheSelectorAndNextStepsTheSecondPageBeforeTurning) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheDocumentsListsAndStepsByThePointer";
    ASSERT_TRUE(person::available()) << "the X server's test extension";
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    nk::test::BotProcess& host = meeting.addBot(
        QStringLiteral("主讲"),
        {QStringLiteral("--open-document"), QStringLiteral("报告.pdf"), QStringLiteral("--annotate"), QStringLiteral("line"),
         QStringLiteral("--claim-host"), QStringLiteral("--leave-after"), QStringLiteral("60")},
        nk::test::MeetingFixture::Standing::Host);
    ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
    std::shared_ptr<VLDocDocument> report;
    ASSERT_TRUE(nk::test::waitFor([&] { return (report = documentNamed(QStringLiteral("报告.pdf"))) != nullptr; }, 15000))
        << "the host's document never reached the document manager";
    EXPECT_EQ(report->pages().size(), 3);
    QNPopUpButton* selector = multi->doctitleView()->docSelector();
    EXPECT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("报告.pdf"); }, 15000))
        << selector->faceTitle().toStdString();
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    EXPECT_EQ(docs->currentDocID(), quint64(report->docID()));
    EXPECT_EQ(multi->doctitleView()->docPageSelector()->faceTitle(), QStringLiteral("1/3"));
    EXPECT_TRUE(meeting.saveGrab(pngPath("multiview_document.png")));

    // The document drop-down lists it; the zoom drop-down's 50% row zooms.
    QNMultiTitleViewManage* titles = QNMultiTitleViewManage::sharedInstance();
    person::press(selector);
    ASSERT_TRUE(nk::test::waitFor([&] { return titles->doclistMenu() && titles->doclistMenu()->isVisible(); }, 10000));
    ASSERT_GE(titles->doclistView()->itemList().size(), 1);
    EXPECT_EQ(titles->doclistView()->itemList().first()->itemNameString(), QStringLiteral("报告.pdf"));
    titles->doclistMenu()->grab().save(pngPath("multiview_document_menu.png"));
    person::settle(100);
    person::pressRow(titles->doclistView()->documentTableView(), 0);
    EXPECT_TRUE(nk::test::waitFor([&] { return !titles->doclistMenu()->isVisible(); }, 5000)) << "the pick closes the menu";
    QNPopUpButton* zoom = multi->doctitleView()->docScaleSelector();
    person::press(zoom);
    ASSERT_TRUE(nk::test::waitFor([&] { return titles->docscaleMenu() && titles->docscaleMenu()->isVisible(); }, 10000));
    person::settle(100);
    person::pressRow(titles->docscaleView()->selectTableView(), 1);
    EXPECT_TRUE(nk::test::waitFor([&] { return zoom->faceTitle() == QStringLiteral("50%"); }, 5000));
    EXPECT_TRUE(nk::test::waitFor([&] { return !titles->docscaleMenu()->isVisible(); }, 5000));
    EXPECT_EQ(QNMeetingCenter::userDefaults(QStringLiteral("save.doc.pageScale.value")).toString(), QStringLiteral("2"));
    drainEvents();
    EXPECT_TRUE(meeting.saveGrab(pngPath("multiview_document_zoomed.png")));

    // The second page has a step: next shows it before it turns.
    ASSERT_TRUE(docs->DocGotoPage(quint64(report->docID()), 1, false));
    ASSERT_TRUE(nk::test::waitFor([&] { return docs->currentPageID() == 1; }, 15000));
    QNBaseButton* next = multi->doctitleView()->nextPageButton();
    ASSERT_TRUE(nk::test::waitFor([&] { return next->isEnabled(); }, 15000));
    // The first press shows the page's step; the next turns the page.
    person::press(next);
    person::settle(300);
    EXPECT_EQ(docs->currentPageID(), 1u) << "the first press shows a step";
    person::press(next);
    EXPECT_TRUE(nk::test::waitFor([&] { return docs->currentPageID() == 2; }, 10000)) << "the step ran out and the page turned";
    QNPopUpButton* pages = multi->doctitleView()->docPageSelector();
    EXPECT_TRUE(nk::test::waitFor([&] { return pages->faceTitle() == QStringLiteral("3/3"); }, 5000))
        << pages->faceTitle().toStdString();
}

namespace {

int colourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// What the X server shows of the selector, against what the selector draws:
// the face's name in its glyphs at the title's place, and its icon whole.
void expectSelectorOnScreen(QNPopUpButton* selector, const char* when) {
    SCOPED_TRACE(when);
    drainEvents();
    const QRect r = person::placeOf(selector);
    QImage drawn;
    QImage screen;
    // The server shows the face once the window has been painted.
    const bool same = nk::test::waitFor(
        [&] {
            drainEvents();
            drawn = selector->grab().toImage().convertToFormat(QImage::Format_RGB32);
            screen = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
            if (screen.size() != drawn.size()) return false;
            int differ = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) differ += colourDistance(drawn.pixel(x, y), screen.pixel(x, y)) > 60;
            return differ * 100 <= drawn.width() * drawn.height() * 2;
        },
        10000);
    screen.save(pngPath((std::string("selector_") + when + ".png").c_str()));
    EXPECT_TRUE(same) << "the server shows what the selector draws";
    // The name: dark glyph pixels right of the icon, in the middle rows.
    int glyphs = 0;
    for (int y = r.height() / 4; y < r.height() * 3 / 4; ++y)
        for (int x = 26; x < r.width() - 24; ++x) glyphs += qGray(screen.pixel(x, y)) < 110;
    EXPECT_GT(glyphs, 25) << selector->faceTitle().toStdString();
    // The icon: as many of its coloured pixels on screen as in the icon.
    const QImage icon = selector->faceImage().scaled(16, 16).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    auto coloured = [](QRgb c) { return qAlpha(c) > 200 && std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 80; };
    int inIcon = 0, onScreen = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) inIcon += coloured(icon.pixel(x, y));
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < 30 && x < screen.width(); ++x) onScreen += coloured(screen.pixel(x, y) | 0xff000000u);
    EXPECT_GT(inIcon, 10);
    EXPECT_GE(onScreen, inIcon * 85 / 100) << "the icon lies whole inside the strip";
}

}  // namespace

// Read from a screen that no other test draws on: see OwnScreen below.
TEST(MultiViewEndToEnd, TheSelectorShowsTheDocumentsNameAndIconOnScreenInEveryRole) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheSelectorInEveryRole";
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::hostPassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    nk::test::BotProcess& presenter = meeting.addBot(
        QStringLiteral("主讲"), {QStringLiteral("--open-document"), QStringLiteral("报告.pdf"), QStringLiteral("--leave-after"), QStringLiteral("90")},
        nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(presenter.joinedUserId(), 0) << presenter.errors().toStdString();
    QNPopUpButton* selector = multi->doctitleView()->docSelector();
    ASSERT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("报告.pdf"); }, 15000));
    expectSelectorOnScreen(selector, "attendee");

    // I take the presenter role with the document open: the annotation tools come in.
    center->broadcastManager()->changeRoomPresentorWithUserID(center->myUserID());
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000));
    ASSERT_TRUE(nk::test::waitFor([&] { return multi->doctitleView()->annoToolbar()->isVisible(); }, 15000));
    expectSelectorOnScreen(selector, "presenter");

    // A desktop share comes and goes: the document's name comes back.
    nk::test::BotProcess& sharer = meeting.addBot(
        QStringLiteral("演示者"), {QStringLiteral("--share-desktop"), QStringLiteral("--leave-after"), QStringLiteral("60")},
        nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(sharer.joinedUserId(), 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return (multi->viewShowMode() & 0x4) != 0; }, 15000));
    EXPECT_EQ(selector->faceTitle(), QStringLiteral("演示者"));
    sharer.terminate();
    ASSERT_TRUE(nk::test::waitFor([&] { return (multi->viewShowMode() & 0x4) == 0; }, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("报告.pdf"); }, 15000));
    expectSelectorOnScreen(selector, "after_share");
}

// The selector's screen checks on an X server of their own, under openbox.
TEST(OwnScreen, TheSelectorInEveryRole) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("MultiViewEndToEnd.TheSelectorShows*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(OwnScreen, TheDocumentsListsAndStepsByThePointer) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("MultiViewEndToEnd.AHostsDocument*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
