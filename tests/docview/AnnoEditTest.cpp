// The overlay's annotation tools on the document manager and the bridge's
// recording engine: the toolbar's tool choice and its notification, the pen
// settings, the mouse dispatch into lines, rectangles, the laser pointer,
// pen and highlighter strokes, text, the eraser, undo and clear. Mouse
// events are sent to the overlay at exact (fractional) positions; time is a
// manual clock.

#include "ManagerOnFakeEngine.h"

#include "docview/DocViewNotificationNames.h"
#include "docview/DrawingTools.h"
#include "docview/MyAnnoDrawingView.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"
#include "document/VLHitAnnoDelegate.h"
#include "center/MeetingDispatchCalls.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/MyTextView.h"
#include "ui/QNBaseButton.h"
#include "util/NSContorlUtility.h"
#include "util/QNDispatchQueue.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <set>

namespace {

constexpr quint64 kDoc = 3;

// The event dispatch's delegate queue, bound to the main queue.
class DispatchQueues final : public MeetingDispatchCalls {
public:
    QNDispatchQueue queue;
    DispatchQueues() {
        // Work handed to the delegate queue lands on the main queue, so it runs when a test
        // processes events and not inside the call that queued it.
        queue.setDispatchQueue(nk::DispatchQueue::main());
        install(this);
    }
    ~DispatchQueues() override { install(nullptr); }
    QNDispatchQueue* delegateQueue() override { return &queue; }
};

// What the engine was asked to add: the record as sent and the id it carried.
struct Sent {
    // Not owned here; the fixture's `taken` keeps the record alive.
    LqAnnoBase* anno;
    // Kept apart because the engine callback writes a fresh id into a record that came with 0,
    // after which the record no longer shows what was sent.
    int64_t idSent;
};

// Runs the overlay against the real document manager with one open document of two 800 x 600
// pages, the first of them shown. Mouse events and toolbar notifications go in at the top; what
// comes out is read from `sent` and `removed`, filled by the engine's callbacks, and from the
// page's own collections.
class AnnoEdit : public ManagerOnFakeEngine {
protected:
    void SetUp() override {
        ManagerOnFakeEngine::SetUp();
        // The manager lets a lecturer annotate. Tests of refusal switch this off for the one call
        // that is to fail.
        center.lecturer = true;
        auto doc = std::make_shared<VLDocDocument>();
        doc->setDocID(kDoc);
        doc->setOwnerID(kMe);
        for (quint64 i = 0; i < 2; ++i) {
            auto page = std::make_shared<VLDocPage>();
            page->setDocID(kDoc);
            page->setPageID(i);
            page->setPageWidth(800);
            page->setPageHeight(600);
            doc->pages().append(page);
            // A page goes into both the list and the map, the map keyed by its id in decimal, so
            // that lookups by position and by id agree.
            doc->pagesMap().insert(QString::number(i), page);
        }
        docs->OnDocOpened(doc);
        shown = docs->getDocPage(kDoc, 0);
        overlay = new MyAnnoDrawingView(QRectF(0, 0, 800, 600), &host);
        // Without a page drawn the overlay would have nothing to annotate; `shown` is the
        // manager's own object, so changes made through either side are seen by the test.
        overlay->drawPage(shown);
        engine->onDocAddAnnotation = [this](uint32_t, uint32_t, LqAnnoBase* anno) {
            // Read before the next line can overwrite it: the first step of a stroke arrives with
            // 0, its later steps with the id given here.
            const int64_t carried = anno->id();
            if (anno->id() == 0) anno->id(nextId++);
            sent.push_back({anno, carried});
            // Takes ownership of the record, so the raw pointers in `sent` stay valid until
            // TearDown, even after a test clears `sent`.
            taken.emplace_back(anno);
        };
        // Notes the id alone; the page is not touched here, so what disappears from it was removed
        // by the manager or by a reported removal.
        engine->onDocRemoveAnnotation = [this](uint32_t, uint32_t, LqAnnoBase* anno) { removed.push_back(anno->id()); };
    }
    void TearDown() override {
        // Deleted before its parent `host` and before the base class checks the manager's
        // consistency. A test that deletes the overlay itself must set the pointer to null.
        delete overlay;
        ManagerOnFakeEngine::TearDown();
        taken.clear();  // the engine's, once it took them
    }

    // A press, drags and a release at view points (y up) of the overlay.
    void mouse(QEvent::Type type, QPointF viewPoint, Qt::MouseButton button = Qt::LeftButton) {
        // Turns the view's upward y into Qt's downward one using the current frame height: in a
        // 600 high overlay, view y 512 becomes 88.
        const QPointF qt(viewPoint.x(), overlay->frame().height() - viewPoint.y());
        // Qt reports the buttons still down after the event: none after a release, the dragging
        // button during a move. A move with NoButton is therefore a hover.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, qt, overlay->mapToGlobal(qt), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        // Delivered synchronously, so a test may check the result on the next line without running
        // the event loop.
        QApplication::sendEvent(overlay, &event);
    }
    void press(QPointF p) { mouse(QEvent::MouseButtonPress, p); }
    void drag(QPointF p) { mouse(QEvent::MouseMove, p); }
    void release(QPointF p) { mouse(QEvent::MouseButtonRelease, p); }
    // A hover with no button held, which is what moves the laser pointer; drag() differs only in
    // the held button.
    void move(QPointF p) { mouse(QEvent::MouseMove, p, Qt::NoButton); }

