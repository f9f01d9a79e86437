// Document and live-on-demand events: the payloads, the player status bits
// and the end of every stream user at a stop.

#include "DispatchTest.h"
#include "RecordingMeetingViewController.h"
#include "dispatch/QNNotificationNames.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"
#include "records/VLLiveodItem.h"

// Drives the document and live-on-demand methods of the dispatch by direct calls instead of
// through engine callbacks, then drains the queue and compares what came out. Payload checks read
// the recorded posts, while status and stream checks read the center, which the dispatch updates.
// Posts are looked at after drain(), so a test has to record its names before the first call and
// drain before it compares. The stop test also needs a connected manager and the recording view
// controller, which TearDown removes again.
class DocumentLodEventTest : public DispatchTest {
protected:
    // The base teardown goes first because it drains queued closures and deferred deletes. The
    // recording controller stays installed until that work has run, and the uninstall also runs
    // after tests that never installed one.
    void TearDown() override {
        DispatchTest::TearDown();
        RecordingMeetingViewController::uninstall();
    }
    static std::shared_ptr<VLLiveodItem> item(const QString& id, const QString& name) {
        auto i = std::make_shared<VLLiveodItem>();
        i->setStrID(id);
        i->setStrName(name);
        return i;
    }
};

TEST_F(DocumentLodEventTest, DocumentPayloads) {
    // The order here is the order of the calls below and of the rows in `expected`; the index i
    // ties the three together, so a new event has to be added at the same position in each.
    const char* names[] = {QNNotificationName::didOpenDocument,           QNNotificationName::didCloseDocument,
                           QNNotificationName::didSlideToPageOfDocStep,   QNNotificationName::didGotoAnimationOfDocStep,
                           QNNotificationName::didReceiveAnnoOnPageOfDoc, QNNotificationName::didRemoveAnnoOnPageOfDoc,
                           QNNotificationName::didFinishLoadingPageOfDoc, QNNotificationName::docSavedOnServerBySelf};
    for (const char* n : names) record(QString::fromLatin1(n));
    auto doc = std::make_shared<VLDocDocument>();
    doc->setDocID(5);
    doc->setDocName("报告.pdf");
    auto page = std::make_shared<VLDocPage>();
    // The largest 32-bit value shows that a page ID is written unsigned: the post has to say
    // "4294967295", where a signed conversion would give "-1". The step of -1 further down is the
    // opposite case and keeps its sign.
    page->setPageID(0xFFFFFFFFu);
    auto anno = std::make_shared<VLAnnoBase>();
    anno->setAnnoID(31);
    dispatch->didOpenDocument(manager, doc);
    dispatch->didCloseDocument(manager, 5);
    dispatch->didSlideToPageOfDocStep(manager, 2, 5, -1);  // page first, then document
    dispatch->didGotoAnimationOfDocStep(manager, 2, 5, 3);
    dispatch->didReceiveAnnoOnPageOfDoc(manager, anno, 2, 5);
    dispatch->didRemoveAnnoOnPageOfDoc(manager, 31, 2, 5);
    dispatch->didFinishLoadingPageOfDoc(manager, page, 5);
    dispatch->docSavedOnServerBySelf(manager, 5, true, false);
    drain();
    // Numbers travel as decimal text and booleans as "1" or "0", so savedOnServer=true,
    // bySelf=false becomes "1" and "0". Whole maps are compared, so an additional key fails as
    // well as a missing one.
    const QVariantMap expected[] = {
        {{"docID", "5"}, {"docName", "报告.pdf"}},
        {{"docID", "5"}},
        {{"docID", "5"}, {"pageID", "2"}, {"step", "-1"}},
        {{"docID", "5"}, {"pageID", "2"}, {"step", "3"}},
        {{"docID", "5"}, {"pageID", "2"}, {"annoID", "31"}},
        {{"docID", "5"}, {"pageID", "2"}, {"annoID", "31"}},
        {{"docID", "5"}, {"pageID", "4294967295"}},
        {{"docID", "5"}, {"savedOnServer", "1"}, {"bySelf", "0"}},
    };
    // Fatal on purpose: the loop indexes `names` and `expected`, which have eight entries, by the
    // number of posts.
    ASSERT_EQ(posts.size(), 8u);
    for (size_t i = 0; i < posts.size(); ++i) {
        EXPECT_EQ(posts[i].name, QString::fromLatin1(names[i]));
        EXPECT_EQ(*posts[i].object, expected[i]) << names[i];
    }
    // The flag is read with no drain() in between, so it has to be set within the call itself.
    dispatch->didReceiveDocModuleInitResult(manager, 1);
    EXPECT_TRUE(center->moduleInitDocument());
}

