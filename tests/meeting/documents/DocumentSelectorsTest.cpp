// The page and zoom selectors and the pen options pop-over on the recording
// engine, inside the main meeting window: the page rows and the page
// request with its notice, the zoom mode stored and announced, the pen
// options' saved choices, their layout and their announcements.

#include "MultiViewTest.h"
#include "TestSupport.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocSelectMenuCell.h"
#include "meeting/documents/QNDocSelectPageView.h"
#include "meeting/documents/QNDocSelectScaleView.h"
#include "meeting/documents/QNPenSelectView.h"
#include "meeting/shared/QNMultiViewStrings.h"
#include "platform/UserDefaults.h"
#include "ui/QNBaseButton.h"
#include "ui/QNMenu.h"
#include "ui/QNMenuItem.h"
#include "ui/QNPopUpButton.h"

#include <QCursor>
#include <QDir>
#include <QTest>

namespace {

// Drives the page list, the zoom list and the pen options through their own calls and checks what
// comes out: requests recorded by the engine, values in the user defaults, and posted
// notifications. The fixture's observer adds a notification's name to posted and its object to
// payloads in one step, so the same index in both lists describes one announcement. Announcements
// arrive on a later turn of the event loop, so a test presses, calls drainEvents() and then
// checks. Nothing empties the two lists during a test, so the expected sizes are running totals.
class DocumentSelectorsTest : public MultiViewTest {
protected:
    void SetUp() override {
        MultiViewTest::SetUp();
        connectEngine();
        recorder.reset(new QObject);
        nk::NotificationCenter::defaultCenter().addObserver(QString(), recorder.get(), [this](const nk::Notification& n) {
            // The prefixes keep unrelated notifications out of the lists; without them the exact
            // sizes and the whole-list comparisons in the tests would depend on what else the
            // meeting window posts.
            const bool mine = n.name.startsWith(QLatin1String("docPage")) || n.name.startsWith(QLatin1String("penSelectView"));
            // Not the title manager's word to the document view that follows a zoom.
            if (mine && n.name != QLatin1String(MeetingNotificationName::docPageScaleCellDidScaleToPageUpdate)) {
                posted << n.name;
                // A notification with no object still adds an empty map, which keeps payloads in
                // step with posted.
                payloads << n.object.value_or(QVariantMap());
            }
        });
    }
    void TearDown() override {
        recorder.reset();
        MultiViewTest::TearDown();
    }
    static QString stored(const char* key) { return QNMeetingCenter::userDefaults(QString::fromLatin1(key)).toString(); }
    // Gives the tags in button order. Comparing the result with a one-element list therefore
    // proves two things: that button is on and no other is.
    QStringList onTags(const QList<QNBaseButton*>& buttons) {
        QStringList out;
        for (QNBaseButton* b : buttons)
            if (b->state() == 1) out << QString::number(b->tag());
        return out;
    }
    // Everything but the objects of a payload.
    static QVariantMap texts(QVariantMap payload) {
        // The two removed entries hold object pointers, which can't be written as literals in an
        // expected map; tests that care about them compare the pointers separately. The map is
        // taken by value, so the recorded payload keeps them.
        for (const char* key : {"itemView", "itemSender"}) payload.remove(QString::fromLatin1(key));
        return payload;
    }

