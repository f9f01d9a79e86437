/*
 * Drives text fields, menus, the open panel and the search field as a user and the program would,
 * and checks both their state and the order of what they report. RecordingDelegate writes a
 * field's reports into one list and, through its flags, decides what the field may do;
 * notifications are counted beside it by observers. Typing needs a field in focus, so those tests
 * use a host window and call becomeFirstResponder() or click first. Menu tests must arrange the
 * closing before a blocking menu opens, because the test body stands still until it is gone.
 */
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "platform/DefaultModeTimer.h"
#include "platform/ModalDepth.h"
#include "platform/NotificationCenter.h"
#include "ui/MyMenuTitleView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNMenu.h"
#include "ui/QNMenuItem.h"
#include "ui/QNOpenPanel.h"
#include "ui/QNSearchField.h"
#include "ui/QNBaseButton.h"
#include "ui/QNTextFieldDelegate.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Plays both delegate roles of a field, so that reports of editing and of keys land in one list in
// the order they came. The flags are the answers it gives and may be changed between steps.
class RecordingDelegate : public QNTextFieldDelegate, public QNTextFieldEventDelegate {
public:
    QStringList calls;
    bool shouldClear = true;
    bool passKeys = true;
    bool cutTo3 = false;
    bool textFieldShouldClear(QNBaseTextField*) override { return shouldClear; }
    void textFieldDidBeginEditing(QNBaseTextField*) override { calls << "begin"; }
    void textFieldDidEndEditing(QNBaseTextField*) override { calls << "end"; }
    void textFieldDidChange(QNBaseTextField* field) override {
        calls << "change:" + field->text();
        // Sets the text from within the change report, so this method is entered again before it
        // returns. It ends there: the cut text has 3 characters, which is not more than 3.
        if (cutTo3 && field->text().size() > 3) field->setText(field->text().left(3));
    }
    bool keyDown(QNBaseTextField*, QKeyEvent*) override { return passKeys; }
    bool keyUp(QNBaseTextField*, QKeyEvent* e) override {
        // Only Return is noted, so that letters leave nothing but their change entries in the
        // list.
        if (e->key() == Qt::Key_Return) calls << "keyUp:return";
        return true;
    }
};

}  // namespace

TEST(TextFieldGeometry, TextRectangleEndViewsAndBorder) {
    QNBaseTextField field(QRectF(0, 0, 200, 24));
    // Measured, not written as a number, because it depends on the font of the machine.
    const double th = field.cell().measuredTextHeight();
    const QRectF text = field.cell().textDrawingRectForBounds(field.bounds());
    // 200 less 4 at each end leaves 192, and the height left over is shared equally above and
    // below the text.
    EXPECT_EQ(text, QRectF(4, (24 - th) / 2, 192, th)) << "4-point end views at both ends";
    EXPECT_EQ(field.cell().leftViewRectForBounds(field.bounds()), QRectF(0, 10, 4, 4));
    EXPECT_EQ(field.cell().rightViewRectForBounds(field.bounds()), QRectF(196, 10, 4, 4));
    EXPECT_EQ(field.cell().borderPath(field.bounds()).boundingRect(), QRectF(1, 1, 198, 22));
    EXPECT_EQ(field.cell().clearButtonRectForBounds(field.bounds()), QRectF());

    // A left space and a visible left view: x is the view's right edge, the width loses both.
    field.cell().leftSpace = 5;
    EXPECT_EQ(field.cell().textDrawingRectForBounds(field.bounds()).x(), 4);
    // 9 is the left space of 5 and the left view's 4, and the last 4 is the right view. As x stays
    // 4, the text ends at 4 + 187 = 191 and not at 196.
    EXPECT_EQ(field.cell().textDrawingRectForBounds(field.bounds()).width(), 200 - 9 - 4);
    field.cell().leftSpace = 0;
    // A view that never takes room lets the text run underneath it.
    field.cell().leftViewMode = QNBaseTextFieldCell::Never;
    EXPECT_EQ(field.cell().textDrawingRectForBounds(field.bounds()).x(), 0);
    // A bottom space keeps the text centred from 0 in the reduced height.
    field.cell().bottomSpace = 6;
    EXPECT_EQ(field.cell().textDrawingRectForBounds(field.bounds()).y(), (18 - th) / 2);

    const auto capsule = QNBaseTextFieldCell::bezierPathArcWithRect(QRectF(0, 0, 100, 20));
    // The capsule is built from curves, whose bounds are computed in floating point, hence the
    // tiny tolerance.
    EXPECT_NEAR(capsule.boundingRect().left(), 0.5, 1e-9);
    EXPECT_NEAR(capsule.boundingRect().width(), 99, 1e-9);
    // A rectangle 2 wide and 10 high is too narrow for the rounded ends and keeps its full bounds,
    // without the half-point inset.
    EXPECT_EQ(QNBaseTextFieldCell::bezierPathArcWithRect(QRectF(0, 0, 2, 10)).boundingRect(), QRectF(0, 0, 2, 10));

    QNBaseTextField stroked(QRectF(0, 0, 100, 24));
    stroked.setRectStrokeWidth(3);
    // Inset by the outline's width on every side: 100 - 6 = 94 and 24 - 6 = 18.
    EXPECT_EQ(stroked.drawRectInRect().boundingRect(), QRectF(3, 3, 94, 18));
    QNBaseTextField thin(QRectF(0, 0, 100, 1.5));
    // At a height of 1.5 there is no inset at all, so a thin field keeps its whole rectangle.
    EXPECT_EQ(thin.drawRectInRect().boundingRect(), QRectF(0, 0, 100, 1.5));
}

