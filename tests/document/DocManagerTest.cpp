// The document manager on the recording engine: paging, the permission
// rules, the engine's document events (driven through the bridge's document
// sink where the bridge takes part), the page-change notifications and the
// annotation requests with their ownership.

#include "DocumentFakes.h"
#include "ManagerOnFakeEngine.h"
#include "TestSupport.h"

#include "bridge/DocDelegate.h"
#include "bridge/IDocEventOSX.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "platform/NotificationCenter.h"

#include <LqRoutine/LqDocument.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kOther = 8;

// Fills both the page list and the map keyed by decimal id, as the converter does, so that lookups
// of either kind find the page. The owner is someone else by default, which keeps the rule about
// my own removed uploads out of most tests.
std::shared_ptr<VLDocDocument> document(qint64 id, int pages, qint64 owner = kOther, const QString& name = "a.pdf") {
    auto doc = std::make_shared<VLDocDocument>();
    doc->setDocID(id);
    doc->setOwnerID(owner);
    doc->setDocName(name);
    for (int i = 0; i < pages; ++i) {
        auto page = std::make_shared<VLDocPage>();
        page->setDocID(quint64(id));
        page->setPageID(quint64(i));
        doc->pages().append(page);
        doc->pagesMap().insert(QString::number(i), page);
    }
    return doc;
}

// An id of 0 stands for an annotation the engine has not numbered yet.
std::shared_ptr<VLAnnoLine> line(qint64 docID, qint64 owner, qint64 id = 0) {
    auto a = std::make_shared<VLAnnoLine>();
    a->setType(VLAnnoBase::kTypeLine);
    a->setDocID(quint64(docID));
    a->setOwnerID(owner);
    a->setAnnoID(id);
    a->setEndPoint({10, 10});
    return a;
}

// A part of someone else's stroke as it arrives from the engine. Parts with the same id belong
// together, and the step type says whether the part begins, extends or ends the stroke.
std::shared_ptr<VLAnnoFreePenEx> stroke(qint64 id, quint8 stepType, bool highlight = false) {
    auto s = std::make_shared<VLAnnoFreePenEx>();
    s->setType(VLAnnoBase::kTypeFreePenEx);
    s->setAnnoID(id);
    s->setOwnerID(kOther);
    s->setStepType(stepType);
    s->setIsHighlight(highlight);
    s->setPoints({{1, 1}});
    return s;
}

// The fakes write down what the manager asks of the view and the title, so a test can compare
// whole call lists, including their order. Page-change notifications arrive through the event
// loop, so tests wait for them instead of reading the list straight after a call.
class DocManagerTest : public ManagerOnFakeEngine {
protected:
    void SetUp() override {
        ManagerOnFakeEngine::SetUp();
        docs->setDocumentView(&view);
        // Notifications queued by earlier tests are delivered before we listen.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (const char* name : {"docManager:OnDocGotoPage:pageID:step:isChangeDoc",
                                 "docManager:OnDocGotoPage:pageID:step:isChangeDocPage"})
            nk::NotificationCenter::defaultCenter().addObserver(QLatin1String(name), &context,
                                                                [this](const nk::Notification& n) {
                                                                    // Name and payload are added together, and a missing
                                                                    // payload becomes an empty map, so the two lists
                                                                    // always share their indexes.
                                                                    posted << n.name;
                                                                    payloads << n.object.value_or(QVariantMap());
                                                                });
    }

    void open(const std::shared_ptr<VLDocDocument>& doc) { docs->OnDocOpened(doc); }
    std::vector<std::string> engineCalls(const char* name) { return engine->texts(name); }

    RecordingView view;
    FakePlayer player;
    // The title keeps a pointer to this log, so the log is declared first and destroyed last.
    QStringList titleLog;
    FakeTitle title{&titleLog};
    FakeDocumentCenter pendingNames;
    QObject context;
    QStringList posted;
    QList<QVariantMap> payloads;
};

}  // namespace