    std::unique_ptr<QObject> recorder;
    QStringList posted;
    QList<QVariantMap> payloads;
};

TEST_F(DocumentSelectorsTest, APagePressTurnsTheDocumentAndAnnouncesThePage) {
    joinAs(8);
    openDocument(5, "a.pdf", 7, 12);
    QNDocSelectPageView* pages = titles()->docpageView();
    pages->setDocID(5);
    // The second argument is the page to select, counted from zero, so row 0 is selected before
    // any press.
    pages->resetPageCount(12, 0);
    ASSERT_EQ(pages->numberOfRowsInTableView(), 12);
    EXPECT_EQ(pages->cellAtRow(0)->selectLabelString(), "1/12");
    EXPECT_EQ(pages->cellAtRow(11)->selectLabelString(), "12/12");
    EXPECT_EQ(pages->cellAtRow(4)->menuTag(), 4);
    EXPECT_EQ(pages->selectedRow(), 0);
    // Rows and page IDs count from zero while labels count from one: row 4 asks the engine for
    // page 4 and is announced with the title "5/12".
    pages->didSelectRow(4);
    EXPECT_TRUE(posted.isEmpty()) << "posted from a deferred call";
    drainEvents();
    EXPECT_EQ(engineTexts("DocGotoPage"), QStringList{"DocGotoPage(5, 4, false)"}) << "an attendee's turn stays mine";
    ASSERT_EQ(posted, QStringList{QString::fromLatin1(MeetingNotificationName::docPageSelectorCellDidSelectToPage)});
    // Numbers travel as text in the payload, so an entry holding the integer 4 would not match
    // here.
    EXPECT_EQ(payloads.first(), QVariantMap({{"docID", "5"}, {"pageID", "4"}, {"step", "0"}, {"itemTag", "4"},
                                             {"itemValue", "4"}, {"itemTitle", "5/12"}}));
    EXPECT_EQ(pages->pageSelect(), 4);
    EXPECT_EQ(pages->selectedRow(), 4);
    // The current row again still asks and still announces.
    pages->didSelectRow(4);
    drainEvents();
    EXPECT_EQ(engineTexts("DocGotoPage").size(), 2);
    EXPECT_EQ(posted.size(), 2);

    // Without the document the row is selected and nothing else happens.
    pages->setDocID(0);
    pages->didSelectRow(2);
    drainEvents();
    EXPECT_EQ(pages->selectedRow(), 2);
    // The selected row and the selected page are separate state: the press moved the row to 2, but
    // the page stays at 4 because no page request was made.
    EXPECT_EQ(pages->pageSelect(), 4);
    EXPECT_EQ(posted.size(), 2);

    // Thirty pages are 630 high; none read 1/0 and select nothing.
    pages->resetPageCount(30, 4);
    // 630 over 30 rows is 21 for each row.
    EXPECT_EQ(pages->currentTableHeight(), 630);
    // Page 7 can't exist in an empty list, so the selection falls back to 0; the title still adds
    // one to it and reads "1/0".
    pages->resetPageCount(0, 7);
    EXPECT_EQ(pages->pageSelect(), 0);
    EXPECT_EQ(pages->titleWithPageSelect(), "1/0");
    pages->resetSelectPage(3);
    EXPECT_EQ(pages->pageSelect(), 0) << "an empty list keeps its page";
}

TEST_F(DocumentSelectorsTest, TheZoomListSelectsTheStoredModeAndAnnouncesWithoutStoring) {
    joinAs(8);
    QNDocSelectScaleView* zoom = titles()->docscaleView();
    zoom->setItemList(QNMultiTitleViewManage::selectPageScaleKeys());
    zoom->setItemInfos(QNMultiTitleViewManage::scaleInfos());
    // The mode has to be stored before reloadData(), which takes the selection from the defaults.
    // Modes count from one and rows from zero, so mode 10 is row 9.
    QNMeetingCenter::resetDefaults("save.doc.pageScale.value", "10");
    zoom->reloadData();
    EXPECT_EQ(zoom->selectedRow(), 9);
    EXPECT_EQ(zoom->cellAtRow(9)->selectLabelString(), QNMultiViewStrings::text("doc.scale.size10"));
    // A stored mode no row has leaves the selection.
    nk::UserDefaults::standard().remove("save.doc.pageScale.value");
    EXPECT_EQ(QNDocSelectScaleView::savePageScaleSelectModeTag(), 0);
    zoom->reloadData();
    EXPECT_EQ(zoom->selectItemID(), "0");
    // Puts a known value back so that a write by the next press would show: row 3 carries mode 4,
    // and the stored value must still be "10" afterwards.
    QNMeetingCenter::resetDefaults("save.doc.pageScale.value", "10");
    zoom->didSelectRow(3);
    EXPECT_EQ(stored("save.doc.pageScale.value"), "10") << "the list stores nothing";
    drainEvents();
    ASSERT_EQ(posted, QStringList{QString::fromLatin1(MeetingNotificationName::docPageScaleCellDidScaleToPage)});
    EXPECT_EQ(payloads.first(), QVariantMap({{"itemTag", "4"}, {"itemValue", "1.000000"},
                                             {"itemTitle", QNMultiViewStrings::text("doc.scale.size4")}}));
    const QString asked = zoom->selectItemID();
    const qint64 row = zoom->selectedRow();
    zoom->selectScaleWithScaleIndex("");
    EXPECT_EQ(zoom->selectItemID(), asked);
    EXPECT_EQ(zoom->selectedRow(), row);
}

TEST_F(DocumentSelectorsTest, APointerCrossingThreeRowsLeavesOneLit) {
    // On top, in a corner of the screen the other tests' windows leave alone.
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(1680, 900, 200, 120);
    auto* pages = new QNDocSelectPageView(QRectF(0, 0, 180, 100), &window);
    pages->resetPageCount(4, 0);
    window.show();
    window.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int row = 0; row < 3; ++row) {
        QNDocSelectMenuCell* cell = pages->cellAtRow(row);
        const QPoint centre = cell->mapTo(&window, cell->rect().center());
        QTest::mouseMove(&window, centre);
        // Waits until this row is the entered cell before the pointer goes on, so that each of the
        // three rows is really crossed. The entered cell is one static value shared by the cells.
        ASSERT_TRUE(nk::test::waitFor([cell] { return QNDocSelectMenuCell::mouserEnterCell() == cell; }, 5000)) << row;
    }
    int lit = 0;
    // A row counts as lit when its background colour is valid. The loop takes in the fourth row
    // too, which the pointer never visits.
    for (int row = 0; row < 4; ++row) lit += pages->cellAtRow(row)->backgroundColor().isValid() ? 1 : 0;
    EXPECT_EQ(lit, 1);
    window.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("documents-page-list.png"));
}