TEST(TextField, TypingFocusAndDelegates) {
    // The delegate outlives the window: the fields report their focus loss to
    // it while the window closes.
    RecordingDelegate delegate;
    nk::uitest::HostWindow host(300, 100);
    auto* field = new QNBaseTextField(QRectF(10, 10, 200, 24), &host.window);
    auto* other = new QNBaseTextField(QRectF(10, 50, 200, 24), &host.window);
    field->show();
    other->show();
    field->setCallDelegate(&delegate);
    field->setEventDelegate(&delegate);
    int changes = 0;
    // Registered for the name alone, without naming a field, so the count is set back to zero
    // before a step whose reports matter.
    nk::NotificationCenter::defaultCenter().addObserver("QNTextFieldTextDidChangeNotification", &host.window,
                                                        [&changes](const nk::Notification&) { ++changes; });

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(field->text(), "abc");
    // The begin report comes before the first change, and each key gives one report that already
    // carries the new text.
    EXPECT_EQ(delegate.calls.mid(0, 4), (QStringList{"begin", "change:a", "change:ab", "change:abc"}));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(delegate.calls.contains("keyUp:return"));

    // A swallowed key press does not reach the line edit.
    delegate.passKeys = false;
    QTest::keyClicks(field, "x");
    EXPECT_EQ(field->text(), "abc");
    delegate.passKeys = true;

    // Setting the text reports like typing, also for no text; a delegate that cuts the text
    // gets the nested report before its own returns.
    changes = 0;
    field->setText(QString());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(field->text().isEmpty());
    delegate.cutTo3 = true;
    delegate.calls.clear();
    field->setText("abcdef");
    // The outer report was written down before the cut, so it stands first, with the uncut text.
    EXPECT_EQ(delegate.calls, (QStringList{"change:abcdef", "change:abc"}));
    EXPECT_EQ(field->text(), "abc");
    // Must be off again before "keep" is set below, which would otherwise be cut to "kee".
    delegate.cutTo3 = false;

    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_TRUE(delegate.calls.contains("end"));
    EXPECT_FALSE(field->isEditing());

    // Refused as first responder: no focus from code, and no begin report from it.
    delegate.calls.clear();
    field->setCanSetFirstResponder(false);
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_TRUE(delegate.calls.isEmpty());
    // Hidden first and then allowed again, so that being hidden is the only reason left to refuse.
    field->hide();
    field->setCanSetFirstResponder(true);
    EXPECT_FALSE(field->becomeFirstResponder()) << "a hidden field refuses";
    field->show();

    // Clearing on focus waits for the delegate, then happens after the begin notice.
    field->setText("keep");
    field->setClearsOnBeginEditing(true);
    delegate.shouldClear = false;
    ASSERT_TRUE(field->becomeFirstResponder());
    // Runs what is queued, so that a clearing put off in spite of the delegate's no would show up
    // in the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), "keep");
    // The focus has to go elsewhere first; only a fresh begin asks the delegate again.
    ASSERT_TRUE(other->becomeFirstResponder());
    delegate.shouldClear = true;
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->text(), "keep") << "cleared on the next pass, not at once";
    EXPECT_TRUE(nk::test::waitFor([field]() { return field->text().isEmpty(); }));
}