    // The toolbar's button pressed into `state`.
    void toolbar(qint64 tag, qint64 state) {
        // Tag and state are set before the notification goes out, because the button itself
        // travels in it as "itemView". That also lets undo and clear switch the button off again,
        // which the tests read from `button`.
        button.setTag(tag);
        button.setState(state);
        nk::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(DocViewNotificationName::toolbarItemAnnoTouchUpInside2),
            QVariantMap{{"itemID", QString::number(tag)}, {"itemView", QVariant::fromValue<QObject*>(&button)}});
    }
    void setDefault(const char* key, const QString& value) {
        nk::UserDefaults::standard().setString(QString::fromLatin1(key), value);
    }
    template <class T>
    std::vector<const T*> sentOf() const {
        // Keeps the order of sending and leaves out records of other types, so compare its size
        // with `sent` where a stray record would matter.
        std::vector<const T*> out;
        for (const Sent& s : sent)
            if (auto* a = dynamic_cast<const T*>(s.anno)) out.push_back(a);
        return out;
    }
    // Puts an annotation on the page as if it had come from the service. Manager checks and engine
    // are bypassed, so nothing appears in `sent`, whoever the owner is.
    std::shared_ptr<VLAnnoBase> receive(std::shared_ptr<VLAnnoBase> anno, quint64 page = 0) {
        anno->setDocID(kDoc);
        anno->setPageID(page);
        docs->getDocPage(kDoc, page)->insertReceiveAnnotation(anno);
        return anno;
    }

    QWidget host;  // never shown
    MyAnnoDrawingView* overlay = nullptr;
    std::shared_ptr<VLDocPage> shown;
    QNBaseButton button{QRectF(0, 0, 24, 24)};
    std::vector<Sent> sent;  // since the last clear()
    std::vector<std::unique_ptr<LqAnnoBase>> taken;  // every record the engine took
    std::vector<int64_t> removed;
    // Well above the ids the tests choose by hand (9 to 43), so an assigned id cannot collide with
    // a received one.
    int64_t nextId = 501;
};

// The rectangle is in page coordinates, with y growing downward, unlike the view points given to
// press() and drag().
std::shared_ptr<VLAnnoRect> rect(qint64 id, QRectF r, qint64 owner) {
    auto a = std::make_shared<VLAnnoRect>();
    a->setType(VLAnnoBase::kTypeRect);
    a->setAnnoID(id);
    a->setOwnerID(owner);
    a->setRect(r);
    a->setLineSize(3);
    return a;
}

// The same class serves both pointer types; only the type field tells them apart.
std::shared_ptr<VLAnnoPointEx> pointer(qint64 id, qint64 owner, qint64 type = VLAnnoBase::kTypePointEx) {
    auto a = std::make_shared<VLAnnoPointEx>();
    a->setType(type);
    a->setAnnoID(id);
    a->setOwnerID(owner);
    a->setPoint(QPointF(10, 10));
    return a;
}

// Any id other than kMe would do; it marks annotations that are not mine.
constexpr qint64 kOther = 8;

}  // namespace

// ---- Tools --------------------------------------------------------------------------------

