// The documents list on the recording engine and a manual clock, inside the
// one main meeting window: its model (upload ids, order, the name-prefix
// drops), its events (open, close, the three deletes), its choices, and its
// three row cells (icons, hover, delete rules, the upload animation).

#include "MultiViewTest.h"
#include "TestSupport.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocumentItemCell.h"
#include "ui/QNPointerFollow.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/documents/QNDocumentLodCell.h"
#include "meeting/documents/QNDocumentUploadCell.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNDismissAlertView.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNStateButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {

// Drives the documents list and its row cells through documents, media and pending uploads, then
// reads back rows, banners, popovers, engine calls and posted notifications. Pending uploads go
// straight into the list by name, while documents and media go in through helpers that set their
// dates as minutes from one base time, so the sorted order is known beforehand. The helpers set
// dates after the item exists, so a test calls reloadData before it reads the order. Choices and
// several banners come from deferred calls, so drainEvents has to run between the action and the
// check. User id and role come from joinAs, and a test may join again to change its rights midway.
class DocumentListTest : public MultiViewTest {
protected:
    void SetUp() override {
        MultiViewTest::SetUp();
        connectEngine();
        // Borrowed from the window's title area; the fixture does not delete it. The assertion is
        // fatal because the tests use the pointer without checking it again, and a fatal failure
        // in SetUp keeps the test body from running.
        list = titles()->doclistView();
        ASSERT_TRUE(list);
        list->setFrame(QRectF(0, 0, 240, 360));
        // The observer that both registrations below are tied to. Their lambda captures the
        // fixture, so TearDown destroys this object while the lists it writes to still exist.
        recorder.reset(new QObject);
        for (const char* name : {MeetingNotificationName::docSelectorCellDidSlideToPage,
                                 MeetingNotificationName::lodSelectorCellDidClickLod})
            nk::NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(name), recorder.get(),
                                                                [this](const nk::Notification& n) {
                                                                    posted << n.name;
                                                                    // A notification without an object still adds an
                                                                    // empty map, which keeps payloads the same length as
                                                                    // posted, so entry n of one belongs to entry n of
                                                                    // the other.
                                                                    payloads << n.object.value_or(QVariantMap());
                                                                });
    }
    void TearDown() override {
        // The text measure is static and would outlive the test that installed it. Clearing it
        // here also covers a test that stopped early on a fatal assertion.
        QNDocumentItemCell::setTextMeasure(nullptr);
        recorder.reset();
        MultiViewTest::TearDown();
    }
    // Collects the banners still present in the window's object tree, including ones raised
    // earlier in the same test. That is why checks made after a second action use contains, not
    // equality.
    QStringList banners() {
        QStringList out;
        for (QNDismissAlertView* banner : controller->window()->findChildren<QNDismissAlertView*>()) out << banner->text();
        return out;
    }
    QStringList uploadNames() const {
        QStringList out;
        for (const QNDocumentItemPtr& row : list->uploadList()) out << row->itemName;
        return out;
    }
    // Reads through getDocumentItem row by row, so it checks the combined order the table shows,
    // with uploads ahead of the sorted items, and not the two lists behind it.
    QStringList rowNames() const {
        QStringList out;
        for (qint64 r = 0; r < list->numberOfRowsInTableView(); ++r) out << list->getDocumentItem(r)->itemNameString();
        return out;
    }
    // Minutes count from 09:00, so 30 means 09:30; a negative value gives an invalid date, which
    // stands for an undated document. The owner stays 0 unless given, and so matches none of the
    // user ids the tests join with.
    std::shared_ptr<VLDocDocument> dated(qint64 id, const QString& name, int minutes, qint64 owner = 0) {
        auto document = openDocument(id, name);
        document->setDocReceiveDate(minutes < 0 ? QDateTime() : base.addSecs(60 * minutes));
        document->setOwnerID(owner);
        return document;
    }
    std::shared_ptr<VLLiveodItem> media(const QString& id, const QString& name, qint32 type, int minutes) {
        auto item = listMedia(id, name);
        item->setType(type);
        item->setLodReceiveDate(base.addSecs(60 * minutes));
        return item;
    }
    // Gives an empty string when the cell, its popover controller or the view is absent, so a
    // missing popover shows up as a failed comparison and not as a null dereference.
    QString popover(QNTableCellView* cell) {
        return cell && cell->popoverController() && cell->popoverController()->dismissView()
                   ? cell->popoverController()->dismissView()->text()
                   : QString();
    }
    // Without an engine the answer is -1, not 0, so a check that nothing was sent cannot pass
    // merely because no engine was there.
    int engineCount(const char* name) { return FakeEngine::current() ? FakeEngine::current()->count(name) : -1; }

    QNDocumentItemView* list = nullptr;
    const QDateTime base = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
    std::unique_ptr<QObject> recorder;
    QStringList posted;
    QList<QVariantMap> payloads;
};

