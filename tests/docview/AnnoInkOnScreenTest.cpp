// Ink by a person's pointer, as the X server delivers it: on an X server of
// the test's own with openbox, the client joins a real meeting, a host bot
// makes it presenter and shows a white page, and the person draws on the
// page of the main meeting window through the X server's test extension
// (XPerson): the tool from the title bar's toolbar, its colour and width from
// the pen pop-over, then a press, moves and a release on the page. For every
// tool of a table, with the pop-over showing while drawing and hidden, the
// X server's screen shows the ink in the tool's colour and width where the
// pointer went (12 left of and below it for the pen and the highlighter), the
// bot receives the record at the page points the pointer maps to, and undo
// takes the ink off the screen and reaches the bot as a removal. The text
// tool's click, typing and commit give a text record; the eraser on a stroke
// and clear remove ink for everyone; the laser pointer draws nothing. The
// same at the window's opening size, on a page zoomed past its scroll area
// after a wheel scroll, and in full screen. Ten wheel notches move a page
// zoomed to 200 % by at least a third of the view.

#include "BotCameraBars.h"
#include "EventRecord.h"
#include "MeetingFixture.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"

#include "app/Startup.h"
#include "center/QNMeetingCenter.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/documents/QNPenSelectView.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/QNBaseButton.h"

#include <QJsonArray>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;
using nk::test::BotProcess;
using nk::test::MeetingFixture;

// The pop-over's colours (items 1 to 8) and widths (items 101 to 103).
constexpr quint32 kColourValues[] = {0, 255, 65280, 16711935, 16711680, 65535, 32767, 26265};
constexpr int kWidthValues[] = {1, 3, 6};

