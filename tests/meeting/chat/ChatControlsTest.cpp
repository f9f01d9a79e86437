// The chat target selector's parts and the pickers: the cell's rectangles
// and look, the triangle, the selector's message bubbles, the target list's
// order, the emoticon grid.

#include "../support/RecordingBanners.h"
#include "ChatTestSupport.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/EmojiController.h"
#include "meeting/chat/QNChatPenSelectView.h"
#include "meeting/chat/QNChatPopupButton.h"
#include "meeting/chat/QNChatSelectUserView.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/chat/QNTriangleView.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "records/VLRichParserEvent.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNTableView.h"
#include "ui/QNDismissPopoverController.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPainterPath>
#include <QTest>

using namespace nk::chattest;

namespace {

// Checks the chat controls by building them in small windows and reading back their rectangles,
// paths, pixels, rows and popovers. The plain tests need only a widget; the target list tests
// announce participants through center and then have the list rebuilt from them; the picker tests
// share one chat panel, made anew by their fixture. Some effects arrive on a later turn of the
// event loop, so the tests call drain() between acting and looking, and send the deferred
// deletions themselves where an object must be gone.
QList<QPointF> corners(const QPainterPath& path) {
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) points << QPointF(path.elementAt(i));
    return points;
}

// Sums the differences of the three channels and ignores alpha: 0 for equal colours, at most 765.
// For example (74, 144, 226) and (76, 143, 226) are 3 apart, which leaves room for small rendering
// differences.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(ChatControls, TheSelectorCellAt160By25) {
    QWidget window;
    window.resize(200, 60);
    auto* selector = new QNChatPopupButton(QRectF(20, 20, 160, 25), &window);
    // Half of the height of 25, so both ends become half circles.
    selector->setXRadius(12.5);
    selector->setYRadius(12.5);
    QAction item(QStringLiteral("所有人"));
    selector->cell().setMenuItem(&item);
    window.show();
    const QImage shot = selector->grab().toImage();
    const QNChatPopupButtonCell& cell = selector->cell();
    const QRectF interior = QNPopUpButtonCell::interiorFrame(selector->bounds());
    // The interior loses 2.5 on each side: 160 - 5 = 155.
    EXPECT_EQ(interior, QRectF(2.5, 0, 155, 25));
    const QRectF local(0, 0, interior.width(), interior.height());
    // The side views as the first drawing placed them (y up).
    EXPECT_EQ(cell.leftViewRectForBounds(local), QRectF(0, 8, 13, 9));
    // The right view ends at the interior's edge: 140 + 15 = 155.
    EXPECT_EQ(cell.rightViewRectForBounds(local), QRectF(140, 9, 15, 8));
    // The title takes what the side views leave, 155 - 13 - 15 = 127, and one unit less at top and
    // bottom, 25 - 2 = 23.
    EXPECT_EQ(cell.titleRectForBounds(interior), QRectF(13, 1, 127, 23));
    // The cell counts y upwards and the widget downwards, so the rectangle is flipped within the
    // height of 25: y = 25 - 9 - 8 = 8.
    EXPECT_EQ(cell.rightView()->geometry(), QRect(140, 25 - 9 - 8, 15, 8));
    // The arrow is centred in the view's height of 8: (8 - 6.6) / 2 = 0.7.
    EXPECT_EQ(cell.arrowView()->frame(), QRectF(0, 0.7, 9.9, 6.6));
    EXPECT_EQ(cell.arrowView()->arrowDirection(), 4u);
    // A blue pill: its middle filled, its corners outside it.
    const qreal dpr = shot.devicePixelRatio();
    // The point lies near the top edge and right of the short title, so neither glyphs nor the
    // arrow cover the fill. The factor dpr turns widget positions into image pixels.
    EXPECT_LE(distance(shot.pixelColor(QPoint(120, 3) * dpr), QColor(74, 144, 226)), 6);
    EXPECT_NE(shot.pixelColor(QPoint(0, 0)), shot.pixelColor(QPoint(120, 3) * dpr));
    // White glyphs of the title.
    int white = 0;
    // The pill's blue has a grey value of about 132, so only title pixels can pass the limit of
    // 230.
    for (int y = 2; y < 23; ++y)
        for (int x = 15; x < 60; ++x)
            if (qGray(shot.pixel(QPoint(x, y) * dpr)) > 230) ++white;
    EXPECT_GT(white, 10);
    // One highlight frame over the whole button, whatever its size.
    selector->installAllSubviews();
    // Installing the subviews on a button already built must not leave a second highlight view.
    EXPECT_EQ(selector->findChildren<MyFlashLightView*>().size(), 1);
    selector->setFrameSize(QSizeF(200, 30));
    EXPECT_EQ(selector->flashlightView()->frame(), QRectF(0, 0, 200, 30));
}