TEST_F(DocumentListTest, UploadIdsAreNeverReusedAndRowsStandUploadsFirstThenByDate) {
    list->insertItemListByDocUpload("a.ppt");
    // The id is used up even though the name is refused: a.ppt takes doc1, its duplicate doc2, and
    // b.pdf then gets doc3. The empty name that follows adds no row either.
    list->insertItemListByDocUpload("a.ppt");
    list->insertItemListByDocUpload("b.pdf");
    list->insertItemListByDocUpload("");
    ASSERT_EQ(list->uploadList().size(), 2) << "a name is pending once";
    EXPECT_EQ(list->uploadList().at(0)->itemID, "doc3") << "the refused second a.ppt used up doc2";
    EXPECT_EQ(list->uploadList().at(1)->itemID, "doc1");
    EXPECT_EQ(list->uploadList().at(0)->itemOwnerName, QStringLiteral("上传中..."));
    EXPECT_EQ(list->uploadList().at(0)->itemType, QNDocumentItem::kDocumentUpload);
    // Media uploads count their ids separately, hence lod1 after three document ids, but they join
    // the same pending list, at its front.
    list->insertItemListByLodUpload("m.mp4");
    EXPECT_EQ(list->uploadList().at(0)->itemID, "lod1");

    joinAs(7, VLUserInfo::kRoleLecturer);
    dated(11, "late.pdf", 30);
    dated(12, "undated.pdf", -1);
    dated(13, "early.pdf", 10);
    media("m1", "片子", 1, 20);
    list->reloadData();
    // Uploads stand newest first. Documents and media then share one ascending order by date:
    // 09:10, 09:20, 09:30, with the undated document last.
    EXPECT_EQ(rowNames(), QStringList({"m.mp4", "b.pdf", "a.ppt", "early.pdf", "片子", "late.pdf", "undated.pdf"}));
    // A rebuild keeps the pending rows and where they stand.
    list->reloadData();
    EXPECT_EQ(rowNames().mid(0, 3), QStringList({"m.mp4", "b.pdf", "a.ppt"}));
    EXPECT_TRUE(list->sortWithMyItemListArray({}).isEmpty());
    // The four are three documents and one media item; pending uploads are kept in uploadList and
    // are not counted here.
    EXPECT_EQ(list->itemList().size(), 4) << "sorting nothing leaves the list alone";
}

TEST_F(DocumentListTest, DroppingAnUploadTakesItsExactNameAndOneNameItBeginsWith) {
    // The pending names are inserted in the order written, while left is in list order, newest
    // first, which is why the last case reads b.pdf before a.pdf.
    struct Case {
        QStringList pending;
        QString dropped;
        QStringList left;
    };
    // The prefix rule runs one way. Dropping report.pdf also takes a pending report, because the
    // dropped name begins with it; dropping report leaves report.pdf alone. An empty name drops
    // nothing.
    const Case cases[] = {
        {{"report.pdf", "report"}, "report.pdf", {}},
        {{"report"}, "report.pdf", {}},
        {{"report.pdf"}, "report", {"report.pdf"}},
        {{"a.pdf", "b.pdf"}, "", {"b.pdf", "a.pdf"}},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left pending. uploadNames returns its own copy, so
        // removing rows during the loop does not disturb the iteration.
        for (const QString& name : uploadNames()) list->removeItemListByDocUpload(name);
        for (const QString& name : c.pending) list->insertItemListByDocUpload(name);
        list->removeItemListByDocUpload(c.dropped);
        EXPECT_EQ(uploadNames(), c.left) << c.dropped.toStdString();
        // The map of uploads has to shrink together with the list; an entry left behind would make
        // the two disagree about what is pending.
        EXPECT_EQ(list->uploadMapList().keys().size(), c.left.size());
    }
}

