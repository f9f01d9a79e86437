// The tabbed arrangement of the main meeting window and its spare widgets:
// the layout at two sizes, the tab strip, the meeting's details on the
// start page, the two-part and picture buttons, the alert and the lookup
// by identifier. Under Xvfb, on the recording engine.

#include "MeetingWindowTest.h"
#include "TestSupport.h"
#include "dispatch/QNNotificationNames.h"
#include "docview/MyDocumentView.h"
#include "document/VLDocManager.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNMeetingContactView.h"
#include "meeting/window/QNMeetingInfoView.h"
#include "meeting/window/QNMeetingWindowView.h"
#include "platform/NotificationCenter.h"
#include "ui/MyAlertView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"
#include "ui/QNBottomBar.h"
#include "ui/QNCommonView.h"
#include "ui/QNMeetingImageButton.h"
#include "ui/QNMeetingMutableButton.h"
#include "ui/QNTabItemView.h"
#include "ui/QNTabView.h"
#include "ui/VLCustomEvent.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Holds a second arrangement next to the main window, which the base fixture supplies as view. As
// a member of this class, window is destroyed before the base part of the fixture.
class TabbedWindowTest : public MeetingWindowTest {
protected:
    // The arrangement in a shown window of its own, content `w` x `h`.
    QNMeetingWindowView* showTabbed(double w, double h) {
        // The new window is the parent of the arrangement and so owns it: the returned pointer is
        // good only until window is reset or showTabbed runs again.
        window = std::make_unique<QWidget>();
        window->resize(int(w), int(h));
        auto* tabbed = new QNMeetingWindowView(QRectF(0, 0, w, h), window.get());
        window->show();
        drainEvents();
        return tabbed;
    }
    static QRectF frameOf(QWidget* widget) {
        if (auto* view = dynamic_cast<QNFrameWidget*>(widget)) return view->frame();
        return QRectF(widget->geometry());
    }
    std::unique_ptr<QWidget> window;
};

// Serves as delegate for both button classes and keeps the reported inner buttons in order, so
// comparing a whole list checks identity, order and number of reports at once. The pointers are
// not owned.
struct Counter : QNMeetingMutableButtonDelegate, QNMeetingImageButtonDelegate {
    void homeMutableButton(QNMeetingMutableButton*, QNBaseButton* pressed) override { mutablePresses << pressed; }
    void imageButton(QNMeetingImageButton*, QNBaseButton* pressed) override { imagePresses << pressed; }
    QList<QNBaseButton*> mutablePresses, imagePresses;
};

// Drains after the click so that a report sent through the event queue has reached the delegate
// before the caller checks.
void click(QNBaseButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    drainEvents();
}

}  // namespace

// The spare arrangement takes nothing over from the main window: the
// document manager still draws into the window's pane, and the title
// manager still knows the window's area, its title bar's controls and the
// show mode the window is in.
TEST_F(TabbedWindowTest, BuildingTheArrangementLeavesTheManagersBoundToTheMainWindow) {
    QNMeetingMultiMediaView* windows = view->multiMediaView();
    ASSERT_TRUE(windows);
    QNMultiTitleViewManage* titles = QNMultiTitleViewManage::sharedInstance();
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    ASSERT_EQ(docs->documentView(), windows->documentMedia()->documentView());
    ASSERT_EQ(titles->multiView(), windows);
    // A mode set before the build makes a change visible: if building the arrangement reset the
    // mode or bound the manager anew, the comparisons after showTabbed would differ.
    titles->setViewShowMode(QNMultiTitleViewManage::kShowDocument | 0x4);

    QNMeetingWindowView* tabbed = showTabbed(1290, 756);
    QNMeetingMultiMediaView* spare = tabbed->multiMediaView();
    ASSERT_TRUE(spare && spare != windows);
    EXPECT_EQ(docs->documentView(), windows->documentMedia()->documentView());
    EXPECT_EQ(titles->multiView(), windows);
    EXPECT_EQ(titles->annoToolbar(), windows->doctitleView()->annoToolbar());
    EXPECT_EQ(titles->docSelector(), windows->doctitleView()->docSelector());
    EXPECT_EQ(titles->prevPageButton(), windows->doctitleView()->prevPageButton());
    EXPECT_EQ(titles->viewShowMode(), QNMultiTitleViewManage::kShowDocument | 0x4);
    window.reset();
    EXPECT_EQ(docs->documentView(), windows->documentMedia()->documentView());
}