TEST(ChatControls, TheTrianglePointsByItsDirection) {
    QWidget parent;
    auto* triangle = new QNTriangleView(QRectF(0, 0, 20, 10), &parent);
    triangle->setArrowDirection(4);
    const QPainterPath down = triangle->stylePath();
    // The corners keep 1 unit from the 20 x 10 frame: the base runs from x = 1 to 19 and the tip
    // sits in the middle at x = 10.
    EXPECT_EQ(corners(down).mid(0, 3), QList<QPointF>({{1, 9}, {19, 9}, {10, 1}}));
    triangle->setArrowDirection(0);
    // Direction 0 gives the same shape as 4.
    EXPECT_EQ(triangle->stylePath(), down);
    triangle->setArrowDirection(3);
    // Direction 3 is the mirror image: base and tip swap their y values, 1 and 9.
    EXPECT_EQ(corners(triangle->stylePath()).mid(0, 3), QList<QPointF>({{1, 1}, {19, 1}, {10, 9}}));
    // Direction 5 draws nothing, not even its fill.
    triangle->setIsDrawFill(true);
    // The fill is switched on in a colour that is easy to count, so a shape drawn by mistake would
    // show up as red pixels.
    triangle->setRectFill(Qt::red);
    triangle->setArrowDirection(5);
    EXPECT_TRUE(triangle->stylePath().isEmpty());
    QImage shot = triangle->grab().toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == QColor(Qt::red)) ++red;
    EXPECT_EQ(red, 0);
    // With the same fill settings a valid direction does paint, which shows that the direction
    // alone kept the view empty before.
    triangle->setArrowDirection(4);
    shot = triangle->grab().toImage();
    EXPECT_EQ(shot.pixelColor(QPoint(10, 3) * shot.devicePixelRatio()), QColor(Qt::red));
    EXPECT_EQ(triangle->focusPolicy(), Qt::NoFocus);
}

TEST(ChatControls, TheSelectorsBubblesReplaceEachOtherAndCloseWithTheirWindow) {
    QWidget window;
    window.resize(300, 100);
    auto* selector = new QNChatPopupButton(QRectF(20, 20, 160, 25), &window);
    // Hidden: nothing.
    selector->showDismissPopoverErrorsMessage(QStringLiteral("失败"), 1);
    EXPECT_FALSE(selector->popoverController());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // An empty text is ignored even in a visible window: no bubble and no blinking.
    selector->showDismissPopoverNormalMessage(QString(), 1);
    EXPECT_FALSE(selector->popoverController());
    EXPECT_FALSE(selector->flashlightView()->isBlinking());

    selector->showDismissPopoverErrorsMessage(QStringLiteral("失败"), 1);
    // Held weakly, because the next message may delete this controller.
    QPointer<QNDismissPopoverController> error = selector->popoverController();
    ASSERT_TRUE(error);
    EXPECT_EQ(selector->flashlightView()->strokeLight(), QColor(236, 43, 61, 239));
    selector->showDismissPopoverNormalMessage(QStringLiteral("群聊模式（所有人）"), 1);
    QPointer<QNDismissPopoverController> normal = selector->popoverController();
    ASSERT_TRUE(normal);
    EXPECT_NE(normal, error);
    // One bubble: the error one closed; the blink goes on in the normal colour.
    EXPECT_FALSE(error && error->popoverController() && error->popoverController()->isPopoverVisible());
    // The new bubble must be open at once, before any events are processed.
    ASSERT_TRUE(normal->popoverController());
    EXPECT_TRUE(normal->popoverController()->isPopoverVisible());
    EXPECT_EQ(normal->dismissView()->text(), QStringLiteral("群聊模式（所有人）"));
    // Lets whatever the first bubble's closing left pending run, since that must not stop the
    // blinking the second one started.
    drain();
    EXPECT_TRUE(selector->flashlightView()->isBlinking());
    EXPECT_EQ(selector->flashlightView()->strokeLight(), QColor(121, 147, 231, 239));

    // Another window's resize leaves it; its own window's closes it.
    QWidget other;
    // The notice names its window as a QObject pointer under "meetingView"; the selector compares
    // it with its own window before it closes the bubble.
    auto post = [](QWidget* view) {
        nk::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(MeetingNotificationName::chatingWindowWillResize),
            QVariantMap{{QStringLiteral("meetingView"), QVariant::fromValue(static_cast<QObject*>(view))}});
    };
    post(&other);
    EXPECT_TRUE(normal && normal->popoverController()->isPopoverVisible());
    post(&window);
    EXPECT_FALSE(selector->popoverController());
    EXPECT_FALSE(normal && normal->popoverController() && normal->popoverController()->isPopoverVisible());
}

