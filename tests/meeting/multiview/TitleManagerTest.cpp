// The title manager, the annotation toolbar and the opening of content on
// fakes: the menus' sizes, the page turns with the page player's steps, the
// zoom choices and their repair, the type icons; the toolbar's row, its
// exclusive selection and its announcements; the open panel's choices, the
// same-name guard and the hand-over to the engine.

#include "MultiViewTest.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "center/CenterNotificationNames.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "engine/protocol/Restatement.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocSelectPageView.h"
#include "meeting/documents/QNDocSelectScaleView.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/documents/QNPenSelectView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseView.h"
#include "ui/QNDismissAlertView.h"
#include "ui/QNMenu.h"
#include "ui/QNPopUpButton.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ostream>
#include <string>
#include <tuple>

namespace {

namespace xs = nk::test::xscreen;

class TitleManagerTest : public MultiViewTest {
protected:
    // A participant's record as the engine reports it: `id` with the roles `role`.
    static std::shared_ptr<VLUserInfo> record(qint64 id, qint64 role) {
        auto info = std::make_shared<VLUserInfo>();
        info->setUserID(id);
        info->setRole(role);
        return info;
    }
    QStringList banners() {
        QStringList out;
        for (QNDismissAlertView* banner : controller->window()->findChildren<QNDismissAlertView*>()) out << banner->text();
        return out;
    }
    // What the open panel answers next.
    void choose(const QStringList& files) {
        chosen = files;
        QNMeetingMultiMediaView::setFileChooser([this](const QString& folder, const QStringList& types, bool multiple) {
            ++panels;
            lastFolder = folder;
            lastTypes = types;
            lastMultiple = multiple;
            return chosen;
        });
    }
    QString touch(const QString& folder, const QString& name) {
        QDir().mkpath(dir.filePath(folder));
        const QString path = dir.filePath(folder + "/" + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }
    void TearDown() override {
        QNMeetingMultiMediaView::setFileChooser(nullptr);
        MultiViewTest::TearDown();
    }
    QString sharePopover() { return view->leftToolBarView()->shareItem()->popoverText(); }

    QTemporaryDir dir;
    QStringList chosen;
    int panels = 0;
    QString lastFolder;
    QStringList lastTypes;
    bool lastMultiple = false;
};

}  // namespace

TEST_F(TitleManagerTest, MenusSizeTheirListsByRowsAndTheZoomListFillsOnlyInAMeeting) {
    QNMultiTitleViewManage* m = titles();
    QNPopUpButton* docButton = bar()->docSelector();
    QNMenu* docMenu = m->menuDocSelectorWithUserRole(0, nullptr);
    ASSERT_NE(docMenu, nullptr);
    EXPECT_DOUBLE_EQ(m->doclistView()->frame().height(), 47.25) << "an empty list opens one row high";
    EXPECT_DOUBLE_EQ(m->doclistView()->frame().width(), 160);
    EXPECT_EQ(docMenu->actions().size(), 1);
    EXPECT_EQ(m->menuDocSelectorWithUserRole(0, docButton), docMenu) << "the menu is built once";
    EXPECT_DOUBLE_EQ(m->doclistView()->frame().width(), std::max(160.0, docButton->frame().width()));

    m->docpageView()->resetPageCount(1, 0);
    m->menuDocPageSelectWithUserRole(0, nullptr);
    EXPECT_DOUBLE_EQ(m->docpageView()->frame().height(), 22.995);
    m->docpageView()->resetPageCount(30, 4);
    m->menuDocPageSelectWithUserRole(0, nullptr);
    EXPECT_NEAR(m->docpageView()->frame().height(), 275.94, 1e-9);
    EXPECT_EQ(m->docpageView()->titleWithPageSelect(), QStringLiteral("5/30"));

    m->menuDocPageScaleWithUserRole(0, nullptr);
    EXPECT_EQ(m->docscaleView()->numberOfRowsInTableView(), 0) << "outside a meeting";
    joinAs(7);
    m->menuDocPageScaleWithUserRole(0, nullptr);
    EXPECT_EQ(m->docscaleView()->itemList(), QNMultiTitleViewManage::selectPageScaleKeys());
    const QVariantMap nine = m->docscaleView()->itemInfos().value("9").toMap();
    EXPECT_EQ(nine.value("itemValue").toString(), QStringLiteral("1.000000"));
    EXPECT_EQ(m->selectPageScaleInfos().value("1").toMap().value("itemValue").toString(), QStringLiteral("0.250000"));

    // The title bar builds the opening menu, reloads its list and attaches it.
    m->docpageView()->resetPageCount(0, 0);
    bar()->popUpButtonWillPopUp(nk::Notification{QString(), QVariantMap{{"sender", QVariant::fromValue<QObject*>(bar()->docPageSelector())}}, std::nullopt});
    EXPECT_EQ(bar()->docPageSelector()->pullDownMenu(), m->docpageMenu());
    EXPECT_EQ(bar()->docSelector()->pullDownMenu(), nullptr) << "another drop-down's menu is not built";
}

TEST_F(TitleManagerTest, NextAsksThePlayerFirstAndTurnsOnlyPastTheLastStep) {
    connectEngine();
    joinAs(7, 2);
    int answer = 2;
    titles()->setNextAnimation([&answer] { return answer; });
    openDocument(5, QStringLiteral("报告.pdf"), 7, 3, 1);
    titles()->titleBarGotoNextPage();
    EXPECT_EQ(engineTexts("DocGoto"), QStringList{"DocGotoAnimation(5, 1, 2, true)"});
    answer = -1;
    titles()->titleBarGotoNextPage();
    EXPECT_EQ(engineTexts("DocGoto").last(), QStringLiteral("DocGotoPage(5, 2, true)"));
    docs()->OnDocGotoPage(5, 2, 0);
    titles()->titleBarGotoNextPage();
    EXPECT_EQ(engineTexts("DocGoto").size(), 2) << "nothing past the last page";
    docs()->OnDocGotoPage(5, 0, 0);
    titles()->titleBarGotoPrevPage();
    EXPECT_EQ(engineTexts("DocGoto").size(), 2) << "nothing before the first page";
    // An attendee's turns are his own.
    center->setMyUserID(8);
    docs()->OnDocGotoPage(5, 2, 0);
    titles()->titleBarGotoPrevPage();
    EXPECT_EQ(engineTexts("DocGoto").last(), QStringLiteral("DocGotoPage(5, 1, false)"));
}

TEST_F(TitleManagerTest, ZoomChoicesAreStoredRepairedAndShownAndTheSelectorShowsTheDocument) {
    joinAs(7);
    PostRecorder updates({QString::fromLatin1(MeetingNotificationName::docPageScaleCellDidScaleToPageUpdate)});
    const struct {
        const char* tag;
        const char* stored;
    } zooms[] = {{"3", "3"}, {"13", "10"}, {"0", "10"}, {"abc", "10"}};
    for (const auto& zoom : zooms) {
        post(MeetingNotificationName::docPageScaleCellDidScaleToPage, {{"itemTag", zoom.tag}, {"itemTitle", "标题"}});
        EXPECT_EQ(QNMeetingCenter::userDefaults("save.doc.pageScale.value").toString(), QString::fromLatin1(zoom.stored));
        EXPECT_EQ(bar()->docScaleSelector()->faceTitle(), QStringLiteral("标题"));
    }
    EXPECT_EQ(updates.posts.size(), 0u) << "posted from a deferred call";
    drainEvents();
    EXPECT_EQ(updates.posts.size(), 4u);

    // A join repairs a stored value outside 1 to 12 and shows its entry's title.
    for (const char* stored : {"abc", "0", "13"}) {
        QNMeetingCenter::resetDefaults("save.doc.pageScale.value", QString::fromLatin1(stored));
        post(MeetingNotificationName::joinSuccessBroadcastReceive, {});
        EXPECT_EQ(QNMeetingCenter::userDefaults("save.doc.pageScale.value").toString(), QStringLiteral("10")) << stored;
        EXPECT_EQ(bar()->docScaleSelector()->faceTitle(), QStringLiteral("适合页面"));
    }

    // Type icons, then the faces of a document, its pages and no document.
    EXPECT_EQ(QNMultiTitleViewManage::baseImageNameWithDocumentType(32), QStringLiteral("Document-type-白板"));
    for (const qint64 type : {0, 11, 33, -1})
        EXPECT_EQ(QNMultiTitleViewManage::baseImageNameWithDocumentType(type), QStringLiteral("Document-type-未知"));
    EXPECT_EQ(QNMultiTitleViewManage::baseImageNameWithDocumentType(10), QStringLiteral("Document-type-ppt"));
    EXPECT_TRUE(titles()->sourceDataWithDocumentType(32)->hasImage()) << "the generated picture is found";
    openDocument(5, QStringLiteral("白板一"), 32, 4, -1);
    post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "5"}, {"pageID", "2"}, {"step", "0"}});
    EXPECT_EQ(bar()->docSelector()->faceTitle(), QStringLiteral("白板一"));
    EXPECT_FALSE(bar()->docSelector()->faceImage().isNull());
    EXPECT_EQ(bar()->docPageSelector()->faceTitle(), QStringLiteral("3/4"));
    // While a desktop is shown, page changes retitle nothing.
    titles()->setViewShowMode(0x1 | 0x4);
    post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "0"}, {"pageID", "0"}});
    EXPECT_EQ(bar()->docSelector()->faceTitle(), QStringLiteral("白板一"));
    titles()->setViewShowMode(0x1);
    post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "0"}, {"pageID", "0"}});
    EXPECT_EQ(bar()->docSelector()->faceTitle(), QStringLiteral("点击选择将要打开的文件..."));
    EXPECT_EQ(bar()->docPageSelector()->faceTitle(), QString());
}

