// The documents list in a real meeting: the local meeting service, the
// client joined through its login window, two bots that open a document
// each, and a person's pointer and keys through the X server (on an X server
// of the test's own under openbox). The host's drop-down lists both;
// choosing one turns the bots' view to it and deleting one closes it for
// them. An attendee's forced close of a bot's document (a press no person
// can make: the row offers no delete) is refused by the service: the bots
// never see it close and the row stays.

#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "meeting/documents/QNDocSelectPageView.h"
#include "meeting/documents/QNDocSelectScaleView.h"
#include "meeting/documents/QNDocumentItemCell.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNMenu.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNStateButton.h"

#include <QDir>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using nk::test::BotProcess;
using nk::test::MeetingFixture;
namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

// Run by OwnScreen.DocumentsEndToEnd on an X server of its own.
class DocumentsEndToEnd : public nk::test::person::OwnScreenTest {};

QString pngPath(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

std::shared_ptr<VLDocDocument> documentNamed(const QString& name) {
    for (const auto& document : VLDocManager::shareDocumentManager()->documents())
        if (document->docName() == name) return document;
    return nullptr;
}

// The row of the list that shows `name`, or -1.
qint64 rowNamed(QNDocumentItemView* list, const QString& name) {
    for (qint64 r = 0; r < list->numberOfRowsInTableView(); ++r)
        if (list->getDocumentItem(r)->itemNameString() == name) return r;
    return -1;
}

BotProcess& documentBot(MeetingFixture& meeting, const QString& name, const QString& document) {
    return meeting.addBot(name, {QStringLiteral("--open-document"), document, QStringLiteral("--leave-after"), QStringLiteral("90")});
}

QNMultiTitleViewManage* titles() { return QNMultiTitleViewManage::sharedInstance(); }

// Opens the document drop-down with a person's press and waits for its menu.
bool openDocumentMenu(MeetingFixture& meeting) {
    person::press(meeting.meetingView()->multiMediaView()->doctitleView()->docSelector());
    return nk::test::waitFor([] { return titles()->doclistMenu() && titles()->doclistMenu()->isVisible(); }, 10000);
}

// A press on row `row` of the document list.
void pressRow(QNDocumentItemView* list, qint64 row) {
    person::settle(100);
    person::pressRow(list->documentTableView(), int(row));
}

}  // namespace