TEST_F(TabbedWindowTest, RegionsPagesAndBlocksAtTwoSizes) {
    // Expected values worked out from the size. At 1290 x 756 the left part is 1290 - 384 = 906
    // wide and the start page 904. Three blocks of 180 leave 364 for four gaps of 91, so they
    // begin at 91, 362 and 633. The info view ends at 40 + 90 = 130, and 130 + (532 - 213) / 2 =
    // 289.5 is the blocks' top.
    struct Size {
        double w, h;
        QRectF info;
        double blocksTop;
        double blockX[3];
    } const sizes[] = {
        // Start page 904 x 662: gaps 91, the blocks centred in the 532 below the info view.
        {1290, 756, QRectF(40, 40, 824, 90), 289.5, {91, 362, 633}},
        // Start page 614 x 506, under 700: 40-point gaps, the blocks run past
        // the right edge, the info view stays 620 wide.
        {1000, 600, QRectF(40, 40, 620, 90), 211.5, {40, 260, 480}},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.w);
        QNMeetingWindowView* view = showTabbed(s.w, s.h);
        // The right column is fixed at 384 points and the bottom bar at 28, so only the left part
        // and the height above the bar vary: L is 906 and C 728 at the first size, 616 and 572 at
        // the second.
        const double W = s.w, H = s.h, L = W - 384, C = H - 28;
        EXPECT_TRUE(sameRect(view->bottomBar()->frame(), QRectF(0, H - 28, W, 28)));
        // From the bar's right edge leftward, 20 in, flush, centred.
        EXPECT_TRUE(sameRect(view->selectNetButton()->frame(), QRectF(W - 46, 1, 26, 26)));
        // Each x is the one before minus its own width: W - 20 - 26 = W - 46, then 72 for a label
        // and 26 for a state picture, down to W - 242. Centring in the 28-point bar gives y 1 for
        // a height of 26 and y 3 for 22.
        EXPECT_TRUE(sameRect(view->bytesRecvLabel()->frame(), QRectF(W - 118, 3, 72, 22)));
        EXPECT_TRUE(sameRect(view->bytesRecvState()->frame(), QRectF(W - 144, 1, 26, 26)));
        EXPECT_TRUE(sameRect(view->bytesSendLabel()->frame(), QRectF(W - 216, 3, 72, 22)));
        EXPECT_TRUE(sameRect(view->bytesSendState()->frame(), QRectF(W - 242, 1, 26, 26)));
        EXPECT_EQ(view->bytesSendLabel()->text(), QStringLiteral("0.00Kbps"));
        EXPECT_EQ(view->selectNetButton()->title(), QStringLiteral("netSelect"));
        for (QNBaseButton* state : {view->selectNetButton(), view->bytesRecvState(), view->bytesSendState()})
            EXPECT_FALSE(state->imageRegion().isEmpty()) << "picture only: " << state->title().toStdString();
        EXPECT_TRUE(sameRect(view->logoBar()->frame(), QRectF(10, 10, 134, 12)));
        EXPECT_TRUE(sameRect(view->leftContainer()->frame(), QRectF(0, 0, L, C)));
        EXPECT_TRUE(sameRect(view->rightContainer()->frame(), QRectF(L, 0, 384, C)));

        // Left: the tab view under a 64-point band, the strip one point over it.
        EXPECT_EQ(view->leftTabView()->geometry(), QRectF(0, 64, L, C - 64).toRect());
        // The strip spans y 33 to 65 and the tab view starts at 64, hence the overlap of one
        // point. Both are compared by their whole-number geometry.
        EXPECT_EQ(view->leftTabBar()->geometry(), QRect(0, 33, int(L), 32));
        EXPECT_TRUE(sameRect(view->tabStartView()->frame(), QRectF(0, 0, L, C - 64)));
        EXPECT_TRUE(sameRect(view->leftTabStartView()->frame(), QRectF(1, 1, L - 2, C - 66)));
        // At the smaller size the figures are those of a page 700 wide, not 614: 700 - 80 = 620
        // for the info view and (700 - 540) / 4 = 40 for the gaps between the blocks.
        EXPECT_TRUE(sameRect(view->meetingInfoView()->frame(), s.info));
        QNMeetingMutableButton* blocks[] = {view->selectAudio(), view->selectASStream(), view->selectInvite()};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(sameRect(blocks[i]->frame(), QRectF(s.blockX[i], s.blocksTop, 180, 213))) << i;
        EXPECT_TRUE(sameRect(view->leftTabDocumentView()->frame(), QRectF(0, 0, L, C - 64)));
        EXPECT_TRUE(sameRect(view->multiMediaView()->frame(), QRectF(0.5, 1, L - 1, C - 65)));

        // Right: the tools row 4 points over the top, the tab view below it.
        EXPECT_TRUE(sameRect(view->rightToolsBar()->frame(), QRectF(0, -4, 384, 64)));
        QNBaseButton* tools[] = {view->moreButton(), view->recordButton(), view->chatButton(), view->contactButton()};
        // The buttons are laid from the right edge leftward, the more button at 384 - 76 = 308 and
        // the contact button last at 80. Their y of 4 cancels the row's -4, so they fill 0 to 60
        // of the container, right above the tab view.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(sameRect(tools[i]->frame(), QRectF(308 - 76 * i, 4, 76, 60))) << i;
        EXPECT_EQ(view->rightTabView()->geometry(), QRectF(0, 60, 384, C - 60).toRect());
        EXPECT_TRUE(sameRect(view->contactView()->frame(), QRectF(0, 0, 384, C - 60)));
        EXPECT_TRUE(sameRect(view->contactView()->contactView()->frame(), QRectF(0, 0, 384, C - 60)));
        EXPECT_EQ(view->videoView(), nullptr);
        window.reset();
    }
}