QColor colourOfItem(int item) {
    const quint32 c = kColourValues[item - 1];
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

// Over the white page: the highlighter's half opacity.
QColor onWhite(const QColor& c, double alpha) {
    auto mix = [alpha](int v) { return int(std::lround(v * alpha + 255 * (1 - alpha))); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

bool nearColour(const QColor& a, const QColor& b, int tolerance) { return nk::test::colourDistance(a, b) <= tolerance; }

// The page as the bot draws it: plain white, 800 x 600.
QString writeWhitePage(const QString& folder) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = folder + QStringLiteral("/白板.png");
    return image.save(path, "png") ? path : QString();
}

QPoint centreOf(const QWidget* widget) { return person::middleOf(widget); }

// A drawing tool of the table: its toolbar button, its colour and width as
// the pop-over offers them, the record it sends.
struct DrawCase {
    const char* name;
    qint64 tag;
    bool popoverShown;  // the pop-over stays over the page while drawing
    int colourItem;
    int widthItem;
    int recordType;
};

constexpr DrawCase kDrawCases[] = {
    {"pen", MyAnnoDrawingView::kToolPen, true, 2, 103, 16},
    {"pen", MyAnnoDrawingView::kToolPen, false, 5, 102, 16},
    {"highlighter", MyAnnoDrawingView::kToolHighlighter, true, 5, 103, 16},
    {"highlighter", MyAnnoDrawingView::kToolHighlighter, false, 2, 103, 16},
    {"line", MyAnnoDrawingView::kToolLine, true, 3, 103, 7},
    {"line", MyAnnoDrawingView::kToolLine, false, 4, 102, 7},
    {"rectangle", MyAnnoDrawingView::kToolRect, true, 4, 103, 6},
    {"rectangle", MyAnnoDrawingView::kToolRect, false, 2, 102, 6},
};

// Generous: the screen is drawn by Mesa's software renderer on a busy machine.
constexpr int kScreenWaitMs = 15000;
constexpr int kBotWaitMs = 20000;

// Where the table's settings put the page.
enum class Setting { OpeningSize, ZoomedAndScrolled, FullScreen };

class InkByThePointer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.InkByThePointer*";
        ASSERT_TRUE(person::available()) << "the X server's test extension";
    }

    // Joins, is made presenter by a host bot and shows its white page.
    void enterMeeting(Setting setting) {
        nk::app::start();
        ASSERT_TRUE(m_meeting.join(QStringLiteral("林一"), MeetingFixture::attendeePassword()))
            << m_meeting.failure().toStdString();
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        m_me = center->myUserID();
        ASSERT_NE(m_me, 0);
        m_window = m_meeting.windowController()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        m_multi = m_meeting.meetingView()->multiMediaView();
        m_view = m_multi->documentMedia()->documentView();
        ASSERT_TRUE(m_view);
        ASSERT_TRUE(m_folder.isValid());
        const QString page = writeWhitePage(m_folder.path());
        ASSERT_FALSE(page.isEmpty());
        m_host = &m_meeting.addBot(QStringLiteral("主持"),
                                   {"--claim-host", "--grant-presenter", QString::number(m_me), "--open-document", page,
                                    "--leave-after", "250"},
                                   MeetingFixture::Standing::Host);
        ASSERT_NE(m_host->joinedUserId(), 0) << m_host->errors().toStdString();
        ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000)) << "made presenter";
        VLDocManager* docs = VLDocManager::shareDocumentManager();
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                const auto shown = m_view->page();
                return shown && shown->docID() != MyPageDrawingView::kNoID && shown->docID() != 0 &&
                       !docs->documents().isEmpty();
            },
            15000))
            << m_host->lines().join('\n').toStdString();
        m_overlay = m_view->pageDrawingView()->drawingView();
        ASSERT_TRUE(m_overlay);
        m_tools = m_multi->doctitleView()->annoToolbar();
        ASSERT_TRUE(nk::test::waitFor([&] { return m_tools->isVisible(); }, kScreenWaitMs)) << "the presenter's toolbar";
        // The notices of the start fade, as a person waits for them.
        ASSERT_TRUE(nk::test::waitFor([&] { return !noticeShown(); }, 15000)) << "a notice stays over the page";
        // In front and active, as after the person's click on its title.
        if (!m_window->isActiveWindow()) {
            const QRect frame = person::frameOf(m_window);
            person::click(QPoint(frame.center().x(), frame.top() + 5));
        }
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));

        if (setting == Setting::ZoomedAndScrolled) {
            // Twice the page's size, then the wheel moves it up under the pointer.
            zoomToTwiceThePage();
            if (HasFatalFailure()) return;
            QScrollBar* bar = m_view->verticalScrollBar();
            const int before = bar->value();
            person::wheel(global(at(0.3, 0.7)), -3);
            ASSERT_TRUE(nk::test::waitFor([&] { return bar->value() > before; }, kScreenWaitMs)) << "the wheel scrolls the page";
            m_scrolledBy = bar->value() - before;
        } else if (setting == Setting::FullScreen) {
            const QSize before = m_overlay->size();
            person::pressOn(m_multi->doctitleView()->fullScreenButton());
            ASSERT_TRUE(nk::test::waitFor([&] { return m_window->isFullScreen() && m_overlay->size() != before; }, kBotWaitMs))
                << "full screen";
            settleLayout();
        }
        settleLayout();
        ASSERT_TRUE(nk::test::waitFor([&] { return pageShowsWhite(); }, 15000)) << "the white page on the screen";
    }

    // The zoom selector's 200 %, which makes the page reach past the view.
    void zoomToTwiceThePage() {
        nk::UserDefaults::standard().setString(QStringLiteral("save.doc.pageScale.value"), QStringLiteral("7"));
        nk::NotificationCenter::defaultCenter().post(QStringLiteral("docPageScaleCell:didScaleToPage:ofDoc:step:Update"));
        ASSERT_TRUE(nk::test::waitFor([&] { return std::abs(m_overlay->scale() - 2.0) < 1e-9; }, kScreenWaitMs));
        ASSERT_TRUE(m_view->verticalScrollBar()->maximum() > 0) << "the page reaches past the view";
    }

    bool noticeShown() const {
        for (const QWidget* w : m_window->findChildren<QWidget*>())
            if (w->isVisible() && QLatin1String(w->metaObject()->className()) == QLatin1String("QNDismissAlertView")) return true;
        return false;
    }

    // Waits until the page's place on the screen stays put.
    void settleLayout() {
        QRect last;
        nk::test::waitFor(
            [&] {
                person::settle(100);
                const QRect now = person::placeOf(m_overlay, person::Still::WindowOnly);
                const bool same = now == last;
                last = now;
                return same;
            },
            kScreenWaitMs);
    }

    // The part of the page a person can draw on: what shows of the overlay,
    // less the pop-over's strip along the top and the scroll bars' edges.
    QRect drawable() const {
        QRect shown = m_overlay->visibleRegion().boundingRect();
        const QRect popover(m_overlay->mapFrom(m_window, m_multi->penSelectView()->mapTo(m_window, QPoint(0, 0))),
                            m_multi->penSelectView()->size());
        const int top = std::max(shown.top(), popover.bottom() + 1) + 10;
        shown.setTop(top);
        return shown.adjusted(30, 0, -30, -30);
    }

    // A point of the drawable part, given as fractions of it, in the
    // overlay's Qt coordinates.
    QPoint at(double fx, double fy) const {
        const QRect d = drawable();
        return QPoint(d.left() + int(fx * d.width()), d.top() + int(fy * d.height()));
    }

    QPoint global(QPoint local) const { return person::pointOf(m_overlay, local, person::Still::WindowOnly); }

    // The page point a local point of the overlay maps to; freehand tools
    // work `shift` left of and below the pointer.
    QPoint pageOf(QPoint local, int shift) const {
        const float s = float(m_overlay->scale());
        const double h = m_overlay->frame().height();
        const double vx = local.x() - shift;
        const double vy = (h - local.y()) - shift;
        return QPoint(int(std::floor(vx / s + 0.5)), int(std::floor((h - vy) / s + 0.5)));
    }

    QColor screenAt(QPoint globalPoint) const {
        return xs::readScreen(QRect(globalPoint, QSize(1, 1))).pixelColor(0, 0);
    }

    // Some pixel within `radius` of the point shows the colour.
    bool inkAt(QPoint local, const QColor& colour, int radius = 2) const {
        const QImage image = xs::readScreen(QRect(global(local) - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1)));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (nearColour(image.pixelColor(x, y), colour, 60)) return true;
        return false;
    }

    // Every pixel within `radius` of the point is the page's white.
    bool whiteAt(QPoint local, int radius = 3) const {
        const QImage image = xs::readScreen(QRect(global(local) - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1)));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!nearColour(image.pixelColor(x, y), Qt::white, 30)) return false;
        return true;
    }

    bool pageShowsWhite() const { return whiteAt(at(0.5, 0.5), 5) && whiteAt(at(0.1, 0.9), 5); }

    // The pixels of the colour in the column through `local`, within 20 of
    // it: the thickness of a horizontal line there.
    int thicknessAt(QPoint local, const QColor& colour) const {
        const QImage image = xs::readScreen(QRect(global(local) - QPoint(0, 20), QSize(1, 41)));
        int count = 0;
        for (int y = 0; y < image.height(); ++y) count += nearColour(image.pixelColor(0, y), colour, 90) ? 1 : 0;
        return count;
    }

    QString botLog(const char* filter = "Anno") { return m_host->lines().filter(QString::fromLatin1(filter)).join('\n'); }

    // A press on a toolbar button through the X server; the tool is taken
    // (undo and clear switch themselves off again and select none).
    bool chooseTool(qint64 tag) {
        QNBaseButton* button = toolButton(tag);
        if (!button || !button->isVisible()) return false;
        if (tag != MyAnnoDrawingView::kToolUndo && tag != MyAnnoDrawingView::kToolClear && m_overlay->selectTag() == tag &&
            button->state() == 1)
            return true;
        person::pressOn(button);
        if (tag == MyAnnoDrawingView::kToolUndo || tag == MyAnnoDrawingView::kToolClear)
            return nk::test::waitFor([&] { return button->state() == 0; }, kScreenWaitMs);
        return nk::test::waitFor([&] { return m_overlay->selectTag() == tag; }, kScreenWaitMs);
    }

    QNBaseButton* toolButton(qint64 tag) const {
        switch (tag) {
        case MyAnnoDrawingView::kToolPointer: return m_tools->toolItemPoint();
        case MyAnnoDrawingView::kToolPen: return m_tools->toolItemPen();
        case MyAnnoDrawingView::kToolHighlighter: return m_tools->toolItemLight();
        case MyAnnoDrawingView::kToolLine: return m_tools->toolItemLine();
        case MyAnnoDrawingView::kToolRect: return m_tools->toolItemRect();
        case MyAnnoDrawingView::kToolUndo: return m_tools->toolItemUndo();
        case MyAnnoDrawingView::kToolEraser: return m_tools->toolItemEraser();
        case MyAnnoDrawingView::kToolClear: return m_tools->toolItemClean();
        case MyAnnoDrawingView::kToolText: return m_tools->toolItemWord();
        default: return nullptr;
        }
    }

    // The colour and width pressed in the tool's pop-over, which saves them.
    void chooseInPopover(int colourItem, int widthItem) {
        QNPenSelectView* popover = m_multi->penSelectView();
        ASSERT_TRUE(nk::test::waitFor([&] { return popover->isVisible(); }, kScreenWaitMs)) << "the tool's pop-over";
        settleLayout();
        QNBaseButton* colour = popover->colorItemWithItemID(colourItem);
        ASSERT_TRUE(colour && colour->isVisible());
        person::pressOn(colour);
        ASSERT_TRUE(nk::test::waitFor([&] { return colour->state() == 1; }, kScreenWaitMs)) << "the colour pressed";
        if (widthItem == 0) return;
        QNBaseButton* width = popover->lineItemWithItemID(widthItem);
        ASSERT_TRUE(width && width->isVisible());
        person::pressOn(width);
        ASSERT_TRUE(nk::test::waitFor([&] { return width->state() == 1; }, kScreenWaitMs)) << "the width pressed";
        // Away from the pop-over, over the page.
        person::moveTo(global(at(0.5, 0.5)));
    }

    // A person's stroke: a press at the first point, `steps` moves to each
    // next one, a release at the last.
    void drawThrough(const QList<QPoint>& points, int steps = 10) {
        person::moveTo(global(points.front()));
        person::press();
        for (qsizetype i = 1; i < points.size(); ++i) person::glideTo(global(points[i]), steps);
        person::release();
    }

    // The id of the last record of `type` of mine the bot received.
    qint64 lastRecordOf(int type, QJsonObject* record = nullptr) {
        qint64 id = 0;
        for (const QString& line : m_host->lines())
            if (const auto r = nk::test::EventRecord::parse(line); r.event == "OnDocReceiveAnno" &&
                                                                     r.args.value("type").toInt() == type &&
                                                                     r.args.value("owner").toInteger() == m_me) {
                id = r.args.value("anno").toInteger();
                if (record) *record = r.args;
            }
        return id;
    }

    // Undo through the toolbar: the record goes for the bot, the ink from the screen.
    void undoAndSeeItGone(qint64 id, const QList<QPoint>& inkPoints) {
        ASSERT_TRUE(chooseTool(MyAnnoDrawingView::kToolUndo));
        ASSERT_TRUE(m_host->waitFor("OnDocRemoveAnno", {{"anno", id}}, kBotWaitMs)) << botLog().toStdString();
        for (const QPoint& p : inkPoints)
            EXPECT_TRUE(nk::test::waitFor([&] { return whiteAt(p); }, kScreenWaitMs))
                << "ink left at " << p.x() << "," << p.y() << ": " << screenAt(global(p)).name().toStdString();
    }

    void drawAndUndo(const DrawCase& c);
    void writeAndUndo(bool popoverShown);
    void eraseAStroke();
    void clearTheFigures();
    void pointWithoutInk();

    void runTheTable() {
        for (const DrawCase& c : kDrawCases) {
            SCOPED_TRACE(std::string(c.name) + (c.popoverShown ? ", pop-over shown" : ", pop-over hidden"));
            drawAndUndo(c);
            if (HasFatalFailure()) return;
        }
        for (bool shown : {true, false}) {
            SCOPED_TRACE(shown ? "text, pop-over shown" : "text, pop-over hidden");
            writeAndUndo(shown);
            if (HasFatalFailure()) return;
        }
        {
            SCOPED_TRACE("eraser");
            eraseAStroke();
            if (HasFatalFailure()) return;
        }
        {
            SCOPED_TRACE("clear");
            clearTheFigures();
            if (HasFatalFailure()) return;
        }
        SCOPED_TRACE("pointer");
        pointWithoutInk();
    }

    MeetingFixture m_meeting;
    QTemporaryDir m_folder;
    qint64 m_me = 0;
    QWidget* m_window = nullptr;
    QNMeetingMultiMediaView* m_multi = nullptr;
    MyDocumentView* m_view = nullptr;
    MyAnnoDrawingView* m_overlay = nullptr;
    QNDocumentToolbar* m_tools = nullptr;
    BotProcess* m_host = nullptr;
    int m_scrolledBy = 0;
};