TEST_F(DocumentLodEventTest, PlayerStatusBits) {
    auto media = item("m1", "片头");
    struct Step {
        void (QNMeetingDelegate::*event)(QNMeetingManager*, const VLBroadcastLodDelegate::Item&);
        qint64 status;
    };
    // The rows run in order on one center, so each starts from the status its predecessor left:
    // playing gives 0x2, pause 0x4, start stays at 0x4, playing returns to 0x2, skip ends at 0x2
    // and stop clears to 0.
    const Step steps[] = {{&QNMeetingDelegate::didLodPlaying, 0x2}, {&QNMeetingDelegate::didLodPause, 0x4},
                          {&QNMeetingDelegate::didLodStart, 0x4},   {&QNMeetingDelegate::didLodPlaying, 0x2},
                          {&QNMeetingDelegate::didLodSkip, 0x2},    {&QNMeetingDelegate::didLodStop, 0}};
    for (const Step& s : steps) {
        (dispatch->*s.event)(manager, media);
        drain();
        EXPECT_EQ(center->lodVideoStatus(), s.status);
    }
    // The loop ended at 0, so a nonzero status is put back first; otherwise a failure or removal
    // that cleared it would go unnoticed.
    center->setLodVideoStatus(0x2);
    dispatch->didLodFailed(manager, "m1");
    dispatch->didLodResourceRemove(manager, "m1");
    drain();
    EXPECT_EQ(center->lodVideoStatus(), 0x2);
}

TEST_F(DocumentLodEventTest, StopEndsEveryStreamUser) {
    ASSERT_TRUE(manager->connectBroadcastWithLaunchCode("abc"));
    center->setBroadcastManager(manager);
    RecordingMeetingViewController::install(&journal);
    // User 901 is both in the list and the active one, which lets the check below show that it is
    // ended once and not a second time as the active user.
    center->activeLodVideoUserList() = {{"900", "900"}, {"901", "901"}};
    center->setActiveLodVideoUserID(901);
    record(QString::fromLatin1(QNNotificationName::didLodStop));
    auto media = item("m1", "片头");
    dispatch->didLodStop(manager, media);
    drain();
    EXPECT_EQ(center->activeLodVideoUserID(), 0);
    EXPECT_TRUE(center->activeLodVideoUserList().isEmpty());
    // The exact vector fixes both the count and the order of the engine calls: 900, then 901, one
    // call each.
    EXPECT_EQ(FakeEngine::current()->texts("VideoUndisplayVideo"),
              (std::vector<std::string>{"VideoUndisplayVideo(900)", "VideoUndisplayVideo(901)"}));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].object->value("strID"), "m1");
    // Comparing shared pointers checks identity: the payload carries the very item passed to the
    // event, not an equal copy.
    EXPECT_EQ(posts[0].object->value("liveodItem").value<std::shared_ptr<VLLiveodItem>>(), media);
}

TEST_F(DocumentLodEventTest, ItemAddCarriesTheNameAndRemoveOnlyTheID) {
    record(QString::fromLatin1(QNNotificationName::didLodResourceAdd));
    record(QString::fromLatin1(QNNotificationName::didLodResourceRemove));
    dispatch->didLodResourceAdd(manager, item("m2", "介绍"));
    dispatch->didLodResourceRemove(manager, "m2");
    drain();
    ASSERT_EQ(posts.size(), 2u);
    // A QVariantMap keeps its keys sorted, so this list is alphabetical whatever order the
    // dispatch inserted them in.
    EXPECT_EQ(posts[0].object->keys(), (QStringList{"liveodItem", "strID", "strName"}));
    EXPECT_EQ(posts[0].object->value("strName"), "介绍");
    EXPECT_EQ(*posts[1].object, (QVariantMap{{"strID", "m2"}}));
}
