// The document family: the document manager hears every event first, then
// the raw observer (engine records), then the delegate (client records, page
// before document); annotation ownership after add and remove.

#include "FamilyHost.h"
#include "Journal.h"

#include "bridge/DocumentManagerCalls.h"
#include "bridge/DocumentRecordCalls.h"
#include "bridge/IDocEventOSX.h"
#include "platform/TestReset.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// Stand-ins for the document layer's records: only what the bridge passes on.
class VLDocDocument {
public:
    // Address of the engine record this was converted from, kept for comparison and not owned.
    const LqDocument* from = nullptr;
};
class VLDocPage {
public:
    // The document id given at conversion, so a test can see which id the bridge used.
    uint64_t docId = 0;
};
class VLAnnoBase {
public:
    // Starts true, so a false seen later must have been written through setAddBySelf.
    bool addBySelf = true;
    // Tells whether the record owns engineAnno. Here it is a mere flag and nothing is deleted
    // because of it, which lets a test point engineAnno at a stack object.
    bool deletePtr = false;
    // Null for a record that has no counterpart in the engine.
    LqAnnoBase* engineAnno = nullptr;
};

namespace {

// Serves as both the document manager and the record converter. Manager events are written to the
// journal; conversions and flag changes are not, so the expected lists hold events only.
class RecordingDocumentModel final : public DocumentManagerCalls, public DocumentRecordCalls {
public:
    explicit RecordingDocumentModel(Journal* journal) : m_journal(journal) {}

    // Manager.
    void OnDocJoinConfirm(int8_t result) override { add(QStringLiteral("OnDocJoinConfirm(%1)").arg(result)); }
    void OnDocOpened(const std::shared_ptr<VLDocDocument>& d) override {
        add(QStringLiteral("OnDocOpened(%1)").arg(d ? "doc" : "null"));
    }
    void OnDocClosed(uint64_t docId) override { add(QStringLiteral("OnDocClosed(%1)").arg(docId)); }
    // The manager takes the document id before the page id; the delegate takes them the other way
    // round.
    void OnDocGotoPage(uint64_t docId, uint64_t pageId, int32_t step) override {
        add(QStringLiteral("OnDocGotoPage(%1, %2, %3)").arg(docId).arg(pageId).arg(step));
    }
    void OnDocGotoAnimation(uint64_t docId, uint64_t pageId, int32_t step) override {
        add(QStringLiteral("OnDocGotoAnimation(%1, %2, %3)").arg(docId).arg(pageId).arg(step));
    }
    // Prints the page's own document id next to the event's, so a page converted with a wrong id
    // would show up as two different numbers.
    void OnDocPageReady(uint64_t docId, const std::shared_ptr<VLDocPage>& page) override {
        add(QStringLiteral("OnDocPageReady(%1, page of %2)").arg(docId).arg(page ? page->docId : 0));
    }
    void OnDocSavedOnServer(uint64_t docId, bool saved, bool bySelf) override {
        add(QStringLiteral("OnDocSavedOnServer(%1, %2, %3)").arg(docId).arg(saved).arg(bySelf));
    }
    // Reads the flag at the moment of the call, so the bridge has to mark the record before it
    // tells the manager.
    void OnDocReceiveAnno(uint64_t docId, uint64_t pageId, const std::shared_ptr<VLAnnoBase>& anno) override {
        add(QStringLiteral("OnDocReceiveAnno(%1, %2, addBySelf %3)").arg(docId).arg(pageId).arg(anno->addBySelf));
    }
    void OnDocRemoveAnno(uint64_t docId, uint64_t pageId, int64_t annoId) override {
        add(QStringLiteral("OnDocRemoveAnno(%1, %2, %3)").arg(docId).arg(pageId).arg(annoId));
    }