TEST_F(TitleManagerTest, TheToolbarRowSelectsOneToolAndAnnouncesEachPress) {
    joinAs(7, 2);
    QNDocumentToolbar* row = toolbar();
    const double x[] = {4, 9, 41, 73, 105, 137, 169, 201, 206, 238, 270, 302};
    ASSERT_EQ(row->toolList().size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(QNDocumentTitleView::itemFrame(row->toolList().at(i)).x(), x[i]) << i;
        EXPECT_DOUBLE_EQ(QNDocumentTitleView::itemFrame(row->toolList().at(i)).y(), 4) << i;
    }
    PostRecorder presses({QString::fromLatin1(MeetingNotificationName::toolbarItemAnnoTouchUpInside),
                          QString::fromLatin1(MeetingNotificationName::toolbarItemAnnoTouchUpInside2)});
    const auto press = [&](QNBaseButton* b) {
        presses.posts.clear();
        b->callInvokeAction(nullptr);
        drainEvents();
    };
    const auto ids = [&] {
        QStringList out;
        for (const auto& p : presses.posts) out << p.object.value("itemID").toString();
        return out;
    };

    // No document: refused with the banner, nothing posted.
    press(row->toolItemPen());
    EXPECT_EQ(row->toolItemPen()->state(), 0);
    EXPECT_TRUE(presses.posts.empty());
    EXPECT_TRUE(banners().contains(QStringLiteral("当前数据共享为空，请选择共享白板或共享文档")));

    openDocument(5, QStringLiteral("报告.pdf"));
    press(row->toolItemPen());
    press(row->toolItemLight());
    EXPECT_EQ(ids(), QStringList({"3", "3"})) << "only the highlighter's press, in both names";
    EXPECT_EQ(row->toolItemPen()->state(), 0);
    EXPECT_EQ(row->toolItemLight()->state(), 1);
    press(row->toolItemPen());
    press(row->toolItemUndo());
    EXPECT_EQ(ids(), QStringList({"6", "6"}));
    EXPECT_EQ(row->toolItemPen()->state(), 1) << "undo leaves the pen";
    EXPECT_EQ(row->toolItemUndo()->state(), 0) << "the drawing view switches undo off once it ran";
    // An undo still on (its press not yet handled by the drawing view).
    row->toolItemUndo()->setState(1);
    press(row->toolItemLine());
    EXPECT_EQ(row->toolItemUndo()->state(), 0) << "a tool turns a pending undo off";

    // Losing the presenter role puts the tool down through its press.
    presses.posts.clear();
    post(CenterNotificationName::cancelRoleLecturer, {{"userID", "7"}, {"oldRoleLecturer", "7"}, {"newRoleLecturer", "0"}});
    drainEvents();
    ASSERT_EQ(ids(), QStringList({"4", "4"}));
    EXPECT_EQ(presses.posts.front().object.value("itemView").value<QObject*>(), row->toolItemLine());
    EXPECT_EQ(row->toolItemLine()->state(), 0);

    // Put down from code with no document left: announced off, and no
    // warning of a press the person did not make.
    press(row->toolItemEraser());
    docs()->OnDocClosed(5);
    presses.posts.clear();
    qDeleteAll(controller->window()->findChildren<QNDismissAlertView*>());
    row->cleanToolBarSelectItemSelectState();
    drainEvents();
    EXPECT_EQ(ids(), QStringList({"7", "7"}));
    EXPECT_EQ(row->toolItemEraser()->state(), 0);
    EXPECT_TRUE(banners().isEmpty()) << banners().join(' ').toStdString();
}