TEST_F(AnnoEdit, ChoosingAToolPostsItsTagAfterTheCallAndSetsTheTracking) {
    // Must be alive before the first tool choice, since the tool notification travels through this
    // queue.
    DispatchQueues dispatch;
    QStringList posted;
    QObject context;
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(DocViewNotificationName::changeAnnotionStatus), &context,
        [&](const nk::Notification& n) { posted << n.object.value_or(QVariantMap()).value("selectTag").toString(); });
    const struct {
        qint64 tag;
        bool tracked;
        Qt::CursorShape cursor;
    } cases[] = {
        {4, true, Qt::BitmapCursor}, {1, true, Qt::BitmapCursor}, {2, true, Qt::BitmapCursor}, {3, true, Qt::BitmapCursor},
        {5, true, Qt::BitmapCursor}, {7, true, Qt::BitmapCursor}, {9, false, Qt::IBeamCursor},
    };
    for (const auto& c : cases) {
        posted.clear();
        toolbar(c.tag, 1);
        // The notification is still queued at this point; processEvents() below lets it out.
        EXPECT_TRUE(posted.isEmpty()) << "never inside the switch, tag " << c.tag;
        QCoreApplication::processEvents();
        EXPECT_EQ(posted, QStringList{QString::number(c.tag)});
        EXPECT_EQ(overlay->selectTag(), c.tag);
        EXPECT_TRUE(overlay->enableDraw());
        EXPECT_EQ(overlay->editPage(), shown);
        EXPECT_EQ(overlay->trackingArea().has_value(), c.tracked) << c.tag;
        if (c.tracked) {
            // The tracking area has to cover the whole overlay, or hovering near an edge would go
            // unnoticed.
            EXPECT_EQ(*overlay->trackingArea(), overlay->bounds());
        }
        // The images come from the assets the build draws; without them a tool shows the arrow.
        if (c.cursor != Qt::BitmapCursor || !NSContorlUtility::imageWithName("lineCursor").isNull()) {
            EXPECT_EQ(overlay->cursor().shape(), c.cursor) << c.tag;
        }
    }
    // Checked after the text tool, the last case and one without a tracking area, so the setting
    // has outlived the pointer tool.
    EXPECT_TRUE(overlay->acceptsMouseMovedEvents()) << "the pointer switched them on for good";
    EXPECT_TRUE(overlay->hasMouseTracking());

    // A button switched off: drawing off, tag -1, nothing posted.
    posted.clear();
    // State 0 with the tag of the tool in use means switching off, not choosing it again.
    toolbar(9, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(overlay->selectTag(), -1);
    EXPECT_FALSE(overlay->enableDraw());
    EXPECT_FALSE(overlay->editPage());
    EXPECT_EQ(overlay->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(AnnoEdit, UndoAndClearRunOnceSwitchTheirButtonOffAndKeepTheTool) {
    center.organizer = true;
    receive(rect(11, QRectF(10, 10, 50, 50), kOther));
    receive(rect(12, QRectF(100, 100, 50, 50), kOther));
    receive(rect(13, QRectF(200, 200, 50, 50), kOther));
    // Undo and clear are actions and not tools, so a real tool is chosen first to show that it
    // survives them.
    toolbar(2, 1);
    toolbar(6, 1);
    EXPECT_EQ(button.state(), 0);
    EXPECT_EQ(overlay->selectTag(), 2);
    EXPECT_EQ(removed, std::vector<int64_t>{13}) << "the page's last, whoever drew it";
    EXPECT_EQ(shown->annos().size(), 2);

    // Two rectangles are left after the undo. Clearing empties the page in one go and again leaves
    // tag 2 selected.
    toolbar(8, 1);
    EXPECT_EQ(button.state(), 0);
    EXPECT_EQ(overlay->selectTag(), 2);
    EXPECT_TRUE(shown->annos().isEmpty());
    EXPECT_TRUE(overlay->enableDraw());
}

TEST_F(AnnoEdit, APresentersRemovalOfAnothersAnnotationWaitsForTheService) {
    // The manager lets a presenter ask; the service takes another's
    // annotation away for the host alone, and the engine reports what went.
    receive(rect(11, QRectF(10, 10, 50, 50), kOther));
    toolbar(2, 1);
    press({100, 300});
    release({100, 300});
    // The click sent two records, begin and end, that share one id, so the last record names the
    // whole stroke.
    const int64_t stroke = sent.back().anno->id();
    toolbar(6, 1);
    // With my stroke gone, annotation 11 is the page's last, so the second undo asks for it.
    toolbar(6, 1);
    EXPECT_EQ(removed, (std::vector<int64_t>{stroke, 11}));
    ASSERT_EQ(shown->annos().size(), 1) << "mine went at once";
    EXPECT_EQ(shown->annos()[0]->annoID(), 11);
    EXPECT_TRUE(overlay->toolsMap().contains("11")) << "still drawn";
    // Plays the engine's report by hand; this and not the request takes another's annotation off
    // the page for a presenter.
    docs->OnDocRemoveAnno(kDoc, 0, 11);  // the service agreed after all
    EXPECT_TRUE(shown->annos().isEmpty());
}

TEST_F(AnnoEdit, SettingsReadBackAsSavedAndAnUnwrittenColourIsBlack) {
    EXPECT_EQ(MyAnnoDrawingView::colorUserDefaults("save.doc.annoLine.lineColor"), QColor(0, 0, 0));
    const struct {
        const char* saved;
        QColor colour;
    } colours[] = {{"255", QColor(255, 0, 0)}, {"65280", QColor(0, 255, 0)}, {"16711680", QColor(0, 0, 255)},
                   {"8421504", QColor(128, 128, 128)}, {"junk", QColor(0, 0, 0)}};
    for (const auto& c : colours) {
        // The number is saved as decimal text with red in the lowest byte, then green, then blue:
        // 65280 is 0x00FF00, pure green, and 16711680 is 0xFF0000, pure blue. Text that is no
        // number counts as 0, black.
        setDefault("save.doc.annoLine.lineColor", QString::fromLatin1(c.saved));
        EXPECT_EQ(MyAnnoDrawingView::colorUserDefaults("save.doc.annoLine.lineColor").rgb(), c.colour.rgb()) << c.saved;
    }
    EXPECT_FALSE(MyAnnoDrawingView::userDefaults("").isValid());
}

// ---- Lines and rectangles -----------------------------------------------------------------

TEST_F(AnnoEdit, ALineAndARectangleGoFromThePressToTheLastDragInPageCoordinates) {
    // View to page divides by the scale after flipping y, then rounds: x 100.7 / 1.5 = 67.1 gives
    // 67, y (600 - 400.2) / 1.5 = 133.2 gives 133. The other corner (250.3, 100.9) becomes (167,
    // 333) in the same way.
    overlay->setScale(1.5);
    const struct {
        qint64 tag;
        QPointF press, drag;
    } cases[] = {
        {4, {100.7, 400.2}, {250.3, 100.9}},
        {5, {100.7, 400.2}, {250.3, 100.9}},
        {5, {250.3, 100.9}, {100.7, 400.2}},  // up and to the left: the same rectangle
    };
    for (const auto& c : cases) {
        sent.clear();
        toolbar(c.tag, 1);
        press(c.press);
        drag((c.press + c.drag) / 2);
        drag(c.drag);
        release(c.drag + QPointF(30, 30));  // the release's own position is not used
        // The drag to the midpoint changed only the live preview; one record goes out, at the
        // release.
        ASSERT_EQ(sent.size(), 1u) << c.tag;
        if (c.tag == 4) {
            const auto* line = dynamic_cast<const LqAnnoLine*>(sent[0].anno);
            ASSERT_TRUE(line);
            EXPECT_EQ(line->type(), LQ_ANNO_LINE);
            EXPECT_EQ(line->rect().left, 67);
            EXPECT_EQ(line->rect().top, 133);
            EXPECT_EQ(line->rect().right, 167);
            EXPECT_EQ(line->rect().bottom, 333);
        } else {
            // Corners are put in order before sending, so the third case, dragged from lower right
            // to upper left, must give the same four numbers as the second.
            const auto* box = dynamic_cast<const LqAnnoRect*>(sent[0].anno);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->type(), LQ_ANNO_RECT);
            EXPECT_EQ(box->rect().left, 67);
            EXPECT_EQ(box->rect().top, 133);
            EXPECT_EQ(box->rect().right, 167) << "width 100";
            EXPECT_EQ(box->rect().bottom, 333) << "height 200";
        }
        EXPECT_EQ(sent[0].anno->owner(), kMe);
        // Accepted: on the page, mine, drawn into the cache.
        const QString key = VLDocPage::annotationKey(sent[0].anno->id());
        // My accepted annotation is held twice on the page, among all annotations and among my
        // own, under the same key.
        EXPECT_TRUE(shown->annosMap().contains(key));
        EXPECT_TRUE(shown->ownerAnnosMap().contains(key));
        EXPECT_TRUE(overlay->toolsMap().contains(key));
        // The live preview must be dropped once the annotation is accepted, or the shape would be
        // drawn a second time over the cached one.
        EXPECT_FALSE(overlay->initiativeTool());
    }
}

TEST_F(AnnoEdit, AClickWithoutADragSendsNothingAndWidthsAreHeldWithin1To255) {
    toolbar(4, 1);
    press({100, 100});
    release({100, 100});
    // Without a drag the line has no second point, so the release discards it.
    EXPECT_TRUE(sent.empty());

    // The width is sent as one byte. Cutting 256 down to a byte would give 0, an invisible line,
    // so larger values are held at 255; 0 and a missing setting both fall back to 3.
    const struct {
        const char* saved;  // nullptr: nothing saved
        uint8_t sent;
    } widths[] = {{"300", 255}, {"256", 255}, {"0", 3}, {nullptr, 3}, {"7", 7}, {"255", 255}};
    for (const auto& w : widths) {
        sent.clear();
        if (w.saved) setDefault("save.doc.annoLine.lineSize", QString::fromLatin1(w.saved));
        else nk::UserDefaults::standard().remove(QStringLiteral("save.doc.annoLine.lineSize"));
        press({100, 100});
        // The preview exists from the press on, before there is anything to draw.
        ASSERT_TRUE(overlay->initiativeTool());
        drag({200, 150});
        // The preview is drawn in view pixels and so takes the scaled width, while the record
        // carries the unscaled one.
        EXPECT_DOUBLE_EQ(overlay->initiativeTool()->lineWidth(), w.sent * overlay->scale());
        release({200, 150});
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(dynamic_cast<const LqAnnoLine*>(sent[0].anno)->lineSize(), w.sent) << (w.saved ? w.saved : "none");
    }
}

// ---- Laser pointer, pen and highlighter --------------------------------------------------

TEST_F(AnnoEdit, APenClickSendsBeginAndEndAtOnePointAndDragsJoinTheStroke) {
    // No drag and three drags give 2 and 5 steps: a begin, one per drag and an end.
    for (int drags : {0, 3}) {
        sent.clear();
        toolbar(2, 1);
        press({100, 300});
        for (int i = 1; i <= drags; ++i) drag({100.0 + 10 * i, 300});
        release({100.0 + 10 * drags, 300});
        const auto steps = sentOf<LqAnnoFreepenEx>();
        ASSERT_EQ(steps.size(), size_t(drags + 2));
        EXPECT_EQ(sent.front().idSent, 0) << "the begin step has no id yet";
        const int64_t id = sent.front().anno->id();
        // The begin step's id is assigned by the engine during the send, so it has to be read back
        // from that record before the next step goes out. Without it the steps would not join into
        // one stroke.
        for (size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].idSent, id) << "step " << i;
        EXPECT_EQ(steps.front()->StepType(), LqAnnoFreepenEx::STEP_FIRST);
        EXPECT_EQ(steps.back()->StepType(), LqAnnoFreepenEx::STEP_LAST);
        // A step carries just its new point and not the stroke so far; the receiver appends.
        for (const auto* step : steps) ASSERT_EQ(step->points().size(), 1u);
        // 12 left of and below the mouse: view (88, 288), page (88, 312).
        EXPECT_EQ(steps.front()->points()[0].x, 88);
        EXPECT_EQ(steps.front()->points()[0].y, 312);
        // With three drags the end lies at 88 + 30 = 118.
        EXPECT_EQ(steps.back()->points()[0].x, 88 + 10 * drags);
        // One stroke on the page with every point once, also in my own collection.
        const auto stroke = std::dynamic_pointer_cast<VLAnnoFreePenEx>(shown->annosMap().value(VLDocPage::annotationKey(id)));
        ASSERT_TRUE(stroke);
        // The release adds a point even where the last drag already was: three drags leave x at
        // 88, 98, 108, 118 and 118.
        EXPECT_EQ(stroke->points().size(), drags + 2);
        EXPECT_EQ(stroke->stepType(), VLAnnoFreePenEx::kStepEnd);
        // Both collections must share one object, so that a later step reaches the stroke
        // whichever way it is looked up.
        EXPECT_EQ(shown->ownerAnnosMap().value(VLDocPage::annotationKey(id)), stroke);
        EXPECT_FALSE(overlay->initiativeTool());
    }
}