TEST_F(DocumentListTest, AnOpenedDocumentTakesItsUploadsWithOneBannerAndIsKnownByNameUntilItCloses) {
    joinAs(7, VLUserInfo::kRoleLecturer);
    list->insertItemListByDocUpload("report.pdf");
    list->insertItemListByDocUpload("other.ppt");
    // The opened document is called report while the upload is pending as report.pdf, and the
    // upload still goes. This is the opposite direction from removeItemListByDocUpload, which
    // keeps report.pdf when asked to drop report.
    openDocument(9, "report");  // reported open as the event dispatch does
    drainEvents();
    // Compares the complete list, so a second banner for the same document would fail here.
    EXPECT_EQ(banners(), QStringList{QStringLiteral("report 数据共享成功")});
    EXPECT_EQ(uploadNames(), QStringList{"other.ppt"});
    EXPECT_EQ(list->nameMapList().value("report"), "9");
    EXPECT_EQ(rowNames(), QStringList({"other.ppt", "report"}));

    // An empty name changes no row and no name; the list is still rebuilt.
    openDocument(10, "b.pdf");
    list->insertItemListByDocUpload("c.pdf");
    // Every string begins with the empty string, so a prefix match that let an empty name through
    // would take both pending uploads.
    post(QNNotificationName::didOpenDocument, {{"docName", ""}, {"docID", "11"}});
    EXPECT_EQ(uploadNames(), QStringList({"c.pdf", "other.ppt"}));
    EXPECT_EQ(list->nameMapList().keys(), QStringList({"b.pdf", "report"}));
    // Two uploads, c.pdf and other.ppt, plus the two open documents, report and b.pdf.
    EXPECT_EQ(list->numberOfRowsInTableView(), 4) << "rebuilt with the new pending row";
    list->removeItemListByDocUpload("c.pdf");

    // A close forgets every name mapped to the id.
    post(QNNotificationName::didOpenDocument, {{"docName", "report-copy"}, {"docID", "9"}});
    // The manager lets go of the document before the notice is posted, so the rebuild that follows
    // the notice no longer finds it there.
    docs()->OnDocClosed(9);
    post(QNNotificationName::didCloseDocument, {{"docID", "9"}});
    EXPECT_EQ(list->nameMapList().keys(), QStringList{"b.pdf"});
    EXPECT_EQ(rowNames(), QStringList({"other.ppt", "b.pdf"}));
}

TEST_F(DocumentListTest, DeletesGoToTheEngineOrMarkTheUploadAndRefusalsKeepTheRow) {
    joinAs(7, VLUserInfo::kRoleOrganizer);
    dated(21, "mine.pdf", 1, 7);
    list->insertItemListByDocUpload("up.ppt");
    // Both names are entered as chosen files, so the test can see when each deletion forgets its
    // entry: for a document once the engine accepts the close, for an upload at once.
    center->selectDocumentNameMap().insert("up.ppt", "/tmp/up.ppt");
    center->selectDocumentNameMap().insert("mine.pdf", "/tmp/mine.pdf");
    list->reloadData();
    ASSERT_EQ(list->numberOfRowsInTableView(), 2);

    // The engine refuses the close: a warning, the row stays.
    FakeEngine::current()->boolAnswers["DocClose"] = false;
    list->cellAtRow(1)->deleteDocumentItemPressed(nullptr);
    drainEvents();
    EXPECT_EQ(engineTexts("DocClose"), QStringList{"DocClose(21, true)"});
    EXPECT_TRUE(banners().contains(QStringLiteral("文档删除失败，请检查重试...")));
    EXPECT_EQ(rowNames(), QStringList({"up.ppt", "mine.pdf"}));
    // Accepted: the name I chose is forgotten; the row waits for the close report.
    FakeEngine::current()->boolAnswers["DocClose"] = true;
    list->cellAtRow(1)->deleteDocumentItemPressed(nullptr);
    EXPECT_FALSE(center->selectDocumentNameMap().contains("mine.pdf"));
    // Still two rows, because an accepted request does not remove the row; that happens when the
    // close is reported.
    EXPECT_EQ(list->numberOfRowsInTableView(), 2);

    // A pending upload: its row goes, its name is marked, nothing is sent.
    const int closes = engineCount("DocClose");
    auto* upload = qobject_cast<QNDocumentUploadCell*>(list->cellAtRow(0));
    ASSERT_TRUE(upload);
    EXPECT_TRUE(upload->isAnimating());
    upload->deleteDocumentItemPressed(nullptr);
    EXPECT_FALSE(upload->isAnimating()) << "the animation stops before the notice goes";
    // The mark is the name mapped to itself, kept apart from the chosen names, where the same
    // entry has been removed.
    EXPECT_EQ(center->deleteDocumentNameMap().value("up.ppt"), "up.ppt");
    EXPECT_FALSE(center->selectDocumentNameMap().contains("up.ppt"));
    EXPECT_EQ(rowNames(), QStringList{"mine.pdf"});
    EXPECT_EQ(engineCount("DocClose"), closes);
    EXPECT_EQ(engineCount("LodRemove"), 0);
}