void InkByThePointer::drawAndUndo(const DrawCase& c) {
    ASSERT_TRUE(chooseTool(c.tag)) << "the tool from the toolbar";
    chooseInPopover(c.colourItem, c.widthItem);
    if (HasFatalFailure()) return;
    QNPenSelectView* popover = m_multi->penSelectView();
    if (!c.popoverShown) popover->setHidden(true);
    settleLayout();
    const bool freehand = c.recordType == 16;
    const bool highlighter = c.tag == MyAnnoDrawingView::kToolHighlighter;
    const QColor colour = highlighter ? onWhite(colourOfItem(c.colourItem), 0.5) : colourOfItem(c.colourItem);
    const int width = kWidthValues[c.widthItem - 101];
    const int shift = freehand ? int(MyAnnoDrawingView::kFreehandShift) : 0;
    const QPoint a = at(0.2, 0.3), b = at(0.6, 0.3), d = at(0.7, 0.8);
    const int before = m_host->count("OnDocReceiveAnno", {{"owner", m_me}});
    // The drawing is at the bot once a record of its own came: an earlier
    // drawing's record (a stroke's end step) is already counted here.
    const QJsonObject done = freehand ? QJsonObject{{"type", 16}, {"owner", m_me}, {"step", 3}}
                                      : QJsonObject{{"type", c.recordType}, {"owner", m_me}};
    const int doneBefore = m_host->count("OnDocReceiveAnno", done);

    // Freehand: along a, b, d; a line from a to b; a rectangle from a to d.
    QList<QPoint> path{a, b};
    if (c.tag != MyAnnoDrawingView::kToolLine) path << d;
    if (c.tag == MyAnnoDrawingView::kToolRect) path = {a, d};
    drawThrough(path, c.tag == MyAnnoDrawingView::kToolRect ? 20 : 10);
    ASSERT_TRUE(nk::test::waitFor([&] { return m_host->count("OnDocReceiveAnno", done) > doneBefore &&
                                                m_host->count("OnDocReceiveAnno", {{"owner", m_me}}) > before; },
                                  kBotWaitMs))
        << "the bot received no record of the " << c.name << "\n" << botLog().toStdString();
    QJsonObject record;
    const qint64 id = lastRecordOf(c.recordType, &record);
    ASSERT_NE(id, 0);
    EXPECT_EQ(record.value("color").toInteger(), qint64(kColourValues[c.colourItem - 1]));
    EXPECT_EQ(record.value("size").toInt(), width);

    // Where the ink lies on the screen, and the page points the bot got.
    QList<QPoint> ink;
    const QPoint offset(-shift, shift);
    if (freehand) {
        // Every step's point lies on the path, the first at the press, the last at the release.
        QJsonArray points;
        for (const QString& line : m_host->lines())
            if (const auto r = nk::test::EventRecord::parse(line);
                r.event == "OnDocReceiveAnno" && r.args.value("anno").toInteger() == id)
                for (const auto& p : r.args.value("xy").toArray()) points.append(p);
        ASSERT_GE(points.size(), 12) << botLog().toStdString();
        const QPoint first = pageOf(a, shift), last = pageOf(d, shift);
        EXPECT_EQ(points.first(), (QJsonArray{first.x(), first.y()}));
        EXPECT_EQ(points.last(), (QJsonArray{last.x(), last.y()}));
        EXPECT_EQ(record.value("highlight").toBool(), highlighter);
        ink = {(a + b) / 2 + offset, (b * 3 + a) / 4 + offset, (b + d) / 2 + offset};
    } else if (c.tag == MyAnnoDrawingView::kToolLine) {
        const QPoint from = pageOf(a, 0), to = pageOf(b, 0);
        EXPECT_EQ(record.value("rect").toArray(), (QJsonArray{from.x(), from.y(), to.x(), to.y()}));
        ink = {(a + b) / 2, (a * 3 + b) / 4, (b * 3 + a) / 4};
    } else {
        const QPoint from = pageOf(a, 0), to = pageOf(d, 0);
        EXPECT_EQ(record.value("rect").toArray(), (QJsonArray{from.x(), from.y(), to.x(), to.y()}));
        ink = {QPoint((a.x() + d.x()) / 2, a.y()), QPoint((a.x() + d.x()) / 2, d.y()), QPoint(a.x(), (a.y() + d.y()) / 2),
               QPoint(d.x(), (a.y() + d.y()) / 2)};
    }
    for (const QPoint& p : ink)
        EXPECT_TRUE(nk::test::waitFor([&] { return inkAt(p, colour); }, kScreenWaitMs))
            << "no ink of " << colour.name().toStdString() << " at " << p.x() << "," << p.y() << " (shows "
            << screenAt(global(p)).name().toStdString() << ")";
    // The width across the first, horizontal part, as the page's scale shows it.
    const double expected = width * m_overlay->scale();
    const int thickness = thicknessAt(ink.front(), colour);
    EXPECT_GE(thickness, int(std::floor(expected * 0.6)));
    EXPECT_LE(thickness, int(std::ceil(expected * 1.4)) + 2) << "expected about " << expected;
    // Nothing beside it.
    EXPECT_TRUE(whiteAt(ink.front() + QPoint(0, int(expected) + 8), 2));

    if (!c.popoverShown) popover->setHidden(false);
    undoAndSeeItGone(id, ink);
}