TEST(TextField, PasswordFieldsShowNoCharactersAndTypingIsNotLogged) {
    nk::uitest::HostWindow host(300, 60);
    auto* field = new QNBaseTextField(QRectF(10, 10, 200, 24), &host.window);
    field->setIsSecure(true);
    field->show();
    nk::test::LogCapture log;
    ASSERT_TRUE(field->becomeFirstResponder());
    QTest::keyClicks(field, "s3cret");
    EXPECT_EQ(field->text(), "s3cret");
    // The style chooses the mask character, so it is asked for. Six of them stand for the six
    // characters typed, while text() above still gives the real ones.
    EXPECT_EQ(field->displayText(), QString(6, QChar(char16_t(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter)))));
    // Shows that key presses were logged at all; without it the loop below would pass on an empty
    // log.
    EXPECT_TRUE(log.contains("TextField keyDown"));
    // Keys arrive one at a time, so the whole word might never stand in one line; the second
    // search catches a line that names the first key.
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("s3cret") || line.contains("keyDown: s"));
}

TEST(Menu, ClosesWithTheMeetingWindowAndHoldsDefaultModeTimers) {
    QNMenu menu;
    menu.addAction("one");
    menu.addAction("two");
    bool timerFired = false, firedWhileOpen = false, wasVisible = false, visibleOnOtherName = false;
    int depthWhileOpen = 0;
    QObject context;
    // Queued before the menu opens and due at once, so only the open menu can hold it back.
    nk::DefaultModeTimer::singleShot(0, &context, [&timerFired]() { timerFired = true; });
    // An ordinary timer does fire inside the menu's own event loop, which makes it the way to look
    // at the menu while the call below is blocked.
    QTimer::singleShot(0, &context, [&]() {
        wasVisible = menu.isVisible();
        depthWhileOpen = nk::ModalDepth::instance()->depth();
        // A name the menu does not close for.
        nk::NotificationCenter::defaultCenter().post("meetingWindow_showCursorControls:");
        visibleOnOtherName = menu.isVisible();
        // The 50 ms give the default-mode timer time to fire wrongly. The post then closes the
        // menu, without which popUpMenuPositioningItem() would not return.
        QTimer::singleShot(50, &context, [&]() {
            firedWhileOpen = timerFired;
            nk::NotificationCenter::defaultCenter().post("meetingWindow_windowWillMove:");
        });
    });
    QAction* chosen = menu.popUpMenuPositioningItem(QPoint(100, 100));
    EXPECT_EQ(chosen, nullptr) << "closed without choosing an item";
    EXPECT_TRUE(wasVisible);
    EXPECT_TRUE(visibleOnOtherName);
    EXPECT_GE(depthWhileOpen, 1);
    EXPECT_FALSE(firedWhileOpen) << "a default-mode timer waits while the menu is open";
    EXPECT_FALSE(menu.isVisible());
    // The depth must come back to 0, or default-mode timers would go on waiting; the next line
    // sees the held one fire.
    EXPECT_EQ(nk::ModalDepth::instance()->depth(), 0);
    EXPECT_TRUE(nk::test::waitFor([&timerFired]() { return timerFired; }));

    // A closed menu ignores the notifications.
    nk::NotificationCenter::defaultCenter().post("meetingWindow_windowDidMove:");
    EXPECT_FALSE(menu.isVisible());
}