TEST_F(DocumentListTest, MediaIsDeletedByTheHostOrByAnyoneWhenItIsOfTypeOne) {
    joinAs(8);
    media("mv", "片子", 2, 1);
    media("m1", "公开", 1, 2);
    list->reloadData();
    auto* other = qobject_cast<QNDocumentLodCell*>(list->cellAtRow(0));
    auto* open = qobject_cast<QNDocumentLodCell*>(list->cellAtRow(1));
    ASSERT_TRUE(other && open);
    // User 8 is not the host and this item is of type 2, so the request stops at the permission
    // banner before it reaches the engine.
    other->deleteDocumentItemPressed(nullptr);
    drainEvents();
    EXPECT_TRUE(banners().contains(QStringLiteral("插播删除失败，请检查权限")));
    EXPECT_EQ(engineCount("LodRemove"), 0);
    // Type 1 passes the permission check, so this refusal comes from the engine. It has its own
    // banner text, which tells the two failures apart, and the row stays in both cases.
    FakeEngine::current()->boolAnswers["LodRemove"] = false;
    open->deleteDocumentItemPressed(nullptr);
    drainEvents();
    EXPECT_EQ(engineTexts("LodRemove"), QStringList{"LodRemove(\"m1\")"});
    EXPECT_TRUE(banners().contains(QStringLiteral("插播删除失败，请检查重试")));
    EXPECT_EQ(list->numberOfRowsInTableView(), 2);
}

TEST_F(DocumentListTest, RowsMapUploadsFirstAndChoicesFollowTheRoleAndTheKind) {
    list->insertItemListByDocUpload("u1.ppt");
    list->insertItemListByDocUpload("u2.ppt");
    joinAs(8);  // neither host nor presenter
    dated(31, "a.pdf", 1);
    dated(32, "b.pdf", 2);
    media("m1", "片子", 1, 3);
    list->reloadData();
    // With two uploads pending, rows 0 and 1 are u2.ppt and u1.ppt, and row r from 2 on is
    // itemList entry r - 2; row 4 is therefore entry 2, the media item. Rows 5 and -1 lie outside
    // and give null.
    EXPECT_EQ(list->getDocumentItem(1)->itemName, "u1.ppt");
    EXPECT_EQ(list->getDocumentItem(2), list->itemList().at(0));
    EXPECT_EQ(list->getDocumentItem(4)->itemID, "m1");
    EXPECT_FALSE(list->getDocumentItem(5));
    EXPECT_FALSE(list->getDocumentItem(-1));
    EXPECT_FALSE(list->cellAtRow(5));
    EXPECT_EQ(list->currentTableHeight(), 5 * 45.0);

    // An attendee's document: one unsynchronised page request, then the notice.
    docs()->OnDocGotoPage(32, 2, 0);
    list->didSelectRow(3);
    EXPECT_TRUE(posted.isEmpty()) << "posted from a deferred call";
    drainEvents();
    EXPECT_EQ(engineTexts("DocGotoPage"), QStringList{"DocGotoPage(32, 2, false)"});
    ASSERT_EQ(posted, QStringList{QString::fromLatin1(MeetingNotificationName::docSelectorCellDidSlideToPage)});
    EXPECT_EQ(payloads.first(), QVariantMap({{"docID", "32"}, {"pageID", "2"}, {"step", "0"}}));
    EXPECT_EQ(list->selectItemID(), "32");
    EXPECT_EQ(list->selectedRow(), 3);

    // Media wants the presenter; an upload is still running.
    list->didSelectRow(4);
    EXPECT_EQ(popover(list->cellAtRow(4)), QStringLiteral("需要主讲人权限，请检查权限后重试"));
    list->didSelectRow(0);
    EXPECT_EQ(popover(list->cellAtRow(0)), QStringLiteral("数据资源正在上传中，请完成后重试"));
    EXPECT_EQ(list->selectedRow(), 0);
    drainEvents();
    EXPECT_EQ(posted.size(), 1);
    EXPECT_EQ(list->selectItemID(), "32");

    // A rebuild brings the chosen row back into the selection.
    list->reloadData();
    EXPECT_EQ(list->selectedRow(), 3);

    // A document gone from the manager before its close report: chosen, refused, nothing asked.
    docs()->OnDocClosed(31);
    list->didSelectRow(2);
    drainEvents();
    EXPECT_EQ(popover(list->cellAtRow(2)), QStringLiteral("数据资源选择出错，请检查后重试"));
    EXPECT_EQ(list->selectItemID(), "31");
    EXPECT_EQ(engineTexts("DocGotoPage").size(), 1);
    EXPECT_EQ(posted.size(), 1);

    // The presenter's media choice carries the record.
    joinAs(9, VLUserInfo::kRoleLecturer);
    list->didSelectRow(4);
    drainEvents();
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(payloads.last().value("lodID"), "m1");
    EXPECT_EQ(payloads.last().value("liveodItem").value<std::shared_ptr<VLLiveodItem>>()->strName(), QStringLiteral("片子"));
}