TEST_F(DocumentsEndToEnd, TheHostListsBothDocumentsTurnsTheBotsToOneAndDeletesTheOther) {
    MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), MeetingFixture::hostPassword())) << meeting.failure().toStdString();
    ASSERT_TRUE(QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer());
    BotProcess& first = documentBot(meeting, QStringLiteral("甲"), QStringLiteral("a.pdf"));
    BotProcess& second = documentBot(meeting, QStringLiteral("乙"), QStringLiteral("b.ppt"));
    ASSERT_NE(first.joinedUserId(), 0) << first.errors().toStdString();
    ASSERT_NE(second.joinedUserId(), 0) << second.errors().toStdString();
    std::shared_ptr<VLDocDocument> a, b;
    ASSERT_TRUE(nk::test::waitFor([&] { return (a = documentNamed("a.pdf")) && (b = documentNamed("b.ppt")); }, 20000))
        << "the bots' documents never reached the document manager";

    // The list follows the open reports, which come after the manager holds the documents.
    QNDocumentItemView* list = titles()->doclistView();
    ASSERT_TRUE(nk::test::waitFor([&] { return list->numberOfRowsInTableView() == 2; }, 15000));
    ASSERT_TRUE(openDocumentMenu(meeting));
    ASSERT_EQ(list->numberOfRowsInTableView(), 2);
    EXPECT_GE(rowNamed(list, "a.pdf"), 0);
    EXPECT_GE(rowNamed(list, "b.ppt"), 0);
    drainEvents();
    EXPECT_DOUBLE_EQ(list->frame().height(), 2 * 45 * 1.05);
    EXPECT_GE(titles()->doclistMenu()->height(), int(list->frame().height())) << "the menu shows both rows";
    titles()->doclistMenu()->grab().save(pngPath("documents_menu.png"));

    // Choosing the document not on show turns everyone's view to it: my
    // page moves reach the others while I am the presenter, so the host
    // takes that role first.
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(center->broadcastManager()->RoomGrantPresentor(center->myUserID()));
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000));
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    ASSERT_TRUE(docs->getIsSync2Other());
    const std::shared_ptr<VLDocDocument> chosen = docs->currentDocID() == quint64(a->docID()) ? b : a;
    const std::shared_ptr<VLDocDocument> other = chosen == a ? b : a;
    const QJsonObject turned{{"doc", qint64(chosen->docID())}};
    const int before = first.count("OnDocGotoPage", turned);
    pressRow(list, rowNamed(list, chosen->docName()));
    EXPECT_TRUE(nk::test::waitFor([&] { return first.count("OnDocGotoPage", turned) > before; }, 15000))
        << "the presenter's choice did not reach the bots";
    EXPECT_TRUE(nk::test::waitFor([&] { return docs->currentDocID() == quint64(chosen->docID()); }, 15000));
    EXPECT_TRUE(nk::test::waitFor([] { return !titles()->doclistMenu()->isVisible(); }, 5000)) << "the choice closes the menu";

    // Deleting the other from its row: the button shows to the host under
    // the pointer, its press closes the document for everyone.
    ASSERT_TRUE(openDocumentMenu(meeting));
    QNDocumentItemCell* row = list->cellAtRow(rowNamed(list, other->docName()));
    ASSERT_TRUE(row);
    // The pointer glides onto the row from its left end, over its icon and
    // name, to where its 删除 shows, once the menu has settled.
    person::settle(100);
    const QRect rowRect = person::rowOnScreen(list->documentTableView(), int(rowNamed(list, other->docName())));
    person::moveTo(QPoint(rowRect.left() + 4, rowRect.center().y()));
    person::glideTo(QPoint(rowRect.right() - 40, rowRect.center().y()), 12);
    EXPECT_TRUE(nk::test::waitFor([&] { return QNDocumentItemCell::mouserEnterCell() == row; }, 5000));
    ASSERT_TRUE(nk::test::waitFor([&] { return !row->deleteButton()->isHidden() && !row->isDeleteButtonFading(); }, 5000));
    drainEvents();
    titles()->doclistMenu()->grab().save(pngPath("documents_menu_delete.png"));
    const QString otherName = other->docName();
    const quint64 otherID = other->docID();
    person::press(row->deleteButton());
    EXPECT_TRUE(second.waitFor("OnDocClosed", {{"doc", qint64(otherID)}}, 15000)) << "the delete did not reach the bots";
    EXPECT_TRUE(nk::test::waitFor([&] { return rowNamed(list, otherName) < 0; }, 15000)) << "the row stayed";
    // The list follows the close report on a later turn.
    EXPECT_TRUE(nk::test::waitFor([&] { return list->numberOfRowsInTableView() == 1; }, 15000))
        << list->numberOfRowsInTableView() << " rows";
    EXPECT_TRUE(meeting.saveGrab(pngPath("documents_after_delete.png")));

    // The page list of the document on show and the twelve zoom modes.
    QNDocumentTitleView* bar = meeting.meetingView()->multiMediaView()->doctitleView();
    person::press(bar->docPageSelector());
    ASSERT_TRUE(nk::test::waitFor([] { return titles()->docpageMenu() && titles()->docpageMenu()->isVisible(); }, 10000));
    EXPECT_EQ(titles()->docpageView()->numberOfRowsInTableView(), 3);
    drainEvents();
    titles()->docpageMenu()->grab().save(pngPath("documents_page_menu.png"));
    person::tap(0xff1b);  // Escape closes the list
    EXPECT_TRUE(nk::test::waitFor([] { return !titles()->docpageMenu()->isVisible(); }, 5000));
    person::press(bar->docScaleSelector());
    ASSERT_TRUE(nk::test::waitFor([] { return titles()->docscaleMenu() && titles()->docscaleMenu()->isVisible(); }, 10000));
    EXPECT_EQ(titles()->docscaleView()->numberOfRowsInTableView(), 12);
    EXPECT_EQ(titles()->docscaleView()->selectedRow(), 9) << "the mode stored on joining";
    drainEvents();
    titles()->docscaleMenu()->grab().save(pngPath("documents_zoom_menu.png"));
    person::tap(0xff1b);
    EXPECT_TRUE(nk::test::waitFor([] { return !titles()->docscaleMenu()->isVisible(); }, 5000));
}

TEST_F(DocumentsEndToEnd, AnAttendeesForcedCloseOfAnotherDocumentIsRefusedAndTheRowStays) {
    MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林二"), MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    BotProcess& owner = documentBot(meeting, QStringLiteral("甲"), QStringLiteral("a.pdf"));
    ASSERT_NE(owner.joinedUserId(), 0) << owner.errors().toStdString();
    std::shared_ptr<VLDocDocument> a;
    ASSERT_TRUE(nk::test::waitFor([&] { return (a = documentNamed("a.pdf")) != nullptr; }, 20000));
    ASSERT_TRUE(openDocumentMenu(meeting));
    QNDocumentItemView* list = titles()->doclistView();
    QNDocumentItemCell* row = list->cellAtRow(rowNamed(list, "a.pdf"));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->canShowDeleteDocumentButton()) << "an attendee is offered no delete";

    // Forced anyway: the client sends it, the service refuses it.
    row->deleteDocumentItemPressed(nullptr);
    drainEvents();
    QNMeetingManager* bridge = QNMeetingCenter::sharedInstance()->broadcastManager();
    ASSERT_TRUE(bridge);
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    ASSERT_TRUE(bridge->handUp(QString()));
    ASSERT_TRUE(owner.waitFor("OnRoomHandup", {{"id", me}}, 15000)) << "my later hand-up never arrived";
    EXPECT_EQ(owner.count("OnDocClosed"), 0) << "the service let an attendee close another's document";
    drainEvents();
    EXPECT_TRUE(documentNamed("a.pdf"));
    EXPECT_GE(rowNamed(list, "a.pdf"), 0);
}

TEST(OwnScreen, DocumentsEndToEnd) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("DocumentsEndToEnd.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