    // Records.
    std::shared_ptr<VLDocDocument> convertFromLqDoc(const LqDocument* document) override {
        if (!document) return nullptr;
        auto d = std::make_shared<VLDocDocument>();
        d->from = document;
        return d;
    }
    // The engine page is not read; what the record keeps is the id passed beside it.
    std::shared_ptr<VLDocPage> convertFromPage(const LqPage*, uint64_t docId) override {
        auto page = std::make_shared<VLDocPage>();
        page->docId = docId;
        return page;
    }
    std::shared_ptr<VLAnnoBase> convertFromAnnoBase(LqAnnoBase* anno) override {
        if (!anno) return nullptr;
        auto a = std::make_shared<VLAnnoBase>();
        // addBySelf stays at its initial true and deletePtr at false; other values come from the
        // setters below or from the test itself.
        a->engineAnno = anno;
        return a;
    }
    LqAnnoBase* convertFromVLAnnoBase(VLAnnoBase* anno) override { return anno ? anno->engineAnno : nullptr; }
    void setAddBySelf(VLAnnoBase& anno, bool bySelf) override { anno.addBySelf = bySelf; }
    bool deletePtr(const VLAnnoBase& anno) override { return anno.deletePtr; }
    void setDeletePtr(VLAnnoBase& anno, bool owns) override { anno.deletePtr = owns; }

private:
    // The prefix lets journal.matching pick out the manager's lines.
    void add(const QString& text) { m_journal->add("manager:" + text); }
    Journal* m_journal;
};

// Prints the ids in the order in which the interface hands them over, page before document, so the
// event (7, 3) appears as (3, 7) and a swap in the bridge would be noticed.
class RecordingDocDelegate final : public VLBroadcastDocumentDelegate {
public:
    explicit RecordingDocDelegate(Journal* journal) : m_journal(journal) {}
    void didSlideToPageOfDocStep(QNMeetingManager*, quint64 pageID, quint64 docID, qint32 step) override {
        m_journal->add(QStringLiteral("delegate:didSlideToPageOfDocStep(%1, %2, %3)").arg(pageID).arg(docID).arg(step));
    }
    void didGotoAnimationOfDocStep(QNMeetingManager*, quint64 pageID, quint64 docID, qint32 step) override {
        m_journal->add(
            QStringLiteral("delegate:didGotoAnimationOfDocStep(%1, %2, %3)").arg(pageID).arg(docID).arg(step));
    }
    void didReceiveAnnoOnPageOfDoc(QNMeetingManager*, const Anno& anno, quint64 pageID, quint64 docID) override {
        m_journal->add(QStringLiteral("delegate:didReceiveAnnoOnPageOfDoc(addBySelf %1, %2, %3)")
                           .arg(anno->addBySelf)
                           .arg(pageID)
                           .arg(docID));
    }
    void didRemoveAnnoOnPageOfDoc(QNMeetingManager*, qint64 annoID, quint64 pageID, quint64 docID) override {
        m_journal->add(QStringLiteral("delegate:didRemoveAnnoOnPageOfDoc(%1, %2, %3)").arg(annoID).arg(pageID).arg(docID));
    }
    void didOpenDocument(QNMeetingManager*, const Document& d) override {
        m_journal->add(QStringLiteral("delegate:didOpenDocument(%1)").arg(d ? "doc" : "null"));
    }
    void didFinishLoadingPageOfDoc(QNMeetingManager*, const Page& page, quint64 docID) override {
        m_journal->add(QStringLiteral("delegate:didFinishLoadingPageOfDoc(page of %1, %2)").arg(page->docId).arg(docID));
    }

private:
    Journal* m_journal;
};

// Takes the engine's own records and 32-bit ids, where the manager and the delegate use 64 bits.
// The page turn and the received annotation are recorded; other events leave no observer line.
class RecordingDocObserver final : public DocDelegate {
public:
    explicit RecordingDocObserver(Journal* journal) : m_journal(journal) {}
    void OnDocGotoPage(uint32_t docId, uint32_t pageId, int32_t step) override {
        m_journal->add(QStringLiteral("observer:OnDocGotoPage(%1, %2, %3)").arg(docId).arg(pageId).arg(step));
    }
    // Receives the engine's annotation pointer, not the converted record; the journal says only
    // whether there was one.
    void OnDocReceiveAnno(uint32_t, uint32_t, LqAnnoBase* anno) override {
        m_journal->add(QStringLiteral("observer:OnDocReceiveAnno(engine record %1)").arg(anno ? "yes" : "no"));
    }

private:
    Journal* m_journal;
};

class DocumentFamilyTest : public ::testing::Test {
protected:
    FakeRoutine engine;
    FamilyHost host;
    Journal journal;
    RecordingDocumentModel model{&journal};
    RecordingDocDelegate delegate{&journal};
    IDocEventOSX sink{&host};