TEST_F(AnnoEdit, PenAndHighlighterTakeTheirOwnSettingsAndTheLiveWidthFollowsTheScale) {
    // A scale other than 1 separates the live width from the sent one: the pen shows 3 x 2 = 6 and
    // sends 3.
    overlay->setScale(2.0);
    setDefault("save.doc.annoPen.lineSize", "3");
    setDefault("save.doc.annoPen.lineColor", "255");
    // Beyond a byte on purpose: the highlighter is held at 255, so its live width is 510.
    setDefault("save.doc.annoBrush.lineSize", "260");
    setDefault("save.doc.annoBrush.lineColor", "65280");
    const struct {
        qint64 tag;
        uint8_t size;
        uint32_t colour;
        bool highlight;
        double alpha;
    } cases[] = {{2, 3, 0x0000ff, false, 1.0}, {3, 255, 0x00ff00, true, 0.5}};
    for (const auto& c : cases) {
        sent.clear();
        toolbar(c.tag, 1);
        press({100, 300});
        drag({120, 300});
        ASSERT_TRUE(overlay->initiativeTool());
        EXPECT_DOUBLE_EQ(overlay->initiativeTool()->lineWidth(), c.size * 2.0) << c.tag;
        // The highlighter's transparency is applied to the local preview; the record carries just
        // the highlight flag.
        EXPECT_DOUBLE_EQ(overlay->initiativeTool()->lineAlpha(), c.alpha);
        release({120, 300});
        // Every step is checked, not just the first, because each record repeats the stroke's
        // width, colour and flag.
        for (const auto* step : sentOf<LqAnnoFreepenEx>()) {
            EXPECT_EQ(step->lineSize(), c.size) << c.tag;
            EXPECT_EQ(step->color(), c.colour);
            EXPECT_EQ(bool(step->IsHighlight()), c.highlight);
        }
    }
}

