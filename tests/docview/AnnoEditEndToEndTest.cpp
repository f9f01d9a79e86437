// Annotating in a real meeting: the client joins a netkorvel-meetingd on
// loopback through its login window; a host bot makes it presenter, opens a
// white page and draws a pen stroke on it. The main meeting window shows the
// page in its own document pane, and the client annotates through the real
// title-bar toolbar and the page, both pressed and dragged as a person does,
// through the X server's test extension on an X server of the test's own
// under openbox: a line, a rectangle and a pen stroke reach the bots with
// these page coordinates, a late bot gets the whole stroke, the eraser takes
// it away, the presenter's clear leaves the bot's stroke on both sides, and
// an attendee's line is refused for everyone.

#include "EventRecord.h"
#include "MeetingFixture.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"

#include "app/Startup.h"
#include "center/QNMeetingCenter.h"
#include "docview/DocViewNotificationNames.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/QNBaseButton.h"

#include <QDir>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;
using nk::test::BotProcess;
using nk::test::MeetingFixture;

QString writeWhitePage(const QString& folder) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = folder + QStringLiteral("/白板.png");
    return image.save(path, "png") ? path : QString();
}

// A person's click on a tool button of the title bar's toolbar; true once
// the drawing view took the tool (the clear button selects none).
bool chooseTool(QNBaseButton* button, MyAnnoDrawingView* overlay, qint64 tag) {
    if (!button || !button->isVisible()) return false;
    person::pressOn(button);
    if (tag == MyAnnoDrawingView::kToolClear) return nk::test::waitFor([&] { return button->state() == 0; });
    return nk::test::waitFor([&] { return overlay->selectTag() == tag; });
}

// A person's drag of the left button through `points` (overlay pixels): one
// move of the pointer to each next point, the release at the last.
void stroke(QWidget* overlay, const QList<QPoint>& points) {
    const QPoint origin = person::placeOf(overlay).topLeft();
    person::moveTo(origin + points.front());
    person::press();
    for (qsizetype i = 1; i < points.size(); ++i) person::moveTo(origin + points[i]);
    person::release();
}

QJsonArray corners(int left, int top, int right, int bottom) { return QJsonArray{left, top, right, bottom}; }

bool greenish(QColor c) { return c.green() > 100 && c.green() > c.red() + 40 && c.green() > c.blue() + 40; }

}  // namespace