TEST_F(DocumentListTest, DocumentRowsShowTheirTypeAndLayOutFromTheMeasuredLines) {
    struct Type {
        qint64 type;
        const char* icon;
    };
    QNDocumentItemCell cell(QRectF(0, 0, 240, 45));
    // Types are matched by exact value, not by range: 10 has the ppt icon, while 11 and the
    // negative value fall through to the unknown icon.
    for (const Type& t : {Type{1, "Document-type-ppt"}, Type{10, "Document-type-ppt"}, Type{16, "Document-type-flash"},
                          Type{32, "Document-type-白板"}, Type{11, "Document-type-未知"}, Type{-3, "Document-type-未知"}})
        EXPECT_EQ(cell.imageNameWithType(t.type), QString::fromUtf8(t.icon)) << t.type;

    // Fixed sizes free the expected frames from the fonts of the machine. The height of 15 for
    // bold text and 13 for other text shows which font each label was measured with.
    QNDocumentItemCell::setTextMeasure([](const QFont& font, const QString&) {
        return QSizeF(100, font.bold() ? 15 : 13);
    });
    // Built after the measure is installed, because the frames from its construction are checked
    // directly.
    QNDocumentItemCell narrow(QRectF(0, 0, 60, 45));
    EXPECT_EQ(narrow.typeImage()->frame(), QRectF(10, 8, 30, 30));
    EXPECT_EQ(narrow.docNameLabel()->frame(), QRectF(50, 23, 10, 15));
    EXPECT_EQ(narrow.ownerNameLabel()->frame(), QRectF(50, 8, 10, 13));
    EXPECT_EQ(narrow.deleteButton()->frame(), QRectF(0, 7, 40, 30));
    // A name wider than the line is cut to it, centred in the line.
    narrow.setDocNameString("a very long name.pdf");
    // The measured height of 15 equals the line's, so centring leaves y at 23 and only the width
    // is cut, from 100 to 10.
    EXPECT_EQ(narrow.textRectWithFrame(narrow.docNameLabel()->frame(), narrow.docNameLabel()), QRectF(50, 23, 10, 15));
    narrow.setDocNameString(QString());
    EXPECT_TRUE(narrow.textRectWithFrame(narrow.docNameLabel()->frame(), narrow.docNameLabel()).isEmpty());

    // A document the manager does not hold.
    EXPECT_EQ(cell.resetDocumentByDocID(404), QStringLiteral("文档不存在"));
    // A failed lookup leaves the id at 0, and an owner name set afterwards still reads back as
    // empty.
    EXPECT_EQ(cell.docID(), 0);
    cell.setOwnerNameString("someone");
    EXPECT_EQ(cell.ownerNameString(), "");
}