// Going back always means the page before. Going forward depends on the player: while the shown
// page has a further step, the answer is that same page.
TEST_F(DocManagerTest, PagingTable) {
    // On page 3 of 5, player step 2 gives page 3 again and -1 gives page 4. On the last page, step
    // 0 still counts as a step and gives 4, while -1 gives -1 because no page follows.
    const struct {
        int pages;
        quint64 shown;
        int32_t playerStep;
        qint64 prev, next;
    } cases[] = {
        {5, 0, -1, -1, 1},
        {5, 3, 2, 2, 3},   // a further step stays on the page
        {5, 3, -1, 2, 4},
        {5, 4, -1, 3, -1},
        {5, 4, 0, 3, 4},
        {1, 0, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, page " << c.shown << ", step " << c.playerStep);
        // A repeated confirmation drops the stored documents, so each row can open document 3
        // again with its own number of pages.
        docs->OnDocJoinConfirm(1);
        open(document(3, c.pages));
        docs->OnDocGotoPage(3, c.shown, 0);
        player.next = c.playerStep;
        // No row expects 99, so a step that was never written would show.
        int32_t step = 99;
        EXPECT_EQ(docs->getPrevPageNumber(), c.prev);
        EXPECT_EQ(docs->getNextPageNumber(&step), c.next);
        EXPECT_EQ(step, c.playerStep);
        // Page 0 is a valid answer, so the comparison is with >= 0 and not > 0.
        EXPECT_EQ(docs->hasPrevPage(), c.prev >= 0);
        EXPECT_EQ(docs->hasNextPage(), c.next >= 0);
    }

    // Nothing shown, or a shown id with no document: -1, the player not asked.
    docs->OnDocClosed(3);
    player.asked = 0;
    // The step is left alone when no page is shown; callers must not expect it to be set in that
    // case.
    int32_t untouched = 42;
    EXPECT_EQ(docs->getNextPageNumber(&untouched), -1);
    EXPECT_EQ(untouched, 42);
    docs->setCurrentDocID(9);
    EXPECT_EQ(docs->getPrevPageNumber(), -1);
    EXPECT_EQ(docs->getNextPageNumber(), -1);
    EXPECT_EQ(player.asked, 0);
}

// A role allows everything on a stored document, and ownership allows removing one's own
// annotation or deleting one's own document. Adding always needs a role.
TEST_F(DocManagerTest, PermissionTable) {
    open(document(3, 1, kOther));
    open(document(4, 1, kMe));
    enum Role { None, Lecturer, Organizer };
    const struct {
        Role role;
        qint64 me;
        qint64 annoOwner;
        qint64 annoDoc;
        bool add, remove, deleteDoc3, deleteDoc4;
    } cases[] = {
        {None, kMe, kMe, 3, false, true, false, true},
        {None, kMe, kOther, 3, false, false, false, true},
        {None, 0, 0, 3, false, false, false, false},  // before joining nothing is mine
        {Lecturer, kMe, kOther, 3, true, true, true, true},
        {Organizer, kMe, kOther, 3, true, true, true, true},
        {Organizer, kMe, kMe, 9, false, false, true, true},  // no stored document of that id
        {Organizer, kMe, kMe, 0, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << ", me " << c.me << ", owner " << c.annoOwner
                                        << ", doc " << c.annoDoc);
        // Both annotation owner and user are 0 in the third row. Comparing ids alone would make
        // the annotation mine, so an id of 0 has to be ruled out first.
        center.myID = c.me;
        center.lecturer = c.role == Lecturer;
        center.organizer = c.role == Organizer;
        const auto anno = line(c.annoDoc, c.annoOwner, 5);
        EXPECT_EQ(docs->canAddAnnotation(anno), c.add);
        EXPECT_EQ(docs->canRemoveAnnotation(anno), c.remove);
        EXPECT_EQ(docs->canDeleteDocumentByDocID(3), c.deleteDoc3);
        EXPECT_EQ(docs->canDeleteDocumentByDocID(4), c.deleteDoc4);
        // Only the lecturer's paging is passed on to others. An organizer has the same rights in
        // the rest of the table but not this one.
        EXPECT_EQ(docs->getIsSync2Other(), c.role == Lecturer);
    }
    EXPECT_FALSE(docs->canAddAnnotation(nullptr));
}

// A page change can alter the document, the page, both or neither. Each case has its own
// notification or none, while the page is drawn in all of them.
TEST_F(DocManagerTest, APageChangeDrawsAndAnnouncesWhatChanged) {
    open(document(3, 6));
    open(document(4, 6));
    // The pending memory warning is cleared before the page is drawn, and the animation step is
    // set only after it, as the order of the calls shows.
    view.warning = true;
    docs->OnDocGotoPage(3, 2, 0);
    EXPECT_EQ(view.calls, (QStringList{"setMemoryWarning(0)", "drawPage(2, reset)", "goToAnimationStep(0)"}));
    ASSERT_TRUE(nk::test::waitFor([&] { return posted.size() == 1; })) << posted.join(",").toStdString();
    // The stored zoom is removed so that the check after the next page change can show that a
    // change within one document does not write it again.
    nk::UserDefaults::standard().remove(QStringLiteral("save.doc.pageScale.value"));
    posted.clear();
    payloads.clear();
    titleLog.clear();

    // Page 2 to page 5 of the shown document.
    docs->OnDocGotoPage(3, 5, 1);
    ASSERT_TRUE(nk::test::waitFor([&] { return posted.size() == 1; }));
    EXPECT_EQ(posted, QStringList{"docManager:OnDocGotoPage:pageID:step:isChangeDocPage"});
    // Values travel as strings. An old id is given only for what changed: the document stayed, so
    // oldDocID is "0", while oldPageID names page 2.
    EXPECT_EQ(payloads[0], (QVariantMap{{"docID", "3"}, {"pageID", "5"}, {"oldDocID", "0"}, {"oldPageID", "2"},
                                        {"isChangeDoc", "0"}, {"isChangePage", "1"}}));
    EXPECT_TRUE(titleLog.isEmpty());
    EXPECT_FALSE(nk::UserDefaults::standard().contains(QStringLiteral("save.doc.pageScale.value")));

    // The same page again: drawn, moved to the step, nothing posted.
    view.calls.clear();
    docs->OnDocGotoPage(3, 5, 2);
    EXPECT_EQ(view.calls, (QStringList{"drawPage(5, reset)", "goToAnimationStep(2)"}));

    // Another document, same page id: the zoom is reset before the page is drawn.
    docs->OnDocGotoPage(4, 5, 0);
    // Read without waiting, because the zoom is stored during the call itself and only the
    // notification comes later.
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(QStringLiteral("save.doc.pageScale.value")), "10");
    ASSERT_TRUE(nk::test::waitFor([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted[1], "docManager:OnDocGotoPage:pageID:step:isChangeDoc");
    // The page id is 5 in both documents, so only the document counts as changed and oldPageID is
    // "0".
    EXPECT_EQ(payloads[1], (QVariantMap{{"docID", "4"}, {"pageID", "5"}, {"oldDocID", "3"}, {"oldPageID", "0"},
                                        {"isChangeDoc", "1"}, {"isChangePage", "0"}}));
    EXPECT_EQ(titleLog, QStringList{"resetScale(page scale 10)"});

    // Another document and another page: one notification, both marks set.
    docs->OnDocGotoPage(3, 1, 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return posted.size() == 3; }));
    // One more round of events gives a second, separate page notification the chance to arrive and
    // be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(posted.size(), 3);
    EXPECT_EQ(posted[2], "docManager:OnDocGotoPage:pageID:step:isChangeDoc");
    EXPECT_EQ(payloads[2].value("isChangePage"), "1");

    // An unknown document changes nothing.
    view.calls.clear();
    // No document 77 is stored, so nothing is drawn and the ids shown stay as they were.
    docs->OnDocGotoPage(77, 0, 0);
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_EQ(docs->currentDocID(), 3u);
}

