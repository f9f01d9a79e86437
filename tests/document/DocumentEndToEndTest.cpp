// The document layer on the real engine library, a netkorvel-meetingd on
// loopback and netkorvel-bots: I open a document with pages, go to a page and
// annotate it, and the other participant sees each step; the bot's document
// and annotation reach my document manager.

#include "BotProcess.h"
#include "LinkCutter.h"
#include "FakeMeetingCenter.h"
#include "Journal.h"
#include "RecordingBroadcastDelegate.h"
#include "RelayProcess.h"
#include "TestSupport.h"

#include "FirstState.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLExtraInitParam.h"
#include "document/DocumentRecords.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using nk::test::BotProcess;

class DocumentEndToEnd : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        EngineLibrary::install(EngineLibrary::linked());
        docs = VLDocManager::shareDocumentManager();
        DocumentManagerCalls::install(docs);
        DocumentRecordCalls::install(&records);
        center.lecturer = true;
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();

        QNMeetingManager* manager = QNMeetingManager::sharedInstance();
        VLExtraInitParam param;
        manager->connectExtraInitParam(&param);
        manager->setBroadcastDelegate(&broadcast);
        manager->connectBroadcastWithLaunchCode(relay.launchCode(QStringLiteral("讲师"), nk::test::RelayProcess::Standing::Host));
        ASSERT_TRUE(nk::test::waitFor([&] { return !journal.matching("connectResult(0)").isEmpty(); }, 15000))
            << lines(journal);
        manager->join();
        ASSERT_TRUE(nk::test::waitFor([&] { return !journal.matching("joinResult(0, ").isEmpty(); }, 15000))
            << lines(journal);
        center.myID = journal.matching("joinResult(0, ").first().section(", ", 1, 1).toLongLong();
        ASSERT_NE(center.myID, 0);
        // The lecturer draws: the meeting service takes drawings from the host
        // and the presenter, and a host code joins as host.
        ASSERT_TRUE(manager->RoomGrantHost(center.myID));
    }
    void TearDown() override {
        EXPECT_EQ(docs->checkConsistency(), "");
        QNMeetingManager::sharedInstance()->invalidate();
    }
    QStringList botArgs(const QString& name, QStringList extra = {},
                        nk::test::RelayProcess::Standing standing = nk::test::RelayProcess::Standing::Attendee) {
        return QStringList{"--launch-code", relay.launchCode(name, standing), "--leave-after", "30"} + extra;
    }

    nk::test::RelayProcess relay;
    Journal journal;
    RecordingBroadcastDelegate broadcast{&journal};
    FakeMeetingCenter center;
    DocumentRecords records;
    VLDocManager* docs = nullptr;
};

}  // namespace