TEST_F(TitleManagerTest, ClosingTheCurrentDocumentPutsTheChosenToolDownAndTheSeparatorBack) {
    joinAs(7, 2);
    QNDocumentToolbar* row = toolbar();
    openDocument(5, QStringLiteral("报告.pdf"));
    post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "5"}, {"pageID", "0"}, {"step", "0"}});
    row->toolItemPen()->callInvokeAction(nullptr);
    drainEvents();
    ASSERT_EQ(row->toolItemPen()->state(), 1);
    ASSERT_FALSE(row->isHidden());
    PostRecorder presses({QString::fromLatin1(MeetingNotificationName::toolbarItemAnnoTouchUpInside)});
    docs()->OnDocClosed(5);
    ASSERT_EQ(docs()->currentDocID(), 0u);
    post(QNNotificationName::didCloseDocument, {{"docID", "5"}});
    drainEvents();
    EXPECT_EQ(row->toolItemPen()->state(), 0);
    ASSERT_EQ(presses.posts.size(), 1u) << "the pen goes off through its press";
    EXPECT_EQ(presses.posts.front().object.value("itemView").value<QObject*>(), row->toolItemPen());
    EXPECT_TRUE(row->isHidden());
    EXPECT_FALSE(bar()->imageSeparView()->isHidden());
}