// Two separate reasons clear the view: the shown document closes, or no document is left.
TEST_F(DocManagerTest, ClosingTheLastOrTheShownDocumentClearsTheView) {
    open(document(3, 2));
    open(document(4, 2));
    docs->OnDocGotoPage(3, 1, 0);
    view.calls.clear();
    // Document 3 is shown and still open, so closing 4 must leave the view and the current page
    // alone.
    docs->OnDocClosed(4);
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_EQ(docs->currentPageID(), 1u);
    // Document 4 is opened again so that closing 3 does not also close the last one. The view is
    // then cleared only because 3 was shown.
    open(document(4, 2));
    docs->OnDocClosed(3);
    EXPECT_EQ(view.calls, QStringList{"clearLastPageAndAnno"});
    EXPECT_EQ(docs->currentDocID(), 0u);
    EXPECT_EQ(docs->currentPageID(), 0u);
    view.calls.clear();
    docs->OnDocClosed(4);  // the last one, though not shown
    EXPECT_EQ(view.calls, QStringList{"clearLastPageAndAnno"});
    EXPECT_TRUE(docs->documents().isEmpty());
}

// After a reconnection the first report of the shown page only schedules a redraw and ends the
// reconnected state. Reports after that draw at once.
TEST_F(DocManagerTest, AfterAReconnectionTheShownPageIsRedrawnLater) {
    // Through the bridge: its sink converts the engine's records for the manager.
    LqDocument doc;
    doc.id(3);
    doc.owner(kOther);
    doc.name("plan.pdf");
    for (uint32_t i = 0; i < 3; ++i) {
        auto* page = new LqPage;
        page->id(i);
        page->data("movie " + std::to_string(i));
        doc.addPage(page);
    }
    ASSERT_TRUE(engine->docSink);
    engine->docSink->OnDocJoinConfirm(1);
    engine->docSink->OnDocOpened(&doc);
    engine->docSink->OnDocGotoPage(3, 1, 0);
    ASSERT_TRUE(docs->getDocPage(3, 1));
    // "movie 2" is 7 bytes long, so the page's data was written to the cache when the document
    // opened.
    EXPECT_EQ(docs->getDocPage(3, 2)->pageDataFileLength(), 7u);

    // A repeated confirmation: the documents go; the ids shown stay.
    engine->docSink->OnDocJoinConfirm(1);
    EXPECT_TRUE(docs->documents().isEmpty());
    EXPECT_EQ(docs->currentDocID(), 3u);
    EXPECT_TRUE(docs->reconnected());
    engine->docSink->OnDocOpened(&doc);
    engine->docSink->OnDocPageReady(3, doc.queryByPageIdx(2));  // not shown: no redraw scheduled
    EXPECT_TRUE(docs->reconnected());
    view.calls.clear();
    // This report draws nothing yet but clears the flag, which is why the same report two lines
    // further on is drawn directly.
    engine->docSink->OnDocPageReady(3, doc.queryByPageIdx(1));
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_FALSE(docs->reconnected());
    engine->docSink->OnDocPageReady(3, doc.queryByPageIdx(1));
    EXPECT_EQ(view.calls, QStringList{"drawPage(1)"});
    // Clearing the list after the direct draw means that the call awaited next can only be the
    // delayed one.
    view.calls.clear();
    ASSERT_TRUE(nk::test::waitFor([&] { return !view.calls.isEmpty(); }, 6000));
    EXPECT_EQ(view.calls, QStringList{"drawPage(1)"});
}