TEST_F(AnnoEdit, ARefusedBeginEndsItsStroke) {
    toolbar(2, 1);
    // The tool was chosen while annotating was allowed, so the refusal hits the begin step itself.
    center.lecturer = false;  // the manager refuses the begin step
    press({100, 300});
    // Allowed again before the drags: if the overlay still sent them, they would now pass the
    // manager, so the empty list shows that the overlay itself gave the stroke up.
    center.lecturer = true;
    drag({110, 300});
    drag({120, 300});
    release({120, 300});
    EXPECT_TRUE(sent.empty()) << "no one-point stroke of id 0 follows";
    // The refusal came from the manager, before the engine was called at all.
    EXPECT_TRUE(engine->texts("DocAddAnnotation").empty());

    press({200, 300});  // the next stroke is sent again
    release({200, 300});
    // Begin and end of a new click: a refused stroke does not block the one after it.
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(AnnoEdit, TheLaserPointerSendsMovedPointsAtMostEvery50Ms) {
    // Created before the pointer moves, so the 50 ms interval runs on this clock and the test
    // needs no real waiting.
    nk::ManualClock clock;
    overlay->setScale(2.0);
    // A frame height of 800 enters the flip of y: (800 - 601) / 2 = 99.5 goes up to 100, and x 101
    // / 2 = 50.5 goes up to 51.
    overlay->setFrameSize(QSizeF(1000, 800));
    toolbar(1, 1);
    press({50, 50});
    EXPECT_TRUE(sent.empty()) << "a press with the pointer does nothing";
    move({101, 601});
    ASSERT_EQ(sent.size(), 1u);
    const auto* first = dynamic_cast<const LqAnnoPointerEx*>(sent[0].anno);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->point().x, 51);
    EXPECT_EQ(first->point().y, 100);
    // Ten moves within the interval: the first went at once, the last follows.
    for (int i = 1; i < 10; ++i) {
        clock.advance(5);
        move({101.0 + 4 * i, 601});
    }
    // Nine steps of 5 ms make 45 ms since the first send, still inside the interval, so the newest
    // position is held back.
    EXPECT_EQ(sent.size(), 1u);
    // At 50 ms the held position goes out from the clock alone, without another mouse event.
    // Otherwise the others would see the pointer stop short of where it came to rest.
    clock.advance(5);
    ASSERT_EQ(sent.size(), 2u);
    // The last move was to x 101 + 36 = 137, and 68.5 goes up to 69; the positions between are
    // dropped.
    EXPECT_EQ(dynamic_cast<const LqAnnoPointerEx*>(sent[1].anno)->point().x, 69);
    // An unmoved pointer sends nothing, however late.
    clock.advance(500);
    // The mouse did move by 0.2, but 137.2 / 2 = 68.6 rounds to the same page point 69. Movement
    // is judged in page points.
    move({137.2, 601});
    EXPECT_EQ(sent.size(), 2u);
    // Drags move it too; only my newest pointer stays on the page, in my own collection.
    drag({301, 601});
    // Sent at once, since the interval ran out long ago.
    EXPECT_EQ(sent.size(), 3u);
    // Three pointers were sent and each replaced the one before it.
    EXPECT_EQ(shown->ownerAnnos().size(), 1);
    EXPECT_TRUE(shown->annos().isEmpty());
}