TEST_F(DocumentListTest, OnlyThoseAllowedSeeTheDeleteButtonAndOneRowIsLit) {
    joinAs(8);
    dated(41, "theirs.pdf", 1, 99);
    dated(42, "mine.pdf", 2, 8);
    list->reloadData();
    QNDocumentItemCell* theirs = list->cellAtRow(0);
    QNDocumentItemCell* mine = list->cellAtRow(1);
    ASSERT_TRUE(theirs && mine);
    // The rows' own answer to an enter and an exit, given them here (how
    // they follow the pointer is the on-screen test's, DocumentsEndToEnd).
    QNPointerFollow::instance().unfollow(theirs);
    QNPointerFollow::instance().unfollow(mine);
    theirs->mouseEntered(nullptr);
    EXPECT_EQ(QNDocumentItemCell::mouserEnterCell(), theirs);
    EXPECT_TRUE(theirs->backgroundColor().isValid()) << "lit";
    EXPECT_FALSE(theirs->canShowDeleteDocumentButton());
    mine->mouseEntered(nullptr);
    EXPECT_EQ(QNDocumentItemCell::mouserEnterCell(), mine);
    EXPECT_FALSE(theirs->backgroundColor().isValid()) << "one row lit";
    ASSERT_TRUE(nk::test::waitFor([&] { return !mine->deleteButton()->isHidden(); }, 5000)) << "my document offers delete";
    drainEvents();
    EXPECT_TRUE(theirs->deleteButton()->isHidden());
    // Out, in and out again quickly: the last fade decides.
    mine->mouseExited(nullptr);
    mine->mouseEntered(nullptr);
    ASSERT_TRUE(nk::test::waitFor([&] { return !mine->isDeleteButtonFading(); }, 5000))
        << "every fade ended ";
    drainEvents();
    EXPECT_FALSE(mine->deleteButton()->isHidden());
    EXPECT_GT(mine->deleteButton()->alphaValue(), 0.99);
}

namespace {

// The running alpha fade of `target` begun last: its length in ms and its end
// value; -1 when none runs.
std::pair<int, double> runningFade(QObject* target) {
    // This pair equals none of the expected ones, so a fade that did not start fails the
    // comparison.
    std::pair<int, double> found{-1, -1};
    // Finds only groups whose direct parent is the application object; a fade parented elsewhere
    // would be reported as not running. Children are listed in the order they were added, so a
    // later match replaces an earlier one.
    for (auto* group : QCoreApplication::instance()->findChildren<QParallelAnimationGroup*>(
             QString(), Qt::FindDirectChildrenOnly)) {
        if (group->state() != QAbstractAnimation::Running) continue;
        for (int i = 0; i < group->animationCount(); ++i) {
            auto* fade = qobject_cast<QPropertyAnimation*>(group->animationAt(i));
            // A group may animate several objects or properties, so both the target and the
            // property have to match.
            if (fade && fade->targetObject() == target && fade->propertyName() == "alphaValue")
                found = {fade->duration(), fade->endValue().toDouble()};
        }
    }
    return found;
}

}  // namespace

TEST_F(DocumentListTest, TheDeleteButtonFadesInIn100MsAndOutIn300Ms) {
    joinAs(8);
    dated(42, "mine.pdf", 2, 8);
    list->reloadData();
    QNDocumentItemCell* mine = list->cellAtRow(0);
    ASSERT_TRUE(mine);
    mine->mouseEntered(nullptr);
    // Read with no turn of the event loop in between, so the fade has to be started by
    // mouseEntered itself.
    EXPECT_EQ(runningFade(mine->deleteButton()), std::make_pair(100, 1.0));
    // The fade in has to end before the exit, so that the fade found next can only be the one
    // going out.
    ASSERT_TRUE(nk::test::waitFor([&] { return !mine->isDeleteButtonFading(); }, 5000));
    mine->mouseExited(nullptr);
    EXPECT_EQ(runningFade(mine->deleteButton()), std::make_pair(300, 0.0));
    ASSERT_TRUE(nk::test::waitFor([&] { return !mine->isDeleteButtonFading(); }, 5000));
    EXPECT_TRUE(mine->deleteButton()->isHidden());
}