TEST(AnnoEditEndToEnd, APresentersLinesStrokesAndRemovalsReachTheBots) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.APresentersLinesStrokesAndRemovalsReachTheBots";
    ASSERT_TRUE(person::available());
    MeetingFixture meeting;
    nk::app::start();  // the document manager among the upward calls
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    ASSERT_NE(me, 0);
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    // The window large enough for the whole 800 x 600 page at scale 1.
    QWidget* window = meeting.windowController()->window();
    window->resize(1700, 1000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(nk::test::waitFor([&] { return window->size() == QSize(1700, 1000); })) << "the window manager's resize";
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    MyDocumentView* view = multi->documentMedia()->documentView();
    ASSERT_TRUE(view);
    ASSERT_EQ(docs->documentView(), view);

    QTemporaryDir folder;
    const QString page = writeWhitePage(folder.path());
    ASSERT_FALSE(page.isEmpty());
    BotProcess& host = meeting.addBot(QStringLiteral("主持"),
                                      {"--claim-host", "--grant-presenter", QString::number(me), "--open-document", page,
                                       "--annotate", "pen", "--leave-after", "120"},
                                      MeetingFixture::Standing::Host);
    const qint64 hostId = host.joinedUserId();
    ASSERT_NE(hostId, 0) << host.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000)) << "made presenter";

    // The bot's page with its stroke, shown at full size.
    std::shared_ptr<VLDocDocument> theirs;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            for (const auto& doc : docs->documents())
                if (doc->ownerID() == hostId && !doc->pages().isEmpty() && !doc->pages().front()->annos().isEmpty())
                    theirs = doc;
            return theirs != nullptr;
        },
        15000))
        << host.lines().join('\n').toStdString();
    const quint64 docID = quint64(theirs->docID());
    ASSERT_TRUE(docs->DocGotoPage(docID, 0, false));
    ASSERT_TRUE(nk::test::waitFor([&] { return view->page() && view->page()->docID() == docID; }));
    nk::UserDefaults::standard().setString(QStringLiteral("save.doc.pageScale.value"), QStringLiteral("4"));
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("docPageScaleCell:didScaleToPage:ofDoc:step:Update"));
    MyAnnoDrawingView* overlay = view->pageDrawingView()->drawingView();
    ASSERT_TRUE(overlay);
    ASSERT_DOUBLE_EQ(overlay->scale(), 1.0);
    ASSERT_EQ(overlay->frame().size(), QSizeF(800, 600));
    const auto shown = view->page();
    const qint64 botStroke = shown->annos().front()->annoID();
    // At scale 1 a pixel of the overlay is the page point of the same numbers.
    QImage grabbed;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            grabbed = overlay->grab().toImage();
            return greenish(grabbed.pixelColor(55, 111)) && greenish(grabbed.pixelColor(75, 115));
        },
        10000))
        << "the bot's stroke shows along its points";

    // The page lies whole in the pane, and the title bar offers the tools.
    const QRect shownPart = overlay->visibleRegion().boundingRect();
    ASSERT_TRUE(shownPart.contains(QRect(0, 0, 800, 600))) << shownPart.width() << "x" << shownPart.height();
    QNDocumentToolbar* tools = multi->doctitleView()->annoToolbar();
    ASSERT_TRUE(nk::test::waitFor([&] { return tools->isVisible(); })) << "the presenter's toolbar";
    // The window in front and active, as after the person's click on its title.
    if (!window->isActiveWindow()) {
        const QRect frame = person::frameOf(window);
        person::click(QPoint(frame.center().x(), frame.top() + 5));
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(chooseTool(tools->toolItemLine(), overlay, MyAnnoDrawingView::kToolLine));
    stroke(overlay, {{100, 150}, {200, 250}, {300, 350}});
    ASSERT_TRUE(host.waitFor("OnDocReceiveAnno", {{"type", 7}, {"owner", me}, {"rect", corners(100, 150, 300, 350)}}))
        << host.lines().join('\n').toStdString();
    ASSERT_TRUE(chooseTool(tools->toolItemRect(), overlay, MyAnnoDrawingView::kToolRect));
    stroke(overlay, {{600, 200}, {500, 150}, {400, 100}});
    ASSERT_TRUE(host.waitFor("OnDocReceiveAnno", {{"type", 6}, {"owner", me}, {"rect", corners(400, 100, 600, 200)}}))
        << host.lines().join('\n').toStdString();

    // A pen stroke in steps: one id, its points 12 left of and below the mouse.
    ASSERT_TRUE(chooseTool(tools->toolItemPen(), overlay, MyAnnoDrawingView::kToolPen));
    stroke(overlay, {{512, 412}, {532, 412}, {552, 422}, {572, 432}, {592, 432}});
    ASSERT_TRUE(host.waitFor("OnDocReceiveAnno", {{"type", 16}, {"owner", me}, {"step", 3}}))
        << host.lines().join('\n').toStdString();
    QSet<qint64> ids;
    QList<int> steps;
    QJsonArray points;
    for (const QString& line : host.lines())
        if (const auto r = nk::test::EventRecord::parse(line); r.event == "OnDocReceiveAnno" && r.args.value("type").toInt() == 16 &&
                                                                 r.args.value("owner").toInteger() == me) {
            ids << r.args.value("anno").toInteger();
            steps << r.args.value("step").toInt();
            for (const auto& p : r.args.value("xy").toArray()) points.append(p);
        }
    ASSERT_EQ(ids.size(), 1);
    const qint64 mine = *ids.begin();
    EXPECT_EQ(steps, (QList<int>{1, 2, 2, 2, 2, 3}));
    ASSERT_EQ(points.size(), 6);
    EXPECT_EQ(points.first(), (QJsonArray{500, 424}));
    EXPECT_EQ(points.last(), (QJsonArray{580, 444}));
    // A bot joining now gets the whole stroke.
    BotProcess& late = meeting.addBot(QStringLiteral("后来"), {"--leave-after", "60"});
    ASSERT_TRUE(late.waitFor("OnDocReceiveAnno", {{"anno", mine}, {"points", 6}}, 15000)) << late.lines().join('\n').toStdString();
    grabbed = meeting.grab();
    grabbed.save(QStringLiteral(NK_BUILD_DIR "/annotating-end-to-end.png"));

    // The eraser on the stroke's first point takes it away for everyone.
    ASSERT_TRUE(chooseTool(tools->toolItemEraser(), overlay, MyAnnoDrawingView::kToolEraser));
    person::pointOnto(overlay, QPoint(512, 412));
    person::click(person::pointer());
    ASSERT_TRUE(host.waitFor("OnDocRemoveAnno", {{"anno", mine}})) << host.lines().join('\n').toStdString();
    EXPECT_FALSE(shown->annosMap().contains(VLDocPage::annotationKey(mine)));

    // The presenter's clear: mine go, the bot's stroke stays on both sides.
    QList<qint64> mineLeft;
    for (const auto& anno : shown->annos())
        if (anno->ownerID() == me) mineLeft << anno->annoID();
    ASSERT_EQ(mineLeft.size(), 2) << "the line and the rectangle";
    ASSERT_TRUE(chooseTool(tools->toolItemClean(), overlay, MyAnnoDrawingView::kToolClear)) << "clear runs once";
    EXPECT_EQ(overlay->selectTag(), MyAnnoDrawingView::kToolEraser);
    for (qint64 id : mineLeft)
        ASSERT_TRUE(host.waitFor("OnDocRemoveAnno", {{"anno", id}})) << host.lines().filter("Anno").join('\n').toStdString();
    // A line drawn afterwards reaches the bot after the service answered
    // every removal of the clear.
    ASSERT_TRUE(chooseTool(tools->toolItemLine(), overlay, MyAnnoDrawingView::kToolLine));
    stroke(overlay, {{700, 500}, {750, 550}});
    ASSERT_TRUE(host.waitFor("OnDocReceiveAnno", {{"type", 7}, {"rect", corners(700, 500, 750, 550)}}))
        << host.lines().join('\n').toStdString();
    EXPECT_EQ(host.count("OnDocRemoveAnno", {{"anno", botStroke}}), 0);
    ASSERT_EQ(shown->annos().size(), 2);
    EXPECT_EQ(shown->annos().front()->annoID(), botStroke);
    grabbed = meeting.grab();
    grabbed.save(QStringLiteral(NK_BUILD_DIR "/annotating-end-to-end-cleared.png"));
    const QPoint botInk = overlay->mapTo(window, QPoint(55, 111)) * grabbed.devicePixelRatio();
    EXPECT_TRUE(greenish(grabbed.pixelColor(botInk))) << grabbed.pixelColor(botInk).name().toStdString();

    // An attendee's line is refused: nobody sees it. Its leave, which the
    // service passes on after its requests, marks the end of them. (Its
    // document opens and turns my page, so it comes last.)
    BotProcess& attendee = meeting.addBot(QStringLiteral("观众"), {"--open-document", page, "--annotate", "line", "--leave-after", "1"});
    const qint64 attendeeId = attendee.joinedUserId();
    ASSERT_NE(attendeeId, 0);
    ASSERT_TRUE(host.waitFor("OnRoomUserLeave", {{"id", attendeeId}}, 15000));
    EXPECT_EQ(host.count("OnDocReceiveAnno", {{"owner", attendeeId}}), 0);
    for (const auto& doc : docs->documents())
        for (const auto& p : doc->pages())
            for (const auto& anno : p->annos()) EXPECT_NE(anno->ownerID(), attendeeId);
}

TEST(OwnScreen, APresentersLinesStrokesAndRemovalsReachTheBots) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("AnnoEditEndToEnd.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