void InkByThePointer::writeAndUndo(bool popoverShown) {
    ASSERT_TRUE(chooseTool(MyAnnoDrawingView::kToolText));
    chooseInPopover(5, 0);
    if (HasFatalFailure()) return;
    QNPenSelectView* popover = m_multi->penSelectView();
    if (!popoverShown) popover->setHidden(true);
    const QPoint where = at(0.3, 0.4);
    person::click(global(where));
    ASSERT_TRUE(nk::test::waitFor([&] { return m_overlay->inputView() && m_overlay->inputView()->hasFocus(); }, kScreenWaitMs))
        << "a text box with the keyboard";
    const QString text = QStringLiteral("ink 墨");
    person::type(text);
    ASSERT_TRUE(nk::test::waitFor([&] { return m_overlay->inputView() && m_overlay->inputView()->toPlainText() == text; }, kScreenWaitMs))
        << (m_overlay->inputView() ? m_overlay->inputView()->toPlainText().toStdString() : std::string("no box"));
    // The next click commits the text; an earlier text's record is already counted here.
    const QJsonObject written{{"type", 4}, {"owner", m_me}, {"text", text}};
    const int writtenBefore = m_host->count("OnDocReceiveAnno", written);
    person::click(global(at(0.8, 0.9)));
    ASSERT_TRUE(nk::test::waitFor([&] { return m_host->count("OnDocReceiveAnno", written) > writtenBefore; }, kBotWaitMs))
        << botLog().toStdString();
    QJsonObject record;
    const qint64 id = lastRecordOf(4, &record);
    EXPECT_EQ(record.value("color").toInteger(), qint64(kColourValues[5 - 1]));
    const QPoint origin = pageOf(where, 0);
    const QJsonArray rect = record.value("rect").toArray();
    ASSERT_EQ(rect.size(), 4);
    // The text stands at the click's left and 8 above it.
    EXPECT_NEAR(rect[0].toInt(), origin.x(), 2);
    EXPECT_NEAR(rect[1].toInt(), pageOf(where - QPoint(0, 8), 0).y(), 2);
    EXPECT_FALSE(m_overlay->inputView()) << "the box closes";
    // Its glyphs in the chosen colour, right of and below the click.
    const QColor blue = colourOfItem(5);
    QList<QPoint> glyphs;
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            glyphs.clear();
            const QPoint corner = global(where - QPoint(0, 8));
            const QImage image = xs::readScreen(QRect(corner, QSize(80, 30)));
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (nearColour(image.pixelColor(x, y), blue, 90)) glyphs << (where - QPoint(0, 8) + QPoint(x, y));
            return glyphs.size() > 20;
        },
        5000))
        << "the text on the screen";
    if (!popoverShown) popover->setHidden(false);
    undoAndSeeItGone(id, glyphs.mid(0, 5));
}