TEST_F(TabbedWindowTest, TabsTheirIdentifiersAndTheStrip) {
    QNMeetingWindowView* view = showTabbed(1290, 756);
    QNMeetingTabBar* strip = view->leftTabBar();
    ASSERT_EQ(strip->count(), 2);
    EXPECT_EQ(strip->tabText(0), QStringLiteral("起始页"));
    EXPECT_EQ(strip->identifierAt(0), QStringLiteral("1"));
    EXPECT_EQ(strip->tabText(1), QStringLiteral("文档"));
    EXPECT_EQ(strip->identifierAt(1), QStringLiteral("2"));
    EXPECT_EQ(strip->currentIndex(), 1) << "the documents tab ends selected";
    EXPECT_EQ(view->leftTabView()->currentWidget(), view->tabDocumentView());
    EXPECT_EQ(strip->styleName(), QStringLiteral("Card"));
    EXPECT_FALSE(strip->tabsClosable());
    EXPECT_FALSE(view->leftTabView()->tabBar()->isVisible()) << "the tab view draws no tabs of its own";
    ASSERT_EQ(view->rightTabView()->count(), 2);
    EXPECT_EQ(view->rightTabView()->widget(0)->objectName(), QStringLiteral("10"));
    EXPECT_EQ(view->rightTabView()->tabText(0), QStringLiteral("参会人"));
    EXPECT_EQ(view->rightTabView()->widget(1)->objectName(), QStringLiteral("20"));
    EXPECT_EQ(view->rightTabView()->currentWidget(), view->tabContactView());
    EXPECT_TRUE(view->rightTabView()->isDrawLineTop);

    // A tab chosen on the strip turns its page; no tab offers a context menu.
    strip->setCurrentIndex(0);
    EXPECT_EQ(view->leftTabView()->currentWidget(), view->tabStartView());
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The picture is written only when the variable is set; otherwise the grab just proves that
    // the arrangement can be painted.
    if (qEnvironmentVariableIsSet("NK_TABBED_PNG")) shot.save(qEnvironmentVariable("NK_TABBED_PNG"));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // A plain QWidget ignores a context menu event, and Qt then offers it to the parent. Here it
    // must come back accepted, which means that it was consumed.
    QCoreApplication::sendEvent(strip, &menu);
    EXPECT_TRUE(menu.isAccepted());

    // A new tab is added, selected and returned; a long label keeps the
    // tab at 200 points.
    QNTabItemView* added = view->addNewTabItem(QStringLiteral("3"), QString(60, QChar(u'长')));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->objectName(), QStringLiteral("3"));
    EXPECT_EQ(strip->currentIndex(), 2);
    EXPECT_EQ(view->leftTabView()->currentWidget(), added);
    EXPECT_EQ(strip->tabRect(2).width(), QNMeetingTabBar::kMaxTabWidth);
    EXPECT_EQ(strip->tabRect(2).height(), QNMeetingTabBar::kHeight);

    // A tool button only logs its title.
    nk::test::LogCapture log;
    click(view->moreButton());
    EXPECT_EQ(log.count(QStringLiteral("rightToolsItemButtonPress: 更多")), 1);
}