// The strip's chosen tool is the drawing view's tool and the pen options'
// at every moment: after each event that returns the drawing view to no
// tool or keeps its tool, the strip shows that tool chosen (none where the
// drawing view has none, and none while it is hidden), and the pen options
// show under the tools that have them. A rejoin that resumed my place
// keeps the chosen tool; one into a new meeting gives it back with my role
// within the engine's restating window, not later. Undo and clear leave
// the tool chosen. A hand-over, and a leave, put it down for good.
namespace {

enum class ToolEvent {
    ResumedRejoin,
    PageTurn,
    RejoinWithoutMyRole,
    RoleBackPastTheWindow,
    RoleHandedOver,
    HandOverThenRoleBack,
    Undo,
    Clear,
    Leave,
    LeaveWhileHeldThenJoin,
};
const char* const kToolEventNames[] = {"ResumedRejoin", "PageTurn", "RejoinWithoutMyRole", "RoleBackPastTheWindow",
                                       "RoleHandedOver", "HandOverThenRoleBack", "Undo", "Clear", "Leave",
                                       "LeaveWhileHeldThenJoin"};
void PrintTo(ToolEvent event, std::ostream* out) { *out << kToolEventNames[int(event)]; }

class ToolAgreementTest : public TitleManagerTest, public ::testing::WithParamInterface<std::tuple<ToolEvent, qint64>> {
protected:
    // As the engine reports a join (`failover` 0), a rejoin with my place
    // kept (1) or into a new meeting (2): the event dispatch's join result.
    void joined(qint64 me, qint64 failover = 1) {
        dispatch->didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted(nullptr, 0, me, failover);
        drainEvents();
    }
    // A restart: I am back in a new meeting under `me`, without my role.
    void inANewMeeting(qint64 me) {
        center->broadcastManagerWillStartReconnect();
        center->broadcastManagerDidLoseOtherUser(8);
        joined(me, 2);
        center->broadcastManagerDidReceiveOtherUser(record(me, 0));
        drainEvents();
    }
    void press(QNBaseButton* button) {
        button->callInvokeAction(nullptr);
        drainEvents();
    }
    // Roles by the records' updates, in the order the engine reports them.
    void roles(std::initializer_list<std::pair<qint64, qint64>> records) {
        for (const auto& [id, role] : records) center->broadcastManagerDidUpdateUserInfo(record(id, role), 1);
        drainEvents();
    }
    static bool withOptions(qint64 tag) { return tag == 2 || tag == 3 || tag == 4 || tag == 5 || tag == 9; }
    // The strip, the drawing view and the pen options all show `tag` (-1 none).
    void expectAgreeOn(qint64 tag, const char* when) {
        MyAnnoDrawingView* overlay = multi()->documentMedia()->documentView()->pageDrawingView()->drawingView();
        QNPenSelectView* options = multi()->penSelectView();
        const QNBaseButton* chosen = toolbar()->selectItemByToolBarSelectState();
        EXPECT_EQ(chosen ? chosen->tag() : -1, tag) << "the strip's chosen button " << when;
        if (toolbar()->isHidden()) {
            EXPECT_EQ(chosen, nullptr) << "the hidden strip holds a tool " << when;
        }
        EXPECT_EQ(overlay->selectTag(), tag) << "the drawing view " << when;
        EXPECT_EQ(options->isHidden(), !withOptions(tag)) << "the pen options " << when;
        EXPECT_EQ(options->selectForTag(), withOptions(tag) ? tag : -1) << "the pen options' tool " << when;
    }
};

TEST_P(ToolAgreementTest, TheStripTheDrawingViewAndThePenOptionsShowOneTool) {
    const auto [event, tag] = GetParam();
    const qint64 presenter = VLUserInfo::kRoleLecturer;
    joinAs(7, presenter);
    center->broadcastManagerDidReceiveOtherUser(record(7, presenter));
    center->broadcastManagerDidReceiveOtherUser(record(8, 0));
    openDocument(5, QStringLiteral("报告.pdf"));
    post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "5"}, {"pageID", "0"}, {"step", "0"}});
    drainEvents();
    ASSERT_FALSE(toolbar()->isHidden());
    toolbar()->buttonWithTag(tag)->callInvokeAction(nullptr);
    drainEvents();
    expectAgreeOn(tag, "as chosen");
    if (HasFailure()) return;

    switch (event) {
    case ToolEvent::ResumedRejoin:
        center->broadcastManagerWillStartReconnect();
        joined(7);
        expectAgreeOn(tag, "after the rejoin");
        break;
    case ToolEvent::PageTurn:
        docs()->OnDocGotoPage(5, 1, 0);
        post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "5"}, {"pageID", "1"}, {"step", "0"}});
        drainEvents();
        expectAgreeOn(tag, "after the page turn");
        break;
    case ToolEvent::RejoinWithoutMyRole:
        // A new meeting under the id I had: I am back before my role is,
        // which comes at the last moment of the restating window.
        inANewMeeting(7);
        expectAgreeOn(-1, "while my role is away");
        clock.advance(nk::proto::kRestateWindowMs - 1);
        roles({{7, presenter}});
        expectAgreeOn(tag, "once my role is back");
        break;
    case ToolEvent::RoleBackPastTheWindow:
        inANewMeeting(30);
        clock.advance(nk::proto::kRestateWindowMs);
        roles({{30, presenter}});
        expectAgreeOn(-1, "with my role back past the restating window");
        break;
    case ToolEvent::RoleHandedOver:
        roles({{7, 0}, {8, presenter}});
        expectAgreeOn(-1, "after the hand-over");
        break;
    case ToolEvent::HandOverThenRoleBack: {
        // Within the window of a rejoin that kept my place, told by my own
        // record alone (no change names me the previous presenter), so that
        // the strip going away is what puts the tool down.
        center->broadcastManagerWillStartReconnect();
        joined(7);
        expectAgreeOn(tag, "after the rejoin");
        const auto mine = [&](qint64 role) {
            center->insertOrUpdateUserSessionByInfo(record(7, role));
            post(CenterNotificationName::ownerRoleChanged, {{"userID", "7"}});
            drainEvents();
        };
        mine(0);
        expectAgreeOn(-1, "after the hand-over");
        mine(presenter);
        ASSERT_FALSE(toolbar()->isHidden()) << "the strip with the role back";
        expectAgreeOn(-1, "with the role back");
        break;
    }
    case ToolEvent::Undo:
    case ToolEvent::Clear:
        press(event == ToolEvent::Undo ? toolbar()->toolItemUndo() : toolbar()->toolItemClean());
        expectAgreeOn(tag, event == ToolEvent::Undo ? "after undo" : "after clear");
        break;
    case ToolEvent::Leave:
        post(CenterNotificationName::clearMyselfBroadcastLeave, {});
        drainEvents();
        expectAgreeOn(-1, "after the leave");
        break;
    case ToolEvent::LeaveWhileHeldThenJoin:
        inANewMeeting(30);
        expectAgreeOn(-1, "while my role is away");
        post(CenterNotificationName::clearMyselfBroadcastLeave, {});
        drainEvents();
        // A meeting joined afresh, as presenter, with a document open.
        joined(40, 0);
        center->broadcastManagerDidReceiveOtherUser(record(40, presenter));
        openDocument(6, QStringLiteral("议程.pdf"));
        post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "6"}, {"pageID", "0"}, {"step", "0"}});
        drainEvents();
        ASSERT_FALSE(toolbar()->isHidden()) << "the strip of the meeting joined";
        expectAgreeOn(-1, "after the leave and a join");
        break;
    }
}