// A rejoin reports again, right after its confirmation, the documents the
// meeting still holds; what it does not bring back has left the meeting and
// closes, through the bridge as an engine's close, once the rejoin has settled.
TEST_F(DocManagerTest, ADocumentARejoinDoesNotReportAgainClosesOnceTheRejoinHasSettled) {
    // Stands where the host's document controller would and records the closes that reach it
    // through the bridge.
    struct Closes : DocDelegate {
        QList<uint32_t> ids;
        void OnDocClosed(uint32_t id) override { ids << id; }
    };
    const auto closes = std::make_shared<Closes>();
    manager->setDocController(closes);
    const auto make = [](LqDocument& doc, uint32_t id, const char* name) {
        doc.id(id);
        doc.owner(kOther);
        doc.name(name);
        for (uint32_t i = 0; i < 2; ++i) {
            auto* page = new LqPage;
            page->id(i);
            doc.addPage(page);
        }
    };
    LqDocument plan, notes;
    make(plan, 3, "plan.pdf");
    make(notes, 4, "notes.pdf");
    ASSERT_TRUE(engine->docSink);
    IDocEvent* sink = engine->docSink;
    sink->OnDocJoinConfirm(1);
    sink->OnDocOpened(&plan);
    sink->OnDocOpened(&notes);
    sink->OnDocGotoPage(3, 1, 0);

    // The shown document comes back under its id, the other does not: the
    // other closes; the shown one stays, its ids and its page too.
    sink->OnDocJoinConfirm(1);
    // Only the plan is reported again, so the notes are the one document left over when the rejoin
    // has settled.
    sink->OnDocOpened(&plan);
    sink->OnDocGotoPage(3, 1, 0);
    view.calls.clear();
    // The close comes after a delay, which leaves time for documents reported late, so the test
    // waits up to 8 seconds.
    ASSERT_TRUE(nk::test::waitFor([&] { return !closes->ids.isEmpty(); }, 8000));
    EXPECT_EQ(closes->ids, QList<uint32_t>{4});
    EXPECT_TRUE(docs->getDocument(3));
    EXPECT_EQ(docs->currentDocID(), 3u);
    EXPECT_EQ(docs->currentPageID(), 1u);
    EXPECT_FALSE(view.calls.contains("clearLastPageAndAnno")) << view.calls.join(u',').toStdString();

    // Nothing comes back (a restarted service lost the meeting), over two
    // rejoins in a row: the shown document closes, the view shows nothing.
    closes->ids.clear();
    // The second confirmation finds the documents already dropped. What was open before must be
    // remembered across it, or the close of document 3 would never be reported.
    sink->OnDocJoinConfirm(1);
    sink->OnDocJoinConfirm(1);
    ASSERT_TRUE(nk::test::waitFor([&] { return !closes->ids.isEmpty(); }, 8000));
    EXPECT_EQ(closes->ids, QList<uint32_t>{3});
    EXPECT_EQ(docs->currentDocID(), 0u);
    EXPECT_EQ(docs->currentPageID(), 0u);
    EXPECT_TRUE(view.calls.contains("clearLastPageAndAnno")) << view.calls.join(u',').toStdString();
    // The recorder belongs to this test, so the manager must not go on using it afterwards.
    manager->setDocController(nullptr);
}