TEST_F(DocumentEndToEnd, MyPageAndAnnotationReachTheOtherAndTheirsReachMe) {
    BotProcess reader(botArgs(QStringLiteral("reader")));
    ASSERT_NE(reader.joinedUserId(), 0);

    const auto opened = QNMeetingManager::sharedInstance()->openDocumentForPath(QStringLiteral("/tmp/计划.pdf"));
    ASSERT_TRUE(opened);
    const quint64 docID = quint64(opened->docID());
    ASSERT_TRUE(nk::test::waitFor([&] { return docs->getDocument(docID) != nullptr; }, 15000));
    const auto stored = docs->getDocument(docID);
    ASSERT_GE(stored->pages().size(), 2);
    EXPECT_EQ(stored->pages().front()->pageID(), 0u);
    EXPECT_EQ(stored->ownerID(), center.myID);
    ASSERT_TRUE(reader.waitFor("OnDocOpened", {{"doc", qint64(docID)}}));

    // Page 1, shown to everyone: I am the lecturer.
    ASSERT_TRUE(docs->getIsSync2Other());
    ASSERT_TRUE(docs->DocGotoPage(docID, 1, docs->getIsSync2Other()));
    ASSERT_TRUE(nk::test::waitFor([&] { return docs->currentPageID() == 1 && docs->currentDocID() == docID; }));
    ASSERT_TRUE(reader.waitFor("OnDocGotoPage", {{"doc", qint64(docID)}, {"page", 1}}));
    {
        // A participant who comes later finds the document at that page.
        BotProcess late(botArgs(QStringLiteral("late")));
        ASSERT_NE(late.joinedUserId(), 0);
        EXPECT_TRUE(late.waitFor("OnDocGotoPage", {{"doc", qint64(docID)}, {"page", 1}}));
    }

    // A line on page 1, drawn here: the view stores it, the manager sends it.
    auto line = std::make_shared<VLAnnoLine>();
    line->setType(VLAnnoBase::kTypeLine);
    line->setDocID(docID);
    line->setPageID(1);
    line->setOwnerID(center.myID);
    line->setAddBySelf(true);
    line->setEndPoint({120, 80});
    const qint64 annoID = docs->addAnnotation(line, docID, 1);
    ASSERT_GT(annoID, 0);
    EXPECT_FALSE(line->deletePtr());
    docs->getDocPage(docID, 1)->insertReceiveAnnotation(line);
    ASSERT_TRUE(reader.waitFor("OnDocReceiveAnno", {{"doc", qint64(docID)}, {"page", 1}, {"anno", annoID}}));
    // The engine's copy came back too and left my local record in place.
    EXPECT_EQ(docs->getDocPage(docID, 1)->annosMap().value(VLDocPage::annotationKey(annoID)), line);

    // Removed, then sent again: the engine holds the record once.
    ASSERT_TRUE(docs->removeAnnotation(line, docID, 1));
    ASSERT_TRUE(reader.waitFor("OnDocRemoveAnno", {{"doc", qint64(docID)}, {"anno", annoID}}));
    ASSERT_TRUE(nk::test::waitFor([&] { return docs->getDocPage(docID, 1)->annos().isEmpty(); }));
    const qint64 again = docs->addAnnotation(line, docID, 1);
    ASSERT_GT(again, 0);
    ASSERT_TRUE(reader.waitFor("OnDocReceiveAnno", {{"doc", qint64(docID)}, {"anno", again}}));

    // The other way round: the bot's document and line reach my manager.
    BotProcess author(botArgs(QStringLiteral("author"), {"--open-document", "notes.txt", "--annotate", "line"},
                              nk::test::RelayProcess::Standing::Presenter));
    const qint64 authorId = author.joinedUserId();
    ASSERT_NE(authorId, 0);
    std::shared_ptr<VLDocDocument> theirs;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            for (const auto& doc : docs->documents())
                if (doc->ownerID() == authorId && !doc->pages().isEmpty() && !doc->pages().front()->annos().isEmpty())
                    theirs = doc;
            return theirs != nullptr;
        },
        15000));
    const auto received = theirs->pages().front()->annos().front();
    EXPECT_EQ(received->ownerID(), authorId);
    EXPECT_EQ(received->type(), VLAnnoBase::kTypeLine);
    EXPECT_FALSE(received->deletePtr());
}

// A lost link in the meeting: the bridge hears the reconnection start, the
// client joins again once the engine has the relay back, the modules confirm
// again and the document manager starts again from no documents; the open document
// comes back with the join, and the other participant saw no leave.
TEST_F(DocumentEndToEnd, ALostLinkComesBackAndTheDocumentManagerStartsAgainFromTheJoin) {
    BotProcess reader(botArgs(QStringLiteral("reader")));
    ASSERT_NE(reader.joinedUserId(), 0);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    const auto opened = manager->openDocumentForPath(QStringLiteral("/tmp/计划.pdf"));
    ASSERT_TRUE(opened);
    const quint64 docID = quint64(opened->docID());
    ASSERT_TRUE(nk::test::waitFor([&] { return docs->getDocument(docID) != nullptr; }, 15000));
    nk::test::LogCapture log;
    ASSERT_GE(cutTcpConnections(relay.port()), 1);
    ASSERT_TRUE(nk::test::waitFor([&] { return !journal.matching("reconnect()").isEmpty(); }, 10000)) << lines(journal);
    ASSERT_TRUE(nk::test::waitFor([&] { return journal.matching("connectResult(0)").size() == 2; }, 15000)) << lines(journal);
    manager->join();
    const QString again = QStringLiteral("joinResult(0, %1, true)").arg(center.myID);
    ASSERT_TRUE(nk::test::waitFor([&] { return !journal.matching(again).isEmpty(); }, 15000)) << lines(journal);
    // The document module confirmed once more: the manager started again from no documents.
    EXPECT_EQ(log.count("OnDocJoinConfirm [Line"), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return docs->getDocument(docID) != nullptr; }, 15000)) << "the document comes back";
    EXPECT_TRUE(journal.matching("selfLeave(").isEmpty()) << lines(journal);
    EXPECT_EQ(reader.count("OnRoomUserLeave", {{"id", center.myID}}), 0);
}