    void SetUp() override {
        host.engine = &engine;
        host.document = &delegate;
        host.docObserver = std::make_shared<RecordingDocObserver>(&journal);
        // The same object is installed twice, because manager and converter are separate
        // interfaces with an install of their own.
        DocumentManagerCalls::install(&model);
        DocumentRecordCalls::install(&model);
    }
    void TearDown() override {
        // The installed pointers refer to model, a member of this fixture, so the reset has to run
        // here, before the members are destroyed.
        nk::resetAllForTests();
    }
};

TEST_F(DocumentFamilyTest, APageTurnReachesTheManagerFirstAndTheDelegatePageBeforeDocument) {
    sink.OnDocGotoPage(7, 3, 0);
    // Goes straight to the host rather than through the sink. No observer line follows, because
    // the recorder does not override an animation callback.
    host.OnDocGotoAnimation(7, 3, 2);
    EXPECT_EQ(lines(journal), lines({
                                  "manager:OnDocGotoPage(7, 3, 0)",
                                  "observer:OnDocGotoPage(7, 3, 0)",
                                  "delegate:didSlideToPageOfDocStep(3, 7, 0)",
                                  "manager:OnDocGotoAnimation(7, 3, 2)",
                                  "delegate:didGotoAnimationOfDocStep(3, 7, 2)",
                              }));
}

TEST_F(DocumentFamilyTest, AReceivedAnnotationIsMarkedNotMineEvenWhenItIsMine) {
    LqAnnoFreepen mine;
    // The owner does not decide the flag: a converted record starts with addBySelf true, and 0 is
    // expected at the manager and at the delegate alike.
    mine.owner(42);
    sink.OnDocReceiveAnno(7, 3, &mine);
    EXPECT_EQ(lines(journal), lines({
                                  "manager:OnDocReceiveAnno(7, 3, addBySelf 0)",
                                  "observer:OnDocReceiveAnno(engine record yes)",
                                  "delegate:didReceiveAnnoOnPageOfDoc(addBySelf 0, 3, 7)",
                              }));
}

TEST_F(DocumentFamilyTest, RecordsAndIdsPassThroughUnchanged) {
    LqDocument document;
    LqPage page;
    sink.OnDocOpened(&document);
    sink.OnDocPageReady(9, &page);  // a document the manager does not hold
    // 0x80000001 is 2147483649, more than a signed 32-bit integer holds; narrowed to one, it would
    // come out as -2147483647.
    sink.OnDocRemoveAnno(7, 3, 0x80000001LL);
    sink.OnDocSavedOnServer(7, 1, 0);
    // The largest unsigned 32-bit id has to stay 4294967295 and not turn into -1.
    sink.OnDocClosed(0xFFFFFFFFu);
    // The journal is filtered per listener here, so this checks the order within the manager's
    // lines and not against the delegate's.
    EXPECT_EQ(lines(journal.matching("manager:")), lines({
                                                       "manager:OnDocOpened(doc)",
                                                       "manager:OnDocPageReady(9, page of 9)",
                                                       "manager:OnDocRemoveAnno(7, 3, 2147483649)",
                                                       "manager:OnDocSavedOnServer(7, 1, 0)",
                                                       "manager:OnDocClosed(4294967295)",
                                                   }));
    // Saving and closing show no delegate line, because the recorder does not override callbacks
    // for them.
    EXPECT_EQ(lines(journal.matching("delegate:")), lines({
                                                        "delegate:didOpenDocument(doc)",
                                                        "delegate:didFinishLoadingPageOfDoc(page of 9, 9)",
                                                        "delegate:didRemoveAnnoOnPageOfDoc(2147483649, 3, 7)",
                                                    }));
}

TEST_F(DocumentFamilyTest, AnOwnerlessSinkTellsNobodyNotEvenTheManager) {
    // The model is still installed, so the empty journal shows that a sink without an owner stops
    // before it reaches the manager.
    IDocEventOSX orphan(nullptr);
    orphan.OnDocGotoPage(1, 2, 3);
    orphan.OnDocClosed(1);
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(DocumentFamilyTest, WrappersPassTheirArgumentsAndDocCloseAloneKeepsTheServerCopy) {
    LqDocument document;
    // The fake hands this address back from DocOpen, so the wrapper must return the very same
    // pointer.
    engine.document = &document;
    EXPECT_EQ(host.DocOpen("/tmp/a.pdf"), &document);
    // Only the id is given; the false comes from the wrapper and is checked in the recorded text
    // DocClose(7, false).
    EXPECT_TRUE(host.DocClose(7));
    EXPECT_TRUE(host.DocGotoAnimation(7, 3, 2, true));
    EXPECT_EQ(engine.texts(), (std::vector<std::string>{"DocOpen(\"/tmp/a.pdf\")", "DocClose(7, false)",
                                                      "DocGotoAnimation(7, 3, 2, true)"}));
    // Without an engine, pointer results become null and bool results false.
    host.engine = nullptr;
    EXPECT_EQ(host.DocOpen("/tmp/a.pdf"), nullptr);
    EXPECT_EQ(host.DocGetCurrentDoc(), nullptr);
    EXPECT_FALSE(host.DocNewWhiteboard("wb", true));
}

TEST_F(DocumentFamilyTest, ObjectLevelOpenConvertsTheEngineDocumentAndLogsWithoutAnEngine) {
    LqDocument document;
    engine.document = &document;
    // The path reaches the engine as UTF-8, and the record that comes back was built by the
    // installed converter from the engine's document.
    auto opened = host.openDocumentForPath(QStringLiteral("/tmp/文档.pdf"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->from, &document);
    EXPECT_EQ(engine.last(), "DocOpen(\"/tmp/文档.pdf\")");

    host.engine = nullptr;
    // Capturing starts after the successful open, so the counts cover just the two calls below:
    // one nil line each, plus one line with the arguments of the page turn, where true is printed
    // as 1.
    nk::test::LogCapture log;
    EXPECT_EQ(host.getCurrentDocument(), nullptr);
    EXPECT_FALSE(host.gotoDocumentWithDocumentId(7, 3, true));
    EXPECT_EQ(log.count("mRoutine is nil"), 2);
    EXPECT_EQ(log.count("docId: 7, aPageId : 3, sync2Other : 1"), 1);
}

TEST_F(DocumentFamilyTest, AnAnnotationWithoutEngineCounterpartCallsNoEngine) {
    VLAnnoBase record;  // no engine annotation
    // An engine is present, so the empty call list is due to the missing annotation: a record
    // whose engineAnno is null and a null record both convert to null, and the host answers false
    // without calling the engine.
    EXPECT_FALSE(host.addAnnotationWithDocumentId(7, 3, &record));
    EXPECT_FALSE(host.removeAnnotationWithDocumentId(7, 3, nullptr));
    EXPECT_TRUE(engine.calls.empty());
}

// The engine owns an accepted add (the record stops owning it), but a
// remove only names the annotation, so the record keeps what it owned; handing
// ownership over on both would leak the one or leave a dangling pointer in the other.
TEST_F(DocumentFamilyTest, OwnershipMovesToTheEngineOnlyWithAnAcceptedAdd) {
    struct Case {
        const char* op;
        bool engineAnswer;
        bool ownsAfter;
    };
    // In every row the record owns its annotation at first. Only the accepted add ends that: after
    // a refused add the engine has not taken the annotation, so the record must go on owning it.
    const Case cases[] = {
        {"add", true, false},
        {"add", false, true},
        {"remove", true, true},
        {"remove", false, true},
    };
    for (const Case& c : cases) {
        LqAnnoLine line;
        VLAnnoBase record;
        record.engineAnno = &line;
        record.deletePtr = true;
        const bool isAdd = std::string(c.op) == "add";
        // Scripts the answer under the engine function's name, so one loop can cover both
        // operations.
        engine.boolAnswers[isAdd ? "DocAddAnnotation" : "DocRemoveAnnotation"] = c.engineAnswer;
        const bool answer = isAdd ? host.addAnnotationWithDocumentId(7, 3, &record)
                                  : host.removeAnnotationWithDocumentId(7, 3, &record);
        // The host returns the engine's answer as it is. The flag needs its own check, since an
        // accepted and a refused remove leave the same flag.
        EXPECT_EQ(answer, c.engineAnswer) << c.op;
        EXPECT_EQ(record.deletePtr, c.ownsAfter) << c.op << " answered " << c.engineAnswer;
        // The annotation is recorded as ptr instead of its address, which keeps the text the same
        // from run to run.
        EXPECT_EQ(engine.last(), std::string(isAdd ? "DocAddAnnotation" : "DocRemoveAnnotation") + "(7, 3, ptr)");
    }
}

}  // namespace