// Each of the meeting window's ten moves, resizes and full-screen changes
// closes an open menu; a name next to them does not.
TEST(Menu, EachOfTheTenWindowNoticesClosesIt) {
    QNMenu menu;
    menu.addAction("one");
    const char* closing[] = {"meetingWindow_windowWillMove:",          "meetingWindow_windowDidMove:",
                             "meetingWindow_windowWillResize:",        "meetingWindow_windowWillUseStandardFrame:",
                             "meetingWindow_windowWillMiniaturize:",   "meetingWindow_windowDidDeminiaturize:",
                             "meetingWindow_viewWillEnterFullScreen:", "meetingWindow_viewWillExitFullScreen:",
                             "meetingWindow_windowWillEnterFullScreen:", "meetingWindow_windowWillExitFullScreen:"};
    for (const char* name : closing) {
        // QMenu's popup() returns at once, unlike the call in the test above, so the notice can be
        // posted straight from the test body.
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(nk::test::waitFor([&] { return menu.isVisible(); })) << name;
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
        // Checked without a wait: the menu has to be closed by the time post() returns.
        EXPECT_FALSE(menu.isVisible()) << name;
    }
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(nk::test::waitFor([&] { return menu.isVisible(); }));
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("meetingWindow_windowDidResize:"));
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

TEST(Menu, ItemsAndTitleRow) {
    QNMenuItem titled("标题", QString());
    EXPECT_EQ(titled.keyEquivalent(), QString(""));
    // Qt's comparison treats a null string and an empty one as equal, so the line above cannot
    // tell them apart; this one requires a string that is empty but not null.
    EXPECT_FALSE(titled.keyEquivalent().isNull());
    auto* row = new MyMenuTitleView(QRectF(0, 0, 100, 24));
    QNMenuItem item(row);
    EXPECT_EQ(item.contentView(), row);
    // The title keeps 10 at each side and 2 above and below: 100 - 20 = 80 and 24 - 4 = 20. When
    // the item grows to 150, the row follows and the title becomes 130 wide.
    EXPECT_EQ(row->labelTitle()->frame(), QRectF(10, 2, 80, 20));
    item.setFrameSize(QSizeF(150, 24));
    EXPECT_EQ(row->labelTitle()->frame(), QRectF(10, 2, 130, 20));
    QNMenu menu;
    menu.addAction(&item);
}

TEST(OpenPanel, CancelTitleIsOurs) {
    QNOpenPanel panel;
    panel.setCancelButtonTitle("取消");
    EXPECT_EQ(panel.cancelButtonTitle(), "取消");
    auto* box = panel.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr) << "Qt's own dialog, not the native one";
    // The title has to reach the button the user sees, not only the panel's own getter.
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text(), "取消");
    panel.setCancelButtonTitle(QString());
    EXPECT_EQ(panel.cancelButtonTitle(), "");
}

TEST(SearchField, CancelButtonFollowsTheText) {
    RecordingDelegate delegate;  // outlives the window, as above
    nk::uitest::HostWindow host(300, 60);
    auto* field = new QNSearchField(QRectF(10, 10, 200, 26), &host.window);
    field->show();
    // Half the height of 26, which makes the ends round.
    EXPECT_EQ(field->cell().xRadius, 13);
    field->setCallDelegate(&delegate);
    EXPECT_TRUE(field->cancelButtonCell()->isHidden());
    const QRectF text = field->cell().textDrawingRectForBounds(field->bounds());
    // Each end gives up 26, as much as the field is high, which leaves 200 - 52 = 148 for the
    // text.
    EXPECT_EQ(text.x(), 26);
    EXPECT_EQ(text.width(), 200 - 52);

    // The click gives the field the focus that the typing below needs.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(100, 13));
    QTest::keyClicks(field, "a");
    EXPECT_FALSE(field->cancelButtonCell()->isHidden());
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(field->cancelButtonCell()->isHidden());
    field->setText("abc");
    EXPECT_FALSE(field->cancelButtonCell()->isHidden());

    // Emptied here, and the observer added only now, so that the list and the count hold nothing
    // but the click on the cancel button.
    delegate.calls.clear();
    int changes = 0;
    nk::NotificationCenter::defaultCenter().addObserver("QNTextFieldTextDidChangeNotification", &host.window,
                                                        [&changes](const nk::Notification&) { ++changes; });
    QTest::mouseClick(field->cancelButtonCell(), Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(field->cancelButtonCell()->isHidden());
    // Clearing by the button reports once to the delegate and once as a notification, with the
    // text already empty.
    EXPECT_EQ(delegate.calls, QStringList{"change:"});
    EXPECT_EQ(changes, 1);

    field->setFrame(QRectF(10, 10, 10, 26));
    // Now the width of 10 is the shorter side, and half of it gives 5; half the height would still
    // be 13.
    EXPECT_EQ(field->cell().xRadius, 5);
}