std::string toolCaseName(const ::testing::TestParamInfo<std::tuple<ToolEvent, qint64>>& info) {
    const qint64 tag = std::get<1>(info.param);
    return std::string(kToolEventNames[int(std::get<0>(info.param))]) + (tag == 2 ? "Pen" : tag == 5 ? "Rectangle" : "Eraser");
}

INSTANTIATE_TEST_SUITE_P(EachEventAndTool, ToolAgreementTest,
                         ::testing::Combine(::testing::Values(ToolEvent::ResumedRejoin, ToolEvent::PageTurn,
                                                              ToolEvent::RejoinWithoutMyRole,
                                                              ToolEvent::RoleBackPastTheWindow, ToolEvent::RoleHandedOver,
                                                              ToolEvent::HandOverThenRoleBack, ToolEvent::Undo,
                                                              ToolEvent::Clear, ToolEvent::Leave,
                                                              ToolEvent::LeaveWhileHeldThenJoin),
                                            ::testing::Values(qint64(2), qint64(5), qint64(7))),
                         toolCaseName);

// The order of a rejoin that kept my place in which the tool was lost: the
// documents' join confirmation lets the documents go (the current one's id
// stays), the center's join notice comes next, and the engine reports the
// documents again only after it. Chosen again once a document is back.
TEST_F(ToolAgreementTest, TheJoinHeardBetweenTheDocumentsGoingAndComingBackKeepsTheTool) {
    const qint64 presenter = VLUserInfo::kRoleLecturer;
    joinAs(7, presenter);
    center->broadcastManagerDidReceiveOtherUser(record(7, presenter));
    openDocument(5, QStringLiteral("报告.pdf"));
    post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "5"}, {"pageID", "0"}, {"step", "0"}});
    drainEvents();
    press(toolbar()->toolItemRect());
    expectAgreeOn(5, "as chosen");

    center->broadcastManagerWillStartReconnect();
    docs()->OnDocJoinConfirm(1);
    ASSERT_TRUE(docs()->documents().isEmpty());
    ASSERT_EQ(docs()->currentDocID(), 5u);
    joined(7);
    EXPECT_FALSE(banners().contains(QStringLiteral("当前数据共享为空，请选择共享白板或共享文档")))
        << "a press nobody made was refused";
    openDocument(5, QStringLiteral("报告.pdf"));
    drainEvents();
    expectAgreeOn(5, "once the document is back");
}

}  // namespace