TEST_F(DocumentListTest, MediaRowsShowTheirIconAndLoopAndWhoMayDelete) {
    joinAs(8);
    auto looping = media("m1", "公开", 1, 1);
    looping->setLodLoopState(1);
    media("m2", "片子", 2, 2);
    list->reloadData();
    const QNImageSourcePtr icons = QNImageDataFactory::sharedInstance()->imageSourceWithName("i.doc.icon", "png");
    ASSERT_TRUE(icons && icons->hasImage());
    auto* open = qobject_cast<QNDocumentLodCell*>(list->cellAtRow(0));
    auto* other = qobject_cast<QNDocumentLodCell*>(list->cellAtRow(1));
    ASSERT_TRUE(open && other);
    // Index 12 is used below for an item that is gone. Were its picture null, that comparison
    // could pass with two null images.
    ASSERT_FALSE(icons->imageDataWithIndex(12)->imageData.isNull()) << "the sheet has thirteen cells";
    // If these two pictures were equal, the next two checks could not notice the icons of type 1
    // and type 2 being swapped.
    EXPECT_NE(icons->imageDataWithIndex(8)->imageData, icons->imageDataWithIndex(10)->imageData);
    EXPECT_EQ(open->typeImage()->imageNormal()->imageData, icons->imageDataWithIndex(8)->imageData);
    EXPECT_EQ(other->typeImage()->imageNormal()->imageData, icons->imageDataWithIndex(10)->imageData);
    EXPECT_EQ(open->lodLoopButton()->state(), 1);
    EXPECT_EQ(other->lodLoopButton()->state(), 0);
    EXPECT_TRUE(open->canShowDeleteDocumentButton());
    EXPECT_FALSE(other->canShowDeleteDocumentButton());
    EXPECT_EQ(open->docNameString(), QStringLiteral("公开"));
    EXPECT_EQ(open->ownerNameString(), "");
    // The same user joins again as host, and the existing cell answers differently without a
    // reload, so the right to delete is worked out when asked and not stored with the row.
    joinAs(8, VLUserInfo::kRoleOrganizer);
    EXPECT_TRUE(other->canShowDeleteDocumentButton());
    // An item that is gone.
    EXPECT_EQ(other->resetDocumentByLodID("gone"), QStringLiteral("插播不存在"));
    EXPECT_EQ(other->lodID(), "");
    EXPECT_EQ(other->typeImage()->imageNormal()->imageData, icons->imageDataWithIndex(12)->imageData);
}

TEST_F(DocumentListTest, TheUploadAnimationRunsOneTimerAndARestartShowsFrameTwoFirst) {
    joinAs(8);
    QWidget host;
    auto* cell = new QNDocumentUploadCell(QRectF(0, 0, 240, 45), &host);
    // Fatal, because the checks below index the frames up to 6.
    ASSERT_EQ(cell->imageList().size(), 7) << "the seven frames are drawn by the generator";
    EXPECT_TRUE(cell->typeImage()->isHidden());
    EXPECT_EQ(cell->loadImage()->frame(), QRectF(10, 8, 30, 30));
    EXPECT_FALSE(cell->canShowDeleteDocumentButton()) << "an attendee";
    clock.advance(1000);  // the window's own start-up fades (the rate view's) end first
    // Other timers of the window may be pending, so the cell's own timer is measured as a
    // difference from this count.
    const int before = clock.pendingCount();
    cell->startImageAnimation();
    cell->startImageAnimation();
    EXPECT_EQ(clock.pendingCount(), before + 1) << "one live timer";
    const auto shown = [cell] { return cell->loadImage()->imageNormal(); };
    EXPECT_EQ(shown(), cell->imageList().at(0));
    clock.advance(QNDocumentUploadCell::kFrameIntervalMs);
    EXPECT_EQ(shown(), cell->imageList().at(1));
    // One interval has already led to index 1, and five more reach index 6, the last frame; the
    // next one wraps to 0.
    clock.advance(5 * QNDocumentUploadCell::kFrameIntervalMs);
    EXPECT_EQ(shown(), cell->imageList().at(6));
    clock.advance(QNDocumentUploadCell::kFrameIntervalMs);
    EXPECT_EQ(shown(), cell->imageList().at(0)) << "seven frames, then round again";
    // Brings the picture from index 0 to index 2. After the restart one interval shows index 1; an
    // animation that went on counting would show index 3.
    clock.advance(2 * QNDocumentUploadCell::kFrameIntervalMs);
    cell->startImageAnimation();
    clock.advance(QNDocumentUploadCell::kFrameIntervalMs);
    EXPECT_EQ(shown(), cell->imageList().at(1)) << "a restart begins at the first index";
    // Taken out of its view, it stops.
    const int running = clock.pendingCount();
    // Losing its parent has to stop the animation at once, because the timer count is read with no
    // clock advance or event in between. The host no longer owns the cell afterwards, so the test
    // deletes it itself.
    cell->setParent(nullptr);
    EXPECT_FALSE(cell->isAnimating());
    EXPECT_EQ(clock.pendingCount(), running - 1);
    delete cell;
}

}  // namespace