void InkByThePointer::eraseAStroke() {
    ASSERT_TRUE(chooseTool(MyAnnoDrawingView::kToolPen));
    chooseInPopover(2, 103);
    if (HasFatalFailure()) return;
    const QPoint a = at(0.2, 0.6), b = at(0.7, 0.6);
    drawThrough({a, b});
    ASSERT_TRUE(m_host->waitFor("OnDocReceiveAnno", {{"type", 16}, {"owner", m_me}, {"step", 3}}, kBotWaitMs)) << botLog().toStdString();
    const qint64 id = lastRecordOf(16);
    const QPoint offset(-12, 12);
    const QList<QPoint> ink{(a + b) / 2 + offset, (a * 3 + b) / 4 + offset};
    for (const QPoint& p : ink) ASSERT_TRUE(nk::test::waitFor([&] { return inkAt(p, colourOfItem(2)); }, kScreenWaitMs));
    // The eraser where the pen went: it works at the same place below the pointer.
    ASSERT_TRUE(chooseTool(MyAnnoDrawingView::kToolEraser));
    EXPECT_TRUE(nk::test::waitFor([&] { return !m_multi->penSelectView()->isVisible(); }, kScreenWaitMs)) << "the eraser has no pop-over";
    person::click(global((a + b) / 2));
    ASSERT_TRUE(m_host->waitFor("OnDocRemoveAnno", {{"anno", id}}, kBotWaitMs)) << botLog().toStdString();
    for (const QPoint& p : ink) EXPECT_TRUE(nk::test::waitFor([&] { return whiteAt(p); }, kScreenWaitMs)) << p.x() << "," << p.y();
}