class ChatTargetList : public ChatTest {
protected:
    // Announces a participant the way center receives one, so the list finds the record there.
    // Type 0, the default, is one that the list shows.
    void participant(qint64 id, const QString& name, qint64 type = 0) {
        auto user = std::make_shared<VLUserInfo>();
        user->setUserID(id);
        user->setUserName(name);
        user->setUserType(type);
        center->broadcastManagerDidReceiveOtherUser(user);
    }
    QStringList names(const QNChatSelectUserView& list) const {
        QStringList shown;
        for (const auto& row : list.itemList()) shown << row->itemUserName;
        return shown;
    }
};

// The participants are added out of order on purpose. Numbers inside names compare by value, so
// "user10" comes after "user2", where plain text order would put it right after "user1".
TEST_F(ChatTargetList, EveryoneFirstThenNamesInNumericCaseInsensitiveOrder) {
    participant(kMe, "Me");
    participant(31, "user10");
    participant(32, "User2");
    participant(33, "user1");
    participant(34, "");
    participant(35, "电话", VLUserInfo::kUserTypeTelephone);
    participant(36, "web", 1);
    participant(37, "user2");
    participant(38, "user2");
    QNChatSelectUserView list(QRectF(0, 0, 180, 168));
    EXPECT_TRUE(list.itemList().isEmpty());
    // The rows are built by this call, not by the constructor or by participants arriving.
    list.updateResetAndInsertCurrentUserListInfo();
    // Never me, a telephone or a web participant; "No Name" has an empty name.
    EXPECT_EQ(names(list), QStringList({"所有人", "No Name", "user1", "User2", "user2", "user2", "user10"}));
    // Equal names by user id; names equal but for case still ordered.
    EXPECT_EQ(list.itemList().at(4)->itemUserID, 37);
    EXPECT_EQ(list.itemList().at(5)->itemUserID, 38);
    EXPECT_NE(QNChatSelectUserView::compareNames("User2", "user2"), 0);
    EXPECT_EQ(QNChatSelectUserView::compareNames("a10", "a9"), 1);
    // The product is -1 only if the two directions give opposite, nonzero answers. Names that
    // differ just in leading zeros thus still have one fixed order, which a sort depends on.
    EXPECT_EQ(QNChatSelectUserView::compareNames("a010", "a10") * QNChatSelectUserView::compareNames("a10", "a010"), -1);
    // Maps a user id to its row, both as strings: user 33 is "user1", after the everyone row and
    // "No Name", so at index 2.
    EXPECT_EQ(list.itemIndexList().value("33"), "2");
    // Nine participants were added; without me, the telephone and the web one six remain, and the
    // everyone row makes seven.
    EXPECT_EQ(list.numberOfRowsInTableView(), 7);
    EXPECT_EQ(list.selectTableView()->model()->rowCount(), 7);
    // A row whose participant has no record any more comes after the others.
    auto gone = std::make_shared<QNChatSelectUserInfo>();
    gone->itemUserID = 99;
    QList<QNChatSelectUserView::Row> rows = list.itemList();
    // Put in front, so that only the sort can have moved it to the end.
    rows.prepend(gone);
    EXPECT_EQ(list.sortWithMyUserListArray(rows).last(), gone);
    EXPECT_TRUE(list.sortWithMyUserListArray({}).isEmpty());
}