TEST_F(AnnoEdit, APageWithoutADocumentTakesNoPointer) {
    toolbar(1, 1);
    auto loose = std::make_shared<VLDocPage>();
    // Document id 0 stands for no document; the pointer needs a real one to address its record.
    loose->setDocID(0);
    loose->setPageID(0);
    overlay->drawPage(loose);
    move({100, 100});
    EXPECT_TRUE(sent.empty());
}

// ---- Text ------------------------------------------------------------------------------------

TEST_F(AnnoEdit, TextOpensABoxAtTheClickAndTheNextClickSendsIt) {
    // Shows that the box keeps its 120 x 80 view pixels whatever the zoom, while the committed
    // rectangle is divided by the scale.
    overlay->setScale(2.0);
    toolbar(9, 1);
    press({200.0, 300.0});
    release({200.0, 300.0});
    MyTextView* box = overlay->inputView();
    ASSERT_TRUE(box);
    // 120 x 80, its top 8 above and its left 4 left of the click (Qt: y down).
    EXPECT_EQ(box->geometry(), QRect(196, 300 - 8, 120, 80));
    // Asked of the host and not of the application, because a window that is never shown cannot
    // hold the application's focus.
    EXPECT_EQ(host.focusWidget(), box);
    EXPECT_TRUE(sent.empty());

    // An empty box moves to the next click.
    press({400.0, 200.0});
    ASSERT_TRUE(overlay->inputView());
    // The empty box is replaced by a new widget and not moved, so pointers to the old one must not
    // be used any more.
    EXPECT_NE(overlay->inputView(), box);
    box = overlay->inputView();
    QTest::keyClicks(box, "abc");

    center.lecturer = false;  // refused: the box stays with its text
    press({600.0, 100.0});
    EXPECT_TRUE(sent.empty());
    // A refusal must not lose what was typed: the same widget stays open, and the next click tries
    // again.
    ASSERT_EQ(overlay->inputView(), box);
    EXPECT_EQ(box->toPlainText(), "abc");

    center.lecturer = true;
    press({600.0, 100.0});
    // The same click as the refused one, now accepted; a click outside a filled box is what
    // commits it.
    ASSERT_EQ(sent.size(), 1u);
    const auto* text = dynamic_cast<const LqAnnoText*>(sent[0].anno);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type(), LQ_ANNO_TEXT);
    EXPECT_EQ(text->text(), "abc");
    // The text's width is measured unscaled in the overlay's font, with 10 pixels added.
    const double w = QFontMetricsF(NSContorlUtility::systemFont(overlay->fontSize())).horizontalAdvance("abc") + 10;
    const double left = 400.0 - 4 + 4 + 0.5;  // the box's left edge, 4 in, rounded
    // Left and right edges are rounded to page units separately, as the overlay does, so the width
    // can differ by one from the rounded quotient. The left edge here is 400.5 / 2 = 200.25, which
    // gives 200.
    const int expectedWidth = int(std::floor((left + w) / 2.0 + 0.5) - std::floor(left / 2.0 + 0.5));
    EXPECT_EQ(text->rect().right - text->rect().left, expectedWidth) << "about (w + 10) / scale";
    EXPECT_NEAR(text->rect().right - text->rect().left, w / 2.0, 1.0);
    EXPECT_GT(text->rect().bottom, text->rect().top);
    // The top is the click raised by 8 and a half pixel: (600 - 208.5) / 2 = 195.75, which rounds
    // to 196.
    EXPECT_EQ(text->rect().top, int(std::floor((600 - (200.0 + 8 + 0.5)) / 2.0 + 0.5)));
    EXPECT_FALSE(overlay->inputView()) << "the commit closes the box and opens none";
    EXPECT_TRUE(shown->annosMap().contains(VLDocPage::annotationKey(text->id())));
}

TEST_F(AnnoEdit, TheCommittedTextRectangleStartsAtTheUnroundedClick) {
    // Fractional clicks tell an exact start from a rounded one. At scale 1 a click at x 400.6
    // gives 401.1 and page 401; rounding the click to 401 first would give 401.5 and page 402.
    struct Case {
        double scale;
        QPointF click;  // view point, y up
    };
    const Case cases[] = {
        {1.0, {400.6, 200.7}}, {1.0, {123.4, 456.45}}, {2.0, {401.3, 299.2}}, {0.5, {250.75, 100.25}},
    };
    // Chosen once: a commit closes the box but keeps the tool, so each case opens a new box with
    // its first press.
    toolbar(9, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("scale %1 at %2, %3").arg(c.scale).arg(c.click.x()).arg(c.click.y()).toStdString());
        sent.clear();
        overlay->setScale(c.scale);
        press(c.click);
        release(c.click);
        ASSERT_TRUE(overlay->inputView());
        QTest::keyClicks(overlay->inputView(), "abc");
        // Height of the text alone: Qt's document size includes a margin above and below, which
        // are taken off. Read before the commit, because the box is gone afterwards.
        const double textHeight = std::max(0.0, overlay->inputView()->document()->size().height() -
                                                    2 * overlay->inputView()->document()->documentMargin());
        // Far from the box, so this press commits the text; it opens no box of its own, which
        // leaves the next case a clean start.
        press({10.0, 10.0});
        ASSERT_EQ(sent.size(), 1u);
        const auto* text = dynamic_cast<const LqAnnoText*>(sent[0].anno);
        ASSERT_TRUE(text);
        // The box (c.x - 4, c.y - 80 + 8, 120, 80); the text 4 in from its
        // top-left corner; page points rounded to whole units.
        const double left = c.click.x() - 4.0 + 4.0 + 0.5;
        // View y grows upward, so the box's top is its origin plus 80: the click plus 8. The half
        // pixel is added here but not to the lower edge `end`, so the two may round differently.
        const double top = c.click.y() - 80.0 + 8.0 + 80.0 + 0.5;
        const double w = QFontMetricsF(NSContorlUtility::systemFont(overlay->fontSize())).horizontalAdvance("abc") + 10;
        const double end = c.click.y() - 80.0 + 8.0 + 80.0 - textHeight;
        auto pageX = [&](double x) { return std::floor(x / c.scale + 0.5); };
        // Flips y before dividing by the scale; the order matters because the frame height is in
        // view pixels.
        auto pageY = [&](double y) { return std::floor((overlay->frame().height() - y) / c.scale + 0.5); };
        EXPECT_EQ(text->rect().left, pageX(left));
        EXPECT_EQ(text->rect().top, pageY(top));
        EXPECT_EQ(text->rect().right, pageX(left + w));
        EXPECT_EQ(text->rect().bottom, pageY(end));
    }
}