void InkByThePointer::clearTheFigures() {
    ASSERT_TRUE(chooseTool(MyAnnoDrawingView::kToolLine));
    chooseInPopover(3, 103);
    if (HasFatalFailure()) return;
    const QPoint a = at(0.2, 0.3), b = at(0.7, 0.3);
    // Each figure is at the bot once a record of a new id came: the figures drawn before are already there.
    const qint64 lineBefore = lastRecordOf(7);
    drawThrough({a, b});
    ASSERT_TRUE(nk::test::waitFor([&] { return lastRecordOf(7) != lineBefore && inkAt((a + b) / 2, colourOfItem(3)); }, kBotWaitMs));
    const qint64 line = lastRecordOf(7);
    ASSERT_TRUE(chooseTool(MyAnnoDrawingView::kToolRect));
    chooseInPopover(4, 103);
    if (HasFatalFailure()) return;
    const QPoint c = at(0.3, 0.5), d = at(0.6, 0.9);
    const qint64 rectBefore = lastRecordOf(6);
    drawThrough({c, d}, 20);
    ASSERT_TRUE(nk::test::waitFor(
        [&] { return lastRecordOf(6) != rectBefore && m_host->count("OnDocReceiveAnno", {{"anno", lastRecordOf(6)}}) > 0; }, kBotWaitMs));
    const qint64 rect = lastRecordOf(6);
    const QPoint top((c.x() + d.x()) / 2, c.y());
    ASSERT_TRUE(nk::test::waitFor([&] { return inkAt(top, colourOfItem(4)); }, kScreenWaitMs));
    ASSERT_TRUE(chooseTool(MyAnnoDrawingView::kToolClear));
    for (qint64 id : {line, rect}) ASSERT_TRUE(m_host->waitFor("OnDocRemoveAnno", {{"anno", id}}, kBotWaitMs)) << botLog().toStdString();
    for (const QPoint& p : {(a + b) / 2, top}) EXPECT_TRUE(nk::test::waitFor([&] { return whiteAt(p); }, kScreenWaitMs));
}