TEST_F(ChatTargetList, AClickSelectsTheRowAndReportsItOnALaterTurn) {
    participant(kMe, "Me");
    participant(41, "Ann");
    QNChatSelectUserView list(QRectF(0, 0, 180, 168));
    list.show();
    // The wanted id is only stored here; reloadData() turns it into a row. Ann is row 1, as the
    // everyone row is row 0.
    list.setSelectItemID(41);
    list.reloadData();
    EXPECT_EQ(list.selectedRow(), 1);
    // A target without a row: the everyone row.
    list.setSelectItemID(77);
    list.reloadData();
    EXPECT_EQ(list.selectedRow(), 0);
    // The fallback changes the row alone: the id asked for is kept.
    EXPECT_EQ(list.selectItemID(), 77);

    QVariantMap reported;
    QObject observer;
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(MeetingNotificationName::chatSelectUserCellDidSelectMenuCellDidPress), &observer,
        [&reported](const nk::Notification& n) { reported = n.object.value_or(QVariantMap()); });
    QNDocSelectMenuCell* ann = list.getDocumentItem(1);
    EXPECT_EQ(ann->selectLabelString(), "Ann");
    EXPECT_EQ(ann->menuTag(), 41);
    EXPECT_EQ(ann->selectLabel()->textAlignment(), 0u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Lets pending events run before the click, which needs a visible cell.
    drain();
    ASSERT_TRUE(ann->isVisible());
    QTest::mouseClick(ann, Qt::LeftButton);
    EXPECT_EQ(list.selectedRow(), 1);
    // The row changes within the click, but the notice is still pending; it arrives during the
    // next drain().
    EXPECT_TRUE(reported.isEmpty());
    drain();
    EXPECT_EQ(reported.value("itemUserID").toString(), "41");
    EXPECT_EQ(reported.value("itemUserName").toString(), "Ann");
    // Besides the two strings the notice carries the list's own row object.
    EXPECT_EQ(reported.value("itemInfo").value<QNChatSelectUserView::Row>(), list.itemList().at(1));
    nk::NotificationCenter::defaultCenter().removeObserver(&observer);
}

class ChatPickers : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        // Installed before the panel exists. The recorder is a member passed by address, so it
        // lives through TearDown.
        AnchoredBannerCalls::install(&banners);
        panel = std::make_unique<QNMeetingChatView>(QRectF(0, 0, 400, 600));
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void TearDown() override {
        // The panel goes first, while the global state it was built on still exists.
        panel.reset();
        nk::resetAllForTests();
        ChatTest::TearDown();
    }
    // Finds a button of the open grid by its tag; null when the popover is closed or has no such
    // tag. The pointer is good only as long as that popover lives, so it is looked up again after
    // each opening.
    QNBaseButton* gridButton(qint64 tag) const {
        if (!panel->emojiPopover()) return nullptr;
        for (auto* button : panel->emojiPopover()->contentView()->findChildren<QNBaseButton*>())
            if (button->tag() == tag) return button;
        return nullptr;
    }

    RecordingBanners banners;
    std::unique_ptr<QNMeetingChatView> panel;
};

TEST_F(ChatPickers, TheEmoticonGridOpensClosesAndInserts) {
    panel->chatEmojiSelectButtonDidPress(panel->chatEmojiSelectButton());
    ASSERT_TRUE(panel->emojiPopover());
    EXPECT_EQ(panel->emojiPopover()->contentSize(), QSize(185, 190));
    QPointer<QNBaseButton> seventh = gridButton(7);
    QNBaseButton* last = gridButton(35);
    ASSERT_TRUE(seventh && last);
    // Six buttons to a row, starting at (8, 8), with steps of 29 across and 30 down. Tag 7 is
    // column 1 of row 1: (8 + 29, 8 + 30) = (37, 38). Tag 35 is column 5 of row 5: (8 + 145, 8 +
    // 150) = (153, 158), which leaves 8 to the right and bottom edges of 185 x 190.
    EXPECT_EQ(seventh->geometry(), QRect(37, 38, 24, 24));
    EXPECT_EQ(last->geometry(), QRect(153, 158, 24, 24));
    // A look at the grid (chat-emoticons.png next to the test program).
    panel->emojiPopover()->grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("chat-emoticons.png")));
    // A second press closes and releases it; a third builds new buttons.
    panel->chatEmojiSelectButtonDidPress(panel->chatEmojiSelectButton());
    EXPECT_FALSE(panel->emojiPopover());
    drain();
    // Deferred deletions are events of their own, sent here explicitly so that the weak pointer
    // shows whether the old button is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(seventh);
    panel->chatEmojiSelectButtonDidPress(panel->chatEmojiSelectButton());
    ASSERT_TRUE(gridButton(7));

    // Choosing replaces the selection; the positions follow the input.
    QNChatTextView* input = panel->textInputView();
    input->textCursor().insertText("abcde");
    QTextCursor cursor = input->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only when it is set back.
    // Positions 1 to 4 cover "bcd".
    input->setTextCursor(cursor);
    QTest::mouseClick(gridButton(32), Qt::LeftButton);
    EXPECT_FALSE(panel->emojiPopover());
    const QString name = VLRichParserEvent::sharedInstance()->emojiArray().at(32).firstKey();
    // The three selected characters give way to a single object character, so "abcde" becomes
    // three characters long.
    EXPECT_EQ(input->toRawText(), QString("a") + QChar(0xFFFC) + "e");
    using Entry = QHash<QString, QString>;
    EXPECT_EQ(panel->emojiIndexArray(), QList<Entry>({Entry{{"1", name}}}));
    panel->didSelectEmojiFace(32);
    // The caret stands behind the first emoticon, so the second goes in at position 2, and the
    // first entry keeps position 1.
    EXPECT_EQ(panel->emojiIndexArray(), QList<Entry>({Entry{{"1", name}}, Entry{{"2", name}}}));
    EXPECT_TRUE(input->chatSendButton()->isVisibleTo(input));
    drain();
}