TEST_F(DocumentSelectorsTest, ThePenOptionsSaveEachToolsChoiceAndAnnounceIt) {
    QNPenSelectView pen(QRectF(0, 0, 251, 36));
    EXPECT_EQ(stored("save.doc.annoText.fontSize"), "12") << "made with empty defaults";
    EXPECT_EQ(pen.textPopUp()->faceTitle(), "12");
    // The two calls do different jobs. setSelectForTag() sets the tool under which presses are
    // saved and announced; updatePenSelectShowStateWithTag() puts a tool's choices on the buttons.
    // Below, tools 3 and 4 are shown without being set, and tool 5 is set without being shown.
    pen.setSelectForTag(2);
    pen.updatePenSelectShowStateWithTag(2);
    EXPECT_EQ(stored("save.doc.annoPen.lineSize"), "3");
    EXPECT_EQ(stored("save.doc.annoPen.lineColor"), "0");
    EXPECT_EQ(onTags(pen.lineBtnList()), QStringList{"102"});
    EXPECT_EQ(onTags(pen.colorBtnList()), QStringList{"1"});
    // The highlighter's default; a stored width outside the table.
    pen.updatePenSelectShowStateWithTag(3);
    EXPECT_EQ(onTags(pen.lineBtnList()), QStringList{"103"});
    QNMeetingCenter::resetDefaults("save.doc.annoLine.lineSize", "2");
    QNMeetingCenter::resetDefaults("save.doc.annoLine.lineColor", "12345");
    pen.updatePenSelectShowStateWithTag(4);
    // Width 2 matches no button, so the first one lights up, and the unknown colour likewise falls
    // back to tag 1. This is display alone: the stored width is still "2" afterwards.
    EXPECT_EQ(onTags(pen.lineBtnList()), QStringList{"101"});
    EXPECT_EQ(onTags(pen.colorBtnList()), QStringList{"1"});
    EXPECT_EQ(stored("save.doc.annoLine.lineSize"), "2");

    // Presses: saved for the tool, then announced.
    pen.setSelectForTag(5);
    pen.lineItemButtonPressed(pen.lineItemWithItemID(103));
    pen.colorItemButtonPressed(pen.colorItemWithItemID(7));
    EXPECT_EQ(stored("save.doc.annoRect.lineSize"), "6");
    EXPECT_EQ(stored("save.doc.annoRect.lineColor"), "32767");
    // Saving happens during the press and the announcement later, so a receiver that reads the
    // defaults finds the new choice already there.
    EXPECT_TRUE(posted.isEmpty());
    drainEvents();
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted.at(0), QString::fromLatin1(MeetingNotificationName::penSelectViewLineItemButtonPressed));
    EXPECT_EQ(texts(payloads.at(0)), QVariantMap({{"itemTag", "103"}, {"itemState", "1"}, {"selectForTag", "5"}}));
    EXPECT_EQ(payloads.at(1).value("itemView").value<QObject*>(), &pen);
    EXPECT_EQ(payloads.at(1).value("itemSender").value<QObject*>(), pen.colorItemWithItemID(7));
    // The text tool has a colour and no width: a width press only moves the selection.
    pen.setSelectForTag(9);
    pen.lineItemButtonPressed(pen.lineItemWithItemID(101));
    pen.colorItemButtonPressed(pen.colorItemWithItemID(2));
    drainEvents();
    EXPECT_EQ(onTags(pen.lineBtnList()), QStringList{"101"});
    EXPECT_EQ(stored("save.doc.annoText.textColor"), "255");
    ASSERT_EQ(posted.size(), 3);
    EXPECT_EQ(texts(payloads.last()), QVariantMap({{"itemTag", "2"}, {"itemState", "1"}, {"selectForTag", "9"}}));
    // No tool: nothing saved, nothing posted.
    pen.setSelectForTag(-1);
    pen.colorItemButtonPressed(pen.colorItemWithItemID(3));
    drainEvents();
    EXPECT_EQ(posted.size(), 3);
    // The button still takes the selection although nothing is saved for it.
    EXPECT_EQ(onTags(pen.colorBtnList()), QStringList{"3"});

    // Font sizes: the saved one is on; a choice is written whatever the tool.
    pen.setSelectForTag(9);
    QNMenu* menu = pen.menuFontSizeWithUserRole(0);
    ASSERT_EQ(menu->actions().size(), 12);
    auto* twelve = qobject_cast<QNMenuItem*>(menu->actions().at(3));
    auto* sixteen = qobject_cast<QNMenuItem*>(menu->actions().at(5));
    ASSERT_TRUE(twelve && sixteen);
    EXPECT_TRUE(twelve->isChecked());
    EXPECT_FALSE(sixteen->isChecked());
    EXPECT_EQ(sixteen->tag(), 16);
    sixteen->trigger();
    EXPECT_EQ(stored("save.doc.annoText.fontSize"), "16");
    EXPECT_EQ(pen.textPopUp()->faceTitle(), "16");
    pen.menuItemCommonSelector(sixteen);
    drainEvents();
    ASSERT_EQ(posted.size(), 5);
    // itemState tells whether the size was already the chosen one at the press: "0" when 16
    // replaces 12, then "1" when 16 is chosen again.
    EXPECT_EQ(texts(payloads.at(3)),
              QVariantMap({{"itemTag", "16"}, {"itemState", "0"}, {"selectForTag", "9"}, {"selectTextFontSize", "16"}}));
    EXPECT_EQ(payloads.at(4).value("itemState"), "1") << "the saved size again";
}