void InkByThePointer::pointWithoutInk() {
    ASSERT_TRUE(chooseTool(MyAnnoDrawingView::kToolPointer));
    EXPECT_TRUE(nk::test::waitFor([&] { return !m_multi->penSelectView()->isVisible(); }, kScreenWaitMs)) << "the pointer has no pop-over";
    const int drawn = m_host->count("OnDocReceiveAnno", {{"owner", m_me}});
    const int pointers = m_host->count("OnDocReceiveAnno", {{"owner", m_me}, {"type", 9}});
    const QPoint a = at(0.2, 0.5), b = at(0.8, 0.5);
    person::moveTo(global(a));
    person::glideTo(global(b), 10);
    drawThrough({b, a});
    ASSERT_TRUE(nk::test::waitFor([&] { return m_host->count("OnDocReceiveAnno", {{"owner", m_me}, {"type", 9}}) > pointers; }, kBotWaitMs))
        << "the laser pointer reaches the bot\n" << botLog().toStdString();
    person::settle(300);
    // Pointer positions only: no figure, no stroke, no ink.
    EXPECT_EQ(m_host->count("OnDocReceiveAnno", {{"owner", m_me}}) - drawn,
              m_host->count("OnDocReceiveAnno", {{"owner", m_me}, {"type", 9}}) - pointers);
    for (const QPoint& p : {a, (a + b) / 2, b, (a + b) / 2 + QPoint(-12, 12)}) EXPECT_TRUE(whiteAt(p)) << p.x() << "," << p.y();
}