TEST_F(AnnoEdit, ThePopOversTextSizeAndColourReachAnOpenBoxAtOnce) {
    // Hides the fixture's meeting center of the same name for the rest of this test.
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    // A saved size of 0 counts as none, which makes the starting size independent of settings.
    setDefault("save.doc.annoText.fontSize", "0");  // the overlay's 13 then
    toolbar(9, 1);
    press({200, 300});
    MyTextView* box = overlay->inputView();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->font().pixelSize(), 14) << "one larger than the size";
    QTest::keyClicks(box, "ab");
    const auto size = QString::fromLatin1(DocViewNotificationName::penSelectViewMenuItemCommonSelector);
    const auto colour = QString::fromLatin1(DocViewNotificationName::penSelectViewColorItemButtonPressed);
    // Tag 2 is the pen, so an open text box must ignore it although the size is filled in.
    center.post(size, QVariantMap{{"selectForTag", "2"}, {"selectTextFontSize", "30"}});
    EXPECT_EQ(box->font().pixelSize(), 14) << "another tool's options";
    center.post(size, QVariantMap{{"selectForTag", "9"}, {"selectTextFontSize", "20"}});
    EXPECT_EQ(box->font().pixelSize(), 21);
    // Saved before the notification, which carries only the tool's tag; the box takes the colour
    // from the settings.
    setDefault("save.doc.annoText.textColor", "255");
    center.post(colour, QVariantMap{{"selectForTag", "9"}});
    QTextCursor first(box->document());
    // After this move the cursor's format is that of the character before it, the first letter
    // typed.
    first.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(first.charFormat().foreground().color(), QColor(255, 0, 0)) << "the text typed already";
    // The colour for what is typed next, separate from the recolouring of the letters already
    // there.
    EXPECT_EQ(box->textColor(), QColor(255, 0, 0));
    // The annotation model must follow too, since the text is sent from it; its components run
    // from 0 to 1, so 255 red becomes 1.
    EXPECT_EQ(overlay->annoText()->textColor(), (VLColor{1, 0, 0, 1}));
}

TEST_F(AnnoEdit, TheJoinAndTheLeaveTurnTheToolOff) {
    for (const char* name : {"notification.clearmyself.broadcast.leave", "notification.joinsuccess.broadcast.receive"}) {
        // Needed in each round, because the notification of the round before turned the tool off.
        toolbar(9, 1);
        press({200, 300});
        ASSERT_TRUE(overlay->inputView());
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
        EXPECT_EQ(overlay->selectTag(), -1) << name;
        EXPECT_FALSE(overlay->enableDraw());
        EXPECT_FALSE(overlay->editPage());
        EXPECT_FALSE(overlay->inputView());
        // Shows that drawing is really off and not just the tag reset: the same press opened a box
        // above.
        press({200, 300});
        EXPECT_FALSE(overlay->inputView()) << "drawing is off";
    }
}

TEST_F(AnnoEdit, AToolChangeClosesAnOpenBoxWithoutSendingIt) {
    toolbar(9, 1);
    press({200, 300});
    ASSERT_TRUE(overlay->inputView());
    QTest::keyClicks(overlay->inputView(), "lost");
    // Unlike a click outside the box, choosing another tool throws the typed text away.
    toolbar(4, 1);
    EXPECT_FALSE(overlay->inputView());
    EXPECT_TRUE(sent.empty());
}

// ---- Eraser, clear and pointers --------------------------------------------------------