// The strip shows while I am presenter with a document current, whatever
// moved the role. A meeting the service lost takes me back under a new id:
// my new record comes without the presenter role and a presenter code's
// holder's with it, in either order, and no change names me as the new or
// the previous presenter. A grant gives the role back; a hand-over to
// another takes it away again.
class TitleStripTest : public TitleManagerTest {
protected:
    void throughARejoinUnderANewId(bool holderFirst) {
        const qint64 host = VLUserInfo::kRoleOrganizer, presenter = VLUserInfo::kRoleLecturer;
        QNDocumentToolbar* row = toolbar();
        joinAs(7, host | presenter);
        center->broadcastManagerDidReceiveOtherUser(record(7, host | presenter));
        center->broadcastManagerDidReceiveOtherUser(record(8, 0));
        openDocument(5, QStringLiteral("报告.pdf"));
        post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "5"}, {"pageID", "0"}, {"step", "0"}});
        drainEvents();
        ASSERT_FALSE(row->isHidden());
        row->toolItemPen()->callInvokeAction(nullptr);
        drainEvents();
        ASSERT_EQ(row->toolItemPen()->state(), 1);

        // The engine reports the meeting before gone, then the new join.
        center->broadcastManagerDidLoseOtherUser(8);
        center->didReceiveBroadcastJoinResult(0, 30, true);
        for (const bool holderNow : {holderFirst, !holderFirst})
            center->broadcastManagerDidReceiveOtherUser(holderNow ? record(31, presenter) : record(30, host));
        drainEvents();
        EXPECT_TRUE(row->isHidden()) << "the strip stays after the role went to the code holder";
        EXPECT_EQ(row->toolItemPen()->state(), 0) << "the pen put down";
        EXPECT_FALSE(bar()->imageSeparView()->isHidden());

        // My host's grant gives it back: the holder loses it, then I gain it.
        center->broadcastManagerDidUpdateUserInfo(record(31, 0), 1);
        center->broadcastManagerDidUpdateUserInfo(record(30, host | presenter), 1);
        drainEvents();
        EXPECT_FALSE(row->isHidden()) << "the role came back";
        EXPECT_TRUE(bar()->imageSeparView()->isHidden());

        // A hand-over to another: I lose it, then the other gains it.
        center->broadcastManagerDidUpdateUserInfo(record(30, host), 1);
        drainEvents();
        EXPECT_TRUE(row->isHidden()) << "handed over";
        center->broadcastManagerDidUpdateUserInfo(record(31, presenter), 1);
        drainEvents();
        EXPECT_TRUE(row->isHidden());
    }
};