TEST_F(InkByThePointer, AtTheOpeningSize) {
    enterMeeting(Setting::OpeningSize);
    if (HasFatalFailure()) return;
    runTheTable();
    m_meeting.saveGrab(QStringLiteral(NK_BUILD_DIR "/ink-opening-size.png"));
}

TEST_F(InkByThePointer, OnAZoomedPageAfterAScroll) {
    enterMeeting(Setting::ZoomedAndScrolled);
    if (HasFatalFailure()) return;
    EXPECT_GT(m_scrolledBy, 0);
    runTheTable();
}

// A wheel notch moves the zoomed page by a share of the view, as in Qt's own
// views: ten move it by at least a third of the view's height.
TEST_F(InkByThePointer, TenWheelNotchesMoveAZoomedPageByAThirdOfTheView) {
    enterMeeting(Setting::OpeningSize);
    if (HasFatalFailure()) return;
    zoomToTwiceThePage();
    if (HasFatalFailure()) return;
    QScrollBar* bar = m_view->verticalScrollBar();
    const int height = m_view->height();
    ASSERT_GE(bar->maximum(), height / 3) << "room to scroll a third of the view";
    bar->setValue(0);
    person::wheel(global(at(0.5, 0.5)), -10);
    const bool moved = nk::test::waitFor([&] { return bar->value() >= height / 3; }, kScreenWaitMs);
    EXPECT_TRUE(moved) << "ten notches moved the page by " << bar->value() << " of a view " << height << " high";
}

TEST_F(InkByThePointer, InFullScreen) {
    enterMeeting(Setting::FullScreen);
    if (HasFatalFailure()) return;
    runTheTable();
}

// Each on an X server of its own, under openbox.
TEST(OwnScreen, InkByThePointerAtTheOpeningSize) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("InkByThePointer.AtTheOpeningSize"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(OwnScreen, InkByThePointerOnAZoomedPageAfterAScroll) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("InkByThePointer.OnAZoomedPageAfterAScroll"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(OwnScreen, TenWheelNotchesMoveAZoomedPageByAThirdOfTheView) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("InkByThePointer.TenWheelNotchesMoveAZoomedPageByAThirdOfTheView"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(OwnScreen, InkByThePointerInFullScreen) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("InkByThePointer.InFullScreen"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