// Everything received is stored on its page, but only the shown page is drawn. New strokes are
// drawn one by one, whereas a finished highlight or a removal redraws the page.
TEST_F(DocManagerTest, ReceivedAnnotationsAreStoredAndDrawnOnTheShownPage) {
    open(document(3, 2));
    docs->OnDocGotoPage(3, 1, 0);
    view.calls.clear();

    // Six reports lead to four draws and two stored strokes on page 1. The second part of 20
    // extends the stored stroke, the end of highlight 21 redraws the page, 22 has no beginning to
    // extend and is dropped, and 23 is stored on page 0 without a draw.
    docs->OnDocReceiveAnno(3, 1, stroke(20, VLAnnoFreePenEx::kStepBegin));
    docs->OnDocReceiveAnno(3, 1, stroke(20, VLAnnoFreePenEx::kStepAdd));
    docs->OnDocReceiveAnno(3, 1, stroke(21, VLAnnoFreePenEx::kStepBegin, true));
    docs->OnDocReceiveAnno(3, 1, stroke(21, VLAnnoFreePenEx::kStepEnd, true));
    docs->OnDocReceiveAnno(3, 1, stroke(22, VLAnnoFreePenEx::kStepAdd));  // no stroke stored
    docs->OnDocReceiveAnno(3, 0, line(3, kOther, 23));                     // not shown
    EXPECT_EQ(view.calls, (QStringList{"drawAnno(20 on 1)", "drawAnno(20 on 1)", "drawAnno(21 on 1)",
                                       "drawPage(1, reset)"}));
    EXPECT_EQ(docs->getDocPage(3, 1)->annos().size(), 2);
    EXPECT_EQ(docs->getDocPage(3, 0)->annos().size(), 1);

    view.calls.clear();
    // An id that is not on the page removes nothing, so no redraw follows.
    docs->OnDocRemoveAnno(3, 1, 99);
    EXPECT_TRUE(view.calls.isEmpty());
    docs->OnDocRemoveAnno(3, 1, 20);
    EXPECT_EQ(view.calls, QStringList{"drawPage(1, reset)"});
    // An id of 0 means all annotations of the page, here the remaining highlight 21.
    docs->OnDocRemoveAnno(3, 1, 0);
    EXPECT_TRUE(docs->getDocPage(3, 1)->annos().isEmpty());
    EXPECT_EQ(view.calls.size(), 2);
    docs->OnDocRemoveAnno(3, 0, 0);  // not shown: removed, not drawn
    EXPECT_TRUE(docs->getDocPage(3, 0)->annos().isEmpty());
    EXPECT_EQ(view.calls.size(), 2);
}