TEST_F(ChatPickers, TheStylePickerTogglesAndTellsNobody) {
    auto* style = qobject_cast<QNChatPenSelectView*>(panel->chatSetWordView());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->frame().size(), QSizeF(295, 36));
    EXPECT_EQ(style->showState(), 2);
    ASSERT_EQ(style->textBtnList().size(), 3);
    auto* bold = qobject_cast<QNBaseButton*>(style->textBtnList().at(0));
    auto* wordType = qobject_cast<QNBaseButton*>(style->textBtnList().at(1));
    ASSERT_TRUE(bold && wordType);
    EXPECT_EQ(bold->tag(), 17);
    EXPECT_EQ(wordType->tag(), 18);
    EXPECT_EQ(bold->frame().size(), QSizeF(20, 24));
    EXPECT_EQ(style->textBtnList().at(2), static_cast<QWidget*>(style->textPopUp()));
    // Each press flips the button's own state and leaves its neighbour alone; the second press
    // brings it back to 0.
    style->textItemButtonPressed(bold);
    EXPECT_EQ(bold->state(), 1);
    EXPECT_EQ(wordType->state(), 0);
    style->textItemButtonPressed(bold);
    EXPECT_EQ(bold->state(), 0);
    // A colour marks itself and reaches no tool: nothing saved, nothing posted.
    int posted = 0;
    QObject observer;
    // Registered without a name, so the handler picks out the notices itself by their prefix.
    nk::NotificationCenter::defaultCenter().addObserver(QString(), &observer, [&posted](const nk::Notification& n) {
        if (n.name.startsWith(QLatin1String("penSelectView"))) ++posted;
    });
    // Only the keys are compared afterwards, so this notices a setting that is added, not a
    // changed value of an existing one.
    const QStringList before = nk::UserDefaults::standard().allKeys();
    style->colorItemButtonPressed(style->colorBtnList().at(1));
    style->lineItemButtonPressed(style->lineBtnList().at(0));
    drain();
    EXPECT_EQ(style->colorBtnList().at(1)->state(), 1);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(nk::UserDefaults::standard().allKeys(), before);
    // The handler refers to a local counter, so it is removed before the test goes on.
    nk::NotificationCenter::defaultCenter().removeObserver(&observer);

    // Its popover opens and closes; closing the emoticons releases it too,
    // and the picker outlives them.
    panel->chatSetWordSelectButtonDidPress(panel->chatEmojiSelectButton());
    ASSERT_TRUE(panel->setWordPopover());
    EXPECT_EQ(panel->setWordPopover()->contentSize(), QSize(295, 36));
    panel->setWordPopover()->grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("chat-style-picker.png")));
    // Opened while the style popover is still held, so that one closing call has both to release.
    panel->chatEmojiSelectButtonDidPress(panel->chatEmojiSelectButton());
    ASSERT_TRUE(panel->emojiPopover());
    panel->popoverWillClose();
    EXPECT_FALSE(panel->emojiPopover());
    EXPECT_FALSE(panel->setWordPopover());
    drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletions have run by now; had the picker gone with its popover, the next press
    // would have nothing to show.
    ASSERT_TRUE(panel->chatSetWordView());
    panel->chatSetWordSelectButtonDidPress(panel->chatEmojiSelectButton());
    ASSERT_TRUE(panel->setWordPopover());
    panel->chatSetWordSelectButtonDidPress(panel->chatEmojiSelectButton());
    drain();
    EXPECT_FALSE(panel->setWordPopover());
    // What goes out keeps the panel's style.
    EXPECT_EQ(panel->chatStyleDictionary().value("weight"), "normal");
    EXPECT_EQ(panel->chatStyleDictionary().value("color"), "#333333");
}

}  // namespace