TEST_F(TitleStripTest, FollowsMyRoleThroughARejoinWhereTheCodeHolderComesBackFirst) { throughARejoinUnderANewId(true); }
TEST_F(TitleStripTest, FollowsMyRoleThroughARejoinWhereIAmBackFirst) { throughARejoinUnderANewId(false); }

// Share of the pixels of `a` and `b` that differ clearly (1 for another size).
static double differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QColor p = x.pixelColor(col, row), q = y.pixelColor(col, row);
            const int d = qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue());
            count += d > 60 ? 1 : 0;
        }
    return double(count) / (x.width() * x.height());
}

// My own record alone moves the strip, with no presenter change posted: in
// a meeting the service lost, my roles may come with that record and
// nothing else names me. Read from the screen of an X server of the test's
// own (OwnScreen below).
TEST_F(TitleStripTest, MyOwnRecordAloneShowsAndHidesTheStripOnTheScreen) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "runs on an X server of its own";
    const qint64 host = VLUserInfo::kRoleOrganizer, presenter = VLUserInfo::kRoleLecturer;
    QWidget* window = controller->window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    joinAs(7, host);
    openDocument(5, QStringLiteral("报告.pdf"));
    post(QNNotificationName::didSlideToPageOfDocStep, {{"docID", "5"}, {"pageID", "0"}, {"step", "0"}});
    drainEvents();
    QNDocumentToolbar* row = toolbar();
    ASSERT_TRUE(row->isHidden()) << "a host without the presenter role has no strip";
    // The window where the window manager put it, drawn and still.
    QRect inside;
    QImage before;
    ASSERT_TRUE(nk::test::waitFor([&] {
        drainEvents();
        const QRect place(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QImage now = xs::readScreen(place);
        const bool still = place == inside && differing(now, before) == 0.0;
        inside = place;
        before = now;
        return still;
    }, 10000)) << "the window settles on the screen";

    // My record changes my roles and says so, and nothing else is posted.
    const auto mine = [&](qint64 role) {
        center->insertOrUpdateUserSessionByInfo(record(7, role));
        post(CenterNotificationName::ownerRoleChanged, {{"userID", "7"}});
        drainEvents();
    };
    mine(host | presenter);
    ASSERT_FALSE(row->isHidden()) << "my own record made me presenter";
    const QRect strip(row->mapToGlobal(QPoint(0, 0)), row->size());
    const QImage without = before.copy(strip.translated(-inside.topLeft()));
    EXPECT_TRUE(nk::test::waitFor([&] {
        drainEvents();
        return differing(xs::readScreen(strip), without) > 0.2;
    }, 10000)) << "the screen shows the strip";

    mine(host);
    EXPECT_TRUE(row->isHidden()) << "my own record took the presenter role away";
    EXPECT_TRUE(nk::test::waitFor([&] {
        drainEvents();
        return differing(xs::readScreen(strip), without) < 0.05;
    }, 10000)) << "the screen no longer shows the strip";
}