// Until the engine accepts an add, the client record owns the engine record built for it.
// Acceptance moves the ownership, and a refusal leaves it where it was.
TEST_F(DocManagerTest, AddingHandsTheEngineRecordOverOnlyWhenAccepted) {
    open(document(3, 1));
    center.lecturer = true;
    // The engine numbers an annotation by writing the id into its record. The manager reads it
    // from there, returns it and stores it in the client record.
    engine->onDocAddAnnotation = [](uint32_t, uint32_t, LqAnnoBase* anno) { anno->id(77); };

    // A document id of 0 is turned down before the engine is asked.
    EXPECT_EQ(docs->addAnnotation(line(3, kMe), 0, 0), -1);
    EXPECT_TRUE(engineCalls("DocAddAnnotation").empty());

    const auto accepted = line(3, kMe);
    EXPECT_EQ(docs->addAnnotation(accepted, 3, 0), 77);
    EXPECT_TRUE(accepted->annoPtr());
    EXPECT_FALSE(accepted->deletePtr());  // the engine's now
    EXPECT_EQ(accepted->annoID(), 77);
    delete accepted->annoPtr();  // what the engine does when the document closes

    engine->boolAnswers["DocAddAnnotation"] = false;
    const auto refused = line(3, kMe);
    // The client record takes an id only after acceptance, so after a refusal it still counts as
    // not numbered.
    EXPECT_EQ(docs->addAnnotation(refused, 3, 0), -1);
    EXPECT_EQ(refused->annoID(), 0);
    EXPECT_TRUE(refused->deletePtr());  // released with the record

    center.lecturer = false;
    nk::test::LogCapture log;
    EXPECT_EQ(docs->addAnnotation(line(3, kMe), 3, 0), -1);
    EXPECT_TRUE(log.contains("MyUser is can't add annotion"));
    // The two calls are the accepted and the refused add. The one without a role was stopped by
    // the manager.
    EXPECT_EQ(engineCalls("DocAddAnnotation").size(), 2u);
}