TEST_F(AnnoEdit, TheEraserTakesTheUpperOfTwoOverlappingAnnotationsAndNothingOnAnEmptySpot) {
    // Lets the eraser take other people's annotations, so that position alone decides what is
    // removed.
    center.organizer = true;
    receive(rect(21, QRectF(100, 100, 200, 100), kOther));
    // Shares its upper left corner with 21 and arrives later, so it lies on top there.
    receive(rect(22, QRectF(100, 100, 300, 300), kOther));
    toolbar(7, 1);
    // The eraser point is 12 left of and below the mouse: page (100, 100) is view (100, 500).
    press({500, 100});
    // The press at (500, 100) erases at view (488, 88), page (488, 512), outside both rectangles:
    // 22 ends at 400.
    EXPECT_TRUE(removed.empty());
    press({112, 512});
    // One press removes one annotation, though 21 lies under the same point.
    EXPECT_EQ(removed, std::vector<int64_t>{22});
    EXPECT_EQ(shown->annos().size(), 1);
    EXPECT_FALSE(overlay->toolsMap().contains("22"));
    // The two overlap, so taking 22 out of the cached drawing must not take 21 along.
    EXPECT_TRUE(overlay->toolsMap().contains("21")) << "redrawn";
}

TEST_F(AnnoEdit, TheHostClearsWithOneRequestAnyoneElseAnnotationByAnnotationNewestFirst) {
    for (bool organizer : {true, false}) {
        removed.clear();
        // Empties the engine's call log too, so the texts checked below belong to this pass alone.
        engine->calls.clear();
        center.organizer = organizer;
        // Switched off so that the second pass is an ordinary attendee, with no right to others'
        // annotations.
        center.lecturer = false;
        receive(rect(31, QRectF(10, 10, 50, 50), kOther));
        receive(rect(32, QRectF(100, 10, 50, 50), kMe));
        receive(rect(33, QRectF(200, 10, 50, 50), kOther));
        receive(rect(34, QRectF(300, 10, 50, 50), kMe));
        toolbar(8, 1);
        if (organizer) {
            // The request names document 3 and page 0; other pages are not affected.
            EXPECT_EQ(engine->texts("DocRemoveAllAnnotation"), std::vector<std::string>{"DocRemoveAllAnnotation(3, 0)"});
            EXPECT_TRUE(removed.empty());
            EXPECT_TRUE(shown->annos().isEmpty());
        } else {
            EXPECT_TRUE(engine->texts("DocRemoveAllAnnotation").empty());
            // The page is walked from its end: 34, 33, 32, 31. Requests for 33 and 31 are refused
            // before they reach the engine, so both stay on the page.
            EXPECT_EQ(removed, (std::vector<int64_t>{34, 32})) << "only mine pass, newest first";
            ASSERT_EQ(shown->annos().size(), 2);
            EXPECT_EQ(shown->annos()[0]->annoID(), 31);
            EXPECT_EQ(shown->annos()[1]->annoID(), 33);
            for (qint64 id : {31, 33}) shown->deleteRemoveAnnotation(id);
        }
    }
}

TEST_F(AnnoEdit, AToolChangeWithdrawsThePointersMineFirst) {
    // Needed for the pointers of others; without the right their removal would not take effect at
    // once.
    center.organizer = true;
    toolbar(1, 1);
    move({100, 100});
    ASSERT_EQ(sent.size(), 1u);
    const int64_t mine = sent[0].anno->id();
    // The plain pointer type, next to the extended one below: a tool change has to withdraw both
    // kinds.
    receive(pointer(41, kOther, VLAnnoBase::kTypePoint));
    receive(pointer(42, kOther + 1));
    receive(rect(43, QRectF(10, 10, 50, 50), kOther));
    toolbar(4, 1);
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed[0], mine);
    // Compared as a set because the order among other people's pointers is not promised; only mine
    // coming first is.
    EXPECT_EQ(std::set<int64_t>(removed.begin() + 1, removed.end()), (std::set<int64_t>{41, 42}));
    EXPECT_TRUE(shown->ownerAnnos().isEmpty());
    ASSERT_EQ(shown->annos().size(), 1);
    EXPECT_EQ(shown->annos()[0]->annoID(), 43);
}

TEST_F(AnnoEdit, MyStrokeAnswersThePagesHitTestFromItsDrawnPath) {
    toolbar(2, 1);
    press({100, 300});
    drag({200, 300});
    release({200, 300});
    const auto stroke = shown->annos().last();
    bool hit = false;
    // The return value says whether the delegate could answer at all, `hit` what the answer is.
    // The point is in view coordinates: the stroke runs from (88, 288) to (188, 288), so (140,
    // 288) lies on it.
    EXPECT_TRUE(overlay->hitDelegate()->hitTestAnno(stroke, QPointF(140, 288), QPointF(), hit));
    EXPECT_TRUE(hit);
    // Still answered, but as a miss: 188 below the path.
    EXPECT_TRUE(overlay->hitDelegate()->hitTestAnno(stroke, QPointF(140, 100), QPointF(), hit));
    EXPECT_FALSE(hit);
    // This rectangle was never drawn by the overlay, so there is no path to test.
    EXPECT_FALSE(overlay->hitDelegate()->hitTestAnno(rect(9, QRectF(0, 0, 5, 5), kMe), QPointF(), QPointF(), hit))
        << "left to the page";
    // The page shown holds it, weakly: gone with the overlay.
    EXPECT_EQ(shown->hitDelegate(), overlay->hitDelegate());
    toolbar(7, 1);
    press({500, 100});  // the eraser's scan leaves it in place
    EXPECT_EQ(shown->hitDelegate(), overlay->hitDelegate());
    delete overlay;
    // TearDown deletes the overlay again; null makes that a no-op.
    overlay = nullptr;
    // The page outlives the overlay and must not be left with a dangling delegate, since later hit
    // tests ask it first.
    EXPECT_FALSE(shown->hitDelegate());
}