TEST_F(TabbedWindowTest, TheMeetingsDetailsFollowTheJoinAndTheLeave) {
    QNMeetingInfoView info(QRectF(0, 0, 700, 90));
    EXPECT_TRUE(sameRect(info.inputName()->frame(), QRectF(0, 38, 700, 42)));
    EXPECT_TRUE(sameRect(info.inputPassword()->frame(), QRectF(0, -2, 700, 32)));
    EXPECT_TRUE(info.inputName()->isReadOnly());
    EXPECT_TRUE(info.inputName()->text().isEmpty());
    // With both passwords present gPcode is the one copied, 654321; without it pcode, 123456. The
    // last row has no link and an empty password: those lines stay in the copied text with nothing
    // after the colon, while the field stays empty instead of showing stars. The percent sign in
    // its name must come through unchanged.
    struct Answer {
        const char* what;
        QVariantMap login;
        QString shown;
        QString copied;
    } const answers[] = {
        {"the host password",
         {{"confName", "周会"}, {"hostName", "王"}, {"gPcode", "654321"}, {"pcode", "123456"}, {"shortUrl", "https://x/s"}},
         QStringLiteral("会议密码：******"), QStringLiteral("会议主题:周会\n会议链接:https://x/s\n会议密码:654321\n")},
        {"no host password",
         {{"confName", "周会"}, {"pcode", "123456"}, {"shortUrl", "https://x/s"}},
         QStringLiteral("会议密码：******"), QStringLiteral("会议主题:周会\n会议链接:https://x/s\n会议密码:123456\n")},
        {"an empty password", {{"confName", "100%"}, {"pcode", ""}}, QString(),
         QStringLiteral("会议主题:100%\n会议链接:\n会议密码:\n")},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        // The login data must be in place before the post, whose own map is empty, so the details
        // have to come from center. Nothing is drained afterwards, so the fields must be filled by
        // the time post returns.
        center->setLoginInfoDictionary(a.login);
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(QNNotificationName::didReceiveJoinResultSuccess),
                                                     QVariantMap());
        EXPECT_EQ(info.inputName()->text(), a.login.value("confName").toString());
        // A key missing from the row reads as an empty string, so the second row also shows that
        // the host of the first is not carried over.
        EXPECT_EQ(info.strMeetingHost(), a.login.value("hostName").toString());
        EXPECT_EQ(info.inputPassword()->text(), a.shown) << "the password never shows in the clear";
        info.shareMeetingInfoOnLongPressTap();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), a.copied);
    }
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(QNNotificationName::didSelfLeaveBroadcastFor),
                                                 QVariantMap());
    EXPECT_TRUE(info.strMeetingName().isEmpty());
    EXPECT_TRUE(info.strMeetingHost().isEmpty());
    EXPECT_TRUE(info.strMeetingPassword().isEmpty());
    EXPECT_TRUE(info.inputName()->text().isEmpty());
    EXPECT_TRUE(info.inputPassword()->text().isEmpty());
}

TEST_F(TabbedWindowTest, TheTwoPartButtonShowsOneStateAndTellsItsDelegate) {
    Counter delegate;
    std::unique_ptr<QNMeetingMutableButton> button(
        QNCommonView::leftHomeMutable(QStringLiteral("iconHomeBtnMIC"), QStringLiteral("png"), 16, 17));
    button->setFrame(QRectF(0, 0, 300, 300));
    button->setDelegate(&delegate);
    // Centred in 300 x 300: (300 - 180) / 2 = 60 and (300 - 213) / 2 = 43.5. Inside, the two
    // backgrounds meet at y 33 and together fill the height, 33 + 180 = 213.
    EXPECT_TRUE(sameRect(button->baseContainer()->frame(), QRectF(60, 43.5, 180, 213)));
    EXPECT_TRUE(sameRect(button->topBackground()->frame(), QRectF(0, 33, 180, 180)));
    EXPECT_TRUE(sameRect(button->bottomBackground()->frame(), QRectF(0, 0, 180, 33)));
    EXPECT_EQ(button->topButton()->tag(), 16);
    EXPECT_EQ(button->bottomButton()->tag(), 17);
    // Each button hands its mouse on to its background.
    EXPECT_EQ(button->topButton()->callNextResponder(), button->topBackground());
    EXPECT_EQ(button->bottomButton()->callNextResponder(), button->bottomBackground());

    button->show();
    click(button->bottomButton());
    click(button->topButton());
    EXPECT_EQ(delegate.mutablePresses, (QList<QNBaseButton*>{button->bottomButton(), button->topButton()}));

    button->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    for (QNBaseButton* part : {button->topButton(), button->topBackground(), button->bottomButton(),
                               button->bottomBackground()})
        EXPECT_FALSE(part->isEnabled());
    // Only one inner button is enabled again, and the whole must then read as enabled: its state
    // follows from the two buttons and is not a flag of its own.
    button->bottomButton()->setEnabled(true);
    EXPECT_TRUE(button->isEnabled()) << "either button enabled";
    // Empty bounds leave the container where it was.
    button->setFrame(QRectF(0, 0, 0, 0));
    EXPECT_TRUE(sameRect(button->baseContainer()->frame(), QRectF(60, 43.5, 180, 213)));
}