TEST_F(DocumentSelectorsTest, ThePenOptionsLayTheirGroupsOutByModeAndHandThePointerBack) {
    QWidget window;
    window.resize(300, 60);
    auto* pen = new QNPenSelectView(QRectF(0, 0, 251, 36), &window);
    for (QNBaseButton* b : pen->colorBtnList() + pen->lineBtnList())
        EXPECT_FALSE(b->imageStateOn()->imageData.isNull()) << "every item has its selected cell " << b->tag();
    QList<double> xs;
    for (QNBaseButton* b : pen->lineBtnList()) xs << b->frame().x();
    EXPECT_EQ(xs, QList<double>({4, 26, 48}));
    // The width buttons stand 22 apart, and the separator takes the next step: 48 + 22 = 70.
    EXPECT_EQ(pen->separImgList().first()->frame().x(), 70);
    EXPECT_EQ(pen->colorBtnList().first()->frame(), QRectF(73, 6, 20, 24));
    EXPECT_EQ(pen->colorBtnList().last()->frame().x(), 227);
    EXPECT_TRUE(pen->textPopUp()->isHidden());
    // Switched on before the mode changes, to show that the layout hides the width buttons without
    // clearing their state.
    pen->lineItemWithItemID(102)->setState(1);
    pen->setShowState(1);
    pen->layoutAllSubviews();
    // In this mode the font size button takes the place of the width buttons. It ends at 6 + 60 =
    // 66, short of the separator at 70, so the separator and colours needn't move.
    EXPECT_EQ(pen->textPopUp()->frame(), QRectF(6, 5, 60, 26));
    EXPECT_EQ(pen->separImgList().first()->frame().x(), 70);
    EXPECT_EQ(pen->colorBtnList().first()->frame().x(), 73);
    EXPECT_TRUE(pen->lineItemWithItemID(101)->isHidden());
    EXPECT_EQ(pen->lineItemWithItemID(102)->state(), 1) << "kept while hidden";

    // The pointer leaving the shown pop-over, once per exit; not while hidden.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("documents-pen-options.png"));
    // Puts the real pointer at (280, 50), outside the 251 by 36 view, before the leave event is
    // sent by hand.
    QCursor::setPos(window.mapToGlobal(QPoint(280, 50)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(pen, &leave);
    drainEvents();
    EXPECT_EQ(posted, QStringList{QString::fromLatin1(MeetingNotificationName::penSelectViewDidMouseExited)});
    pen->hide();
    QCoreApplication::sendEvent(pen, &leave);
    drainEvents();
    // The total stays at one, so the second leave event, sent to the hidden view, announced
    // nothing.
    EXPECT_EQ(posted.size(), 1);
}

}  // namespace