// The result tells the outcomes apart: an empty map for an accepted request, nullopt for one that
// was refused or never made.
TEST_F(DocManagerTest, RemovingLeavesOwnershipWithTheRecordAndClearingNeedsNoRole) {
    open(document(3, 1));
    nk::test::LogCapture log;
    EXPECT_EQ(docs->removeAnnotation(line(3, kMe, 0), 3, 0), std::nullopt);  // never numbered
    EXPECT_EQ(docs->removeAnnotation(nullptr, 3, 0), std::nullopt);
    EXPECT_EQ(docs->removeAnnotation(line(3, kMe, 5), 0, 0), std::nullopt);
    // Requests with missing or zero ids are dropped silently; only a missing permission is logged.
    // The searched text has to match the message letter for letter.
    EXPECT_FALSE(log.contains("annotion"));
    EXPECT_EQ(docs->removeAnnotation(line(3, kOther, 5), 3, 0), std::nullopt);
    EXPECT_TRUE(log.contains("MyUser is can't remove annotion"));
    EXPECT_TRUE(engineCalls("DocRemoveAnnotation").empty());

    // The engine reads the record's id only and never takes it, so the record
    // keeps the engine record it built for the request: clearing its flag
    // after an accepted remove, as after an add, would leak that record.
    const auto mine = line(3, kMe, 5);
    EXPECT_EQ(docs->removeAnnotation(mine, 3, 0), QVariantMap());
    EXPECT_TRUE(mine->deletePtr());
    EXPECT_EQ(engineCalls("DocRemoveAnnotation"), std::vector<std::string>{"DocRemoveAnnotation(3, 0, ptr)"});
    engine->boolAnswers["DocRemoveAnnotation"] = false;
    // The same record can be sent again, because it still holds its engine record after the first
    // request.
    EXPECT_EQ(docs->removeAnnotation(mine, 3, 0), std::nullopt);

    // Clearing a page checks the document id but no permission. The request for document 0 never
    // reaches the engine, which leaves the two calls counted below.
    EXPECT_EQ(docs->removeAllAnnotation(0, 0), std::nullopt);
    EXPECT_EQ(docs->removeAllAnnotation(3, 0), QVariantMap());  // no role at all
    engine->boolAnswers["DocRemoveAllAnnotation"] = false;
    EXPECT_EQ(docs->removeAllAnnotation(3, 0), std::nullopt);
    EXPECT_EQ(engineCalls("DocRemoveAllAnnotation").size(), 2u);
}

// A document that opens with my id as owner and the name of a pending removal is closed at the
// engine instead of being stored. The name leaves the list once the engine has accepted the close.
TEST_F(DocManagerTest, MyRemovedUploadIsDeletedOnTheServerInsteadOfStored) {
    pendingNames.pending = {"", "report", "plan.ppt"};
    open(document(2, 1, kMe, "plan.pptx"));  // a later upload whose name starts like a pending one
    EXPECT_TRUE(docs->getDocument(2));
    // The name is equal to the pending one, whereas "plan.pptx" above merely starts with it and
    // was stored.
    open(document(3, 1, kMe, "plan.ppt"));
    EXPECT_FALSE(docs->getDocument(3));
    EXPECT_EQ(engineCalls("DocClose"), std::vector<std::string>{"DocClose(3, true)"});
    EXPECT_EQ(pendingNames.pending, (QStringList{"", "report"}));

    // The owner is checked too: someone else's document stays, whatever it is called.
    open(document(4, 1, kOther, "report.doc"));  // someone else's
    EXPECT_TRUE(docs->getDocument(4));
    open(document(5, 1, kMe, "notes.txt"));  // the empty name is no prefix of everything
    EXPECT_TRUE(docs->getDocument(5));
    engine->boolAnswers["DocClose"] = false;
    open(document(6, 1, kMe, "report"));  // refused: kept pending, stored
    EXPECT_TRUE(docs->getDocument(6));
    EXPECT_TRUE(pendingNames.pending.contains("report"));

    engine->boolAnswers["DocClose"] = true;
    docs->deleteAllDocumentsWhenMeetingTerminated();
    // Two closes were asked for before, for documents 3 and 6. The four stored ones, 2, 4, 5 and
    // 6, bring the total to six, whoever owns them.
    EXPECT_EQ(engineCalls("DocClose").size(), 6u);
    // Asking for a close does not drop a document from the list; that happens when the engine
    // reports it closed.
    EXPECT_EQ(docs->documents().size(), 4);
}

TEST_F(DocManagerTest, MyLeaveRemovesThePageCache) {
    open(document(3, 1));
    ASSERT_TRUE(docs->getDocPage(3, 0)->cachePageData(QByteArray("movie")));
    // The path is taken while the page still exists, since the check after the leave needs it.
    const QString file = docs->getDocPage(3, 0)->pageDataFilePath();
    ASSERT_TRUE(QFileInfo::exists(file));
    // The cache is gone as soon as the post returns, so the checks below do not wait.
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("broadcastManager:didSelfLeaveBroadcastFor:"));
    EXPECT_FALSE(QFileInfo::exists(file));
    // The document's folder goes as well, not just the files in it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).path()));
}