TEST_F(TabbedWindowTest, ThePictureButtonInFullAndMiniState) {
    Counter delegate;
    QNMeetingImageButton button(QRectF(0, 0, 200, 50));
    button.setDelegate(&delegate);
    button.setImageName(QStringLiteral("btnAddDoc"));
    button.setImageMiniName(QStringLiteral("btnNewDoc"));
    // Centred again: (200 - 178) / 2 = 11 in the full state and (200 - 36) / 2 = 82 in the mini
    // state, with (50 - 40) / 2 = 5 for both.
    EXPECT_TRUE(sameRect(button.baseContainer()->frame(), QRectF(11, 5, 178, 40)));
    EXPECT_TRUE(button.textBackground()->imageNormal());
    EXPECT_FALSE(button.textButton()->isHidden());
    button.setIsMiniState(true);
    EXPECT_TRUE(sameRect(button.baseContainer()->frame(), QRectF(82, 5, 36, 40)));
    EXPECT_TRUE(button.textButton()->isHidden());
    // Clearing the mini name during the mini state must take effect at once. The full state's name
    // is kept apart, so going back brings its picture again.
    button.setImageMiniName(QString());
    EXPECT_FALSE(button.textBackground()->imageNormal()) << "an empty name shows no picture";
    button.setIsMiniState(false);
    EXPECT_TRUE(button.textBackground()->imageNormal());

    button.show();
    click(button.textBackground());
    EXPECT_EQ(delegate.imagePresses, QList<QNBaseButton*>{button.textBackground()});
    button.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(button.textBackground()->isEnabled());
}

TEST_F(TabbedWindowTest, TheAlertAndTheLookupByIdentifier) {
    MyAlertView alert(QStringLiteral("标题"), QStringLiteral("进度 100% %@"), nullptr, QStringLiteral("取消"),
                      {QStringLiteral("确定"), QStringLiteral("第三")});
    EXPECT_EQ(alert.alert()->text(), QStringLiteral("标题"));
    EXPECT_EQ(alert.alert()->informativeText(), QStringLiteral("进度 100% %@")) << "shown as it stands";
    EXPECT_EQ(alert.alert()->icon(), QMessageBox::Information);
    // Of the two further titles only the first gets a button: 第三 is given but does not appear. The
    // cancel button comes first and is the default.
    ASSERT_EQ(alert.alert()->buttons().size(), 2);
    EXPECT_EQ(alert.alert()->buttons().at(0)->text(), QStringLiteral("取消"));
    EXPECT_EQ(alert.alert()->buttons().at(1)->text(), QStringLiteral("确定"));
    EXPECT_EQ(static_cast<QAbstractButton*>(alert.alert()->defaultButton()), alert.alert()->buttons().at(0));
    // show() does not return until a button is pressed, so the click is queued beforehand and runs
    // inside the loop that show() starts. The result is 1000 plus the button's index: 1001 for 确定,
    // 1000 for 取消. The same alert can be shown twice.
    QTimer::singleShot(0, alert.alert(), [&alert] { alert.alert()->buttons().at(1)->click(); });
    EXPECT_EQ(alert.show(), 1001);
    QTimer::singleShot(0, alert.alert(), [&alert] { alert.alert()->buttons().at(0)->click(); });
    EXPECT_EQ(alert.show(), 1000);
    MyAlertView single(QStringLiteral("t"), QStringLiteral("m"), nullptr, QString(), {QStringLiteral("好")});
    ASSERT_EQ(single.alert()->buttons().size(), 1) << "an absent title adds no button";
    EXPECT_EQ(single.alert()->buttons().at(0)->text(), QStringLiteral("好"));

    // root owns both widgets and deletes them at the end of the test. The identifier is matched
    // against objectName among direct children only, and a null widget gives null.
    QWidget root;
    auto* child = new QWidget(&root);
    child->setObjectName(QStringLiteral("a"));
    auto* grandchild = new QWidget(child);
    grandchild->setObjectName(QStringLiteral("b"));
    EXPECT_EQ(VLCustomEvent::viewWithIdentifier(QStringLiteral("a"), &root), child);
    EXPECT_EQ(VLCustomEvent::viewWithIdentifier(QStringLiteral("b"), &root), nullptr) << "no grandchild";
    EXPECT_EQ(VLCustomEvent::viewWithIdentifier(QStringLiteral("a"), nullptr), nullptr);
}