TEST(OwnScreen, MyOwnRecordAloneShowsAndHidesTheStrip) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("TitleStripTest.MyOwnRecordAlone*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST_F(TitleManagerTest, OpeningChecksTheRoleAndNamesAndHandsOverTheChosenFiles) {
    // The share item's messages need their window on screen; its first move
    // (which closes messages) comes before the test's.
    controller->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    drainEvents();
    connectEngine();
    controller->window()->show();  // the share item's messages need their window on screen
    joinAs(7, 2);
    openDocument(1, QStringLiteral("a.pdf"));
    openDocument(2, QStringLiteral("b.pdf"));
    openDocument(3, QStringLiteral("c.pdf"));
    const QString a = touch("one", "a.pdf"), b = touch("one", "b.pdf"), c = touch("one", "c.pdf");

    // Three chosen, all open: one message, nothing handed over.
    choose({a, b, c});
    multi()->DocOpenRemoteFile(dir.path(), true);
    EXPECT_EQ(sharePopover(), QStringLiteral("该文档名称已存在，本次数据操作取消"));
    EXPECT_EQ(engineTexts("DocRemoteOpen").size(), 0);
    EXPECT_EQ(lastTypes, QNMeetingMultiMediaView::documentFileTypes());
    EXPECT_EQ(lastTypes.size(), 10);
    EXPECT_TRUE(lastMultiple);

    // A file of a name handed over before, chosen from another folder: the
    // chosen one goes and is recorded.
    const QString first = touch("one", "d.pdf"), second = touch("two", "d.pdf");
    choose({first});
    multi()->DocOpenRemoteFile(dir.path(), false);
    choose({second, a});
    multi()->DocOpenRemoteFile(dir.path(), true);
    EXPECT_EQ(engineTexts("DocRemoteOpen"),
              QStringList({QStringLiteral("DocRemoteOpen(\"%1\")").arg(first), QStringLiteral("DocRemoteOpen(\"%1\")").arg(second)}));
    EXPECT_EQ(center->selectDocumentNameMap().value("d.pdf"), second);
    EXPECT_EQ(titles()->doclistView()->uploadList().size(), 1) << "one pending row per name";

    // Media: the last extension goes.
    const QString movie = touch("two", "a.b.mp4");
    choose({movie});
    multi()->LodOpenRemoteFile(dir.path(), true);
    EXPECT_EQ(engineTexts("LodAdd"), QStringList{QStringLiteral("LodAdd(\"a.b\", \"%1\")").arg(movie)});
    EXPECT_EQ(lastTypes.size(), 61);

    // A refused hand-over forgets the name.
    FakeEngine::current()->boolAnswers["LodAdd"] = false;
    EXPECT_FALSE(multi()->LodOpenRemoteFromPath(movie));
    EXPECT_FALSE(center->selectDocumentNameMap().contains("a.b.mp4"));

    // A whiteboard, with its banner.
    EXPECT_TRUE(multi()->DocNewWhiteboard(QString(), false));
    EXPECT_EQ(engineTexts("DocNewWhiteboard"), QStringList{QStringLiteral("DocNewWhiteboard(\"白板\", false)")});
    EXPECT_TRUE(banners().contains(QStringLiteral("白板 数据共享成功")));

    // An attendee: media is refused before any panel, documents after it.
    center->setMyUserID(8);
    panels = 0;
    view->leftToolBarView()->shareItem()->closePopoverIfNeeded();
    multi()->LodOpenRemoteFile(dir.path(), true);
    EXPECT_EQ(panels, 0);
    EXPECT_EQ(sharePopover(), QStringLiteral("需要主讲人权限，本次数据操作取消"));
    view->leftToolBarView()->shareItem()->closePopoverIfNeeded();
    choose({touch("two", "e.pdf")});
    multi()->DocOpenRemoteFile(dir.path(), true);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(sharePopover(), QStringLiteral("需要主讲人权限，本次数据操作取消"));
    EXPECT_EQ(engineTexts("DocRemoteOpen").size(), 2);
}
