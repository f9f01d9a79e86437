// Who deletes each engine annotation record, walked through every path that
// makes, lends, sends or drops one. Run under AddressSanitizer (label
// "sanitize"): a record deleted twice, or by no one, fails the run. The
// recording engine takes an accepted add as ours does: it keeps the record
// until the document closes and reads only the id of a remove.

#include "ManagerOnFakeEngine.h"

#include "document/VLAnnoBase.h"
#include "document/VLAnnoConverter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"

#include <LqRoutine/LqAnnotation.h>

#include <gtest/gtest.h>

namespace {

class AnnotationOwnershipTest : public ManagerOnFakeEngine {
protected:
    void SetUp() override {
        ManagerOnFakeEngine::SetUp();
        engine->onDocAddAnnotation = [this](uint32_t, uint32_t, LqAnnoBase* anno) {
            anno->id(nextId++);
            const auto answer = engine->boolAnswers.find("DocAddAnnotation");
            if (answer == engine->boolAnswers.end() || answer->second) held.emplace_back(anno);
        };
        center.lecturer = true;
        auto doc = std::make_shared<VLDocDocument>();
        doc->setDocID(3);
        auto page = std::make_shared<VLDocPage>();
        page->setPageID(0);
        doc->pages().append(page);
        doc->pagesMap().insert("0", page);
        docs->OnDocOpened(doc);
    }
    void TearDown() override {
        docs->OnDocClosed(3);
        held.clear();  // the engine's records go with their document
        ManagerOnFakeEngine::TearDown();
    }
    std::shared_ptr<VLAnnoLine> drawn() {
        auto line = std::make_shared<VLAnnoLine>();
        line->setType(VLAnnoBase::kTypeLine);
        line->setDocID(3);
        line->setOwnerID(kMe);
        line->setAddBySelf(true);
        return line;
    }

    std::vector<std::unique_ptr<LqAnnoBase>> held;
    int64_t nextId = 100;
};

}  // namespace

TEST_F(AnnotationOwnershipTest, AnAcceptedAddBelongsToTheEngineARefusedOneToTheRecord) {
    {
        auto accepted = drawn();
        ASSERT_EQ(docs->addAnnotation(accepted, 3, 0), 100);
        docs->getDocPage(3, 0)->insertReceiveAnnotation(accepted);
        // Removing it later leaves the engine its record.
        ASSERT_TRUE(docs->removeAnnotation(accepted, 3, 0));
        docs->OnDocRemoveAnno(3, 0, 100);
    }
    engine->boolAnswers["DocAddAnnotation"] = false;
    {
        auto refused = drawn();
        ASSERT_EQ(docs->addAnnotation(refused, 3, 0), -1);
        EXPECT_TRUE(refused->deletePtr());
    }
    EXPECT_EQ(held.size(), 1u);
}

TEST_F(AnnotationOwnershipTest, ARemoveOfARecordNeverSentKeepsWhatItBuiltWithTheRecord) {
    auto someone = drawn();
    someone->setAnnoID(55);
    ASSERT_TRUE(docs->removeAnnotation(someone, 3, 0));
    EXPECT_TRUE(someone->deletePtr());
    EXPECT_TRUE(held.empty());
}

TEST_F(AnnotationOwnershipTest, ARecordTheEngineLentIsNeverDeletedByTheClient) {
    auto* lent = new LqAnnoLine;
    lent->type(LQ_ANNO_LINE);
    lent->id(60);
    lent->docId(3);
    held.emplace_back(lent);
    ASSERT_TRUE(engine->docSink);
    engine->docSink->OnDocReceiveAnno(3, 0, lent);
    auto received = docs->getDocPage(3, 0)->annosMap().value("60");
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->deletePtr());
    EXPECT_FALSE(received->addBySelf());
    // The host erases it: the engine reads the lent record's id only.
    center.organizer = true;
    ASSERT_TRUE(docs->removeAnnotation(received, 3, 0));
    engine->docSink->OnDocRemoveAnno(3, 0, 60);
    received.reset();
    EXPECT_TRUE(docs->getDocPage(3, 0)->annos().isEmpty());
}

TEST_F(AnnotationOwnershipTest, HitTestsLeaveNoEngineCopyBehind) {
    auto unsent = drawn();
    unsent->setEndPoint({100, 0});
    docs->getDocPage(3, 0)->appendAnnotation(unsent);
    const QPointF on(50, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(docs->getDocPage(3, 0)->hitAnnoByPoint({}, &on), unsent);
    EXPECT_EQ(unsent->annoPtr(), nullptr);
    // Sent afterwards, the record still converts once.
    ASSERT_GT(docs->addAnnotation(unsent, 3, 0), 0);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(VLAnnoConverter::convertFromVLAnnoBase(unsent.get()), held.back().get());
}
