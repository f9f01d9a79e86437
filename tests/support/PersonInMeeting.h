#pragma once
// A person's presses in the meeting window, through the X server
// (XPerson.h): on a widget's middle once it shows with nothing above it
// (pointOnto), on a row of a menu (a
// participant row's 更多 menu too), on the window manager's close button, on
// a widget of a modal run that the press before it opens, and typing into a
// text field. Each
// fails the test when its step cannot be done. Main thread, on an X server
// of the test's own.

#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/participants/QNContactViewCell.h"
#include "meeting/toolbar/MyMenuHelper.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNMenu.h"
#include "ui/QNTableView.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace nk::test::person {

// The fixture of a test whose person acts through the X server: it runs only
// on an X server of its own, from an OwnScreen test of its binary.
class OwnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xscreen::onOwnXServer()) GTEST_SKIP() << "run by an OwnScreen test on an X server of its own";
        ASSERT_TRUE(available()) << "the X server's test extension";
    }
};

// The registry's window controller under `key` when one was built, else
// null (builds none, unlike the registry's own lookup).
template <class Controller>
Controller* builtController(const char* key) {
    QNMeetingDelegate* registry = QNMeetingDelegate::sharedInstance();
    const QString name = QString::fromLatin1(key);
    return registry->hasWindowController(name) ? dynamic_cast<Controller*>(registry->getWindowControllerWithKey(name))
                                               : nullptr;
}


// Row `row` of `table` where the X server shows it (root coordinates).
inline QRect rowOnScreen(const QNTableView* table, int row) {
    const QRect r = table->visualRect(table->model()->index(row, 0));
    return QRect(pointOf(table->viewport(), r.topLeft()), r.size());
}

// A press and release at the middle of row `row` of `table` once it shows
// there with nothing above it (pointOnto on the table's viewport).
inline void pressRow(const QNTableView* table, int row) {
    const QPoint middle = table->visualRect(table->model()->index(row, 0)).center();
    ASSERT_TRUE(pointOnto(table->viewport(), middle)) << "row " << row << " shows with nothing above it";
    click(pointer());
}

// True when `widget` is shown on the screen in a window that is up.
inline bool onScreen(const QWidget* widget) {
    return widget && widget->isVisible() && widget->window()->isVisible() && !widget->window()->isMinimized();
}

// A press and release at the middle of `widget` once it shows there with
// nothing above it (pointOnto).
inline void press(QWidget* widget) {
    ASSERT_TRUE(pressOn(widget)) << "the widget to press shows with nothing above it";
}

// A press on the close button the window manager (openbox) draws at the
// right end of `window`'s title bar.
inline void pressCloseButton(QWidget* window) {
    ASSERT_TRUE(heldStill(window)) << "the window shows";
    const QRect frame = frameOf(window);
    const int title = placeOf(window).top() - frame.top();
    ASSERT_GE(title, 10) << "no title bar drawn by a window manager";
    const QPoint button(frame.right() - title / 2, frame.top() + title / 2);
    ASSERT_TRUE(pointOntoFrame(window, button)) << "the close button shows with nothing above it";
    click(button);
}

// For a press that opens a modal run (a dialog, an alert): once the widget
// `target` finds shows, a press at its middle as soon as nothing is above it
// there (pointOnto), which may end the run. The step fails the test when the
// widget never shows so; `done` (when given) is set once it was pressed.
inline void pressOnceShown(std::function<QWidget*()> target, std::shared_ptr<bool> done = nullptr,
                           int timeoutMs = 15000) {
    onceReady([target] { return onScreen(target()); },
              [target, done, timeoutMs] {
                  if (!pointOnto(target(), timeoutMs)) return;
                  if (done) *done = true;
                  clickToEnd(pointer());
              },
              timeoutMs);
}

// Opens the menu a press on `button` brings up and presses its row `tag`,
// in it or in one of its submenus (reached by resting on the parent row):
// the menu runs its own loop from the press, so the row's press is set up
// before, once the pointer rests on the button with nothing above it
// (pointOnto; a message bubble beside an item may cover its ▾ for a few
// seconds). A menu that does not open, or lacks the row, fails the test.
inline void chooseMenuRow(QWidget* button, qint64 tag) {
    ASSERT_TRUE(pointOnto(button)) << "the button that opens the menu shows with nothing above it";
    auto found = std::make_shared<bool>(false);
    auto shown = std::make_shared<bool>(false);
    onceReady([] { return qobject_cast<QNMenu*>(QApplication::activePopupWidget()) != nullptr; },
              [found, shown, tag] {
                  QPointer<QMenu> menu = qobject_cast<QNMenu*>(QApplication::activePopupWidget());
                  *shown = true;
                  // The menu has its place once it holds still on the screen.
                  heldStill(menu);
                  if (!menu) return;
                  QMenu* top = menu;
                  for (QAction* action : menu->actions()) {
                      if (MyMenuHelper::tagOfAction(action) == tag) {
                          *found = true;
                          clickToEnd(pointOf(menu, menu->actionGeometry(action).center()));
                          return;
                      }
                      // A row of a submenu: the pointer rests on its parent
                      // row until the submenu shows.
                      QMenu* sub = action->menu();
                      if (!sub) continue;
                      for (QAction* row : sub->actions()) {
                          if (MyMenuHelper::tagOfAction(row) != tag) continue;
                          const QPoint parentRow = pointOf(menu, menu->actionGeometry(action).center());
                          glideTo(parentRow, 4);
                          if (!heldStill(sub)) break;
                          const QPoint at = pointOf(sub, sub->actionGeometry(row).center());
                          glideTo(QPoint(at.x(), parentRow.y()), 4);
                          *found = true;
                          clickToEnd(at);
                          return;
                      }
                  }
                  top->close();
              });
    click(pointer());
    ASSERT_TRUE(nk::test::waitFor([&] { return *shown && !QApplication::activePopupWidget(); }, 15000))
        << "the menu opened and closed";
    EXPECT_TRUE(*found) << "no row " << tag << " in the menu";
    settle(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The row `tag` of the more menu (更多).
inline void chooseMoreRow(QNMeetingWindowView2* view, qint64 tag) {
    chooseMenuRow(view->leftToolBarView()->moreItem()->leftBaseButton(), tag);
}

// Presses the 更多 item and, in the menu that opens, chooses `path` as a
// person does: the pointer rests on a row with a submenu until it opens,
// then the last row is clicked. False when a row did not show within 15 s
// (the menus are then closed).
inline bool chooseInMoreMenu(QNMeetingWindowView2* view, const QStringList& path) {
    QNLeftToolBarItemView* more = view->leftToolBarView()->moreItem();
    if (!pointOnto(more->leftBaseButton())) return false;
    int step = 0;
    bool chosen = false;
    QElapsedTimer clock;
    clock.start();
    // The menu runs its own loop inside the press: the steps run from a timer.
    QTimer driver;
    driver.setInterval(100);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (clock.elapsed() > 15000) {
            driver.stop();
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            return;
        }
        if (!menu || !menu->isVisible()) return;
        QAction* row = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().trimmed() == path.at(step)) row = action;
        if (!row) return;
        const QPoint at = pointOf(menu, menu->actionGeometry(row).center());
        if (row->menu()) {
            glideTo(at, 4);
            ++step;
            return;
        }
        driver.stop();
        chosen = true;
        click(at);
    });
    driver.start();
    click(pointer());
    nk::test::waitFor([&] { return !driver.isActive(); }, 20000);
    driver.stop();
    return chosen;
}

// A shown button titled `title` in a window of its own beside `besides` (an
// alert's, a dialog's), once one shows within `timeoutMs`; else null.
inline QNBaseButton* buttonTitled(const QString& title, const QWidget* besides, int timeoutMs = 20000) {
    QNBaseButton* found = nullptr;
    nk::test::waitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!top->isVisible() || top == besides) continue;
                for (QNBaseButton* b : top->findChildren<QNBaseButton*>())
                    if (b->isVisible() && b->title() == title) found = b;
            }
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// The pointer onto the participant row `row` from its left end, until its
// hover bar shows.
inline bool hoverRow(QNContactViewCell* row) {
    const QRect shown = placeOf(row);
    moveTo(QPoint(shown.left() + 20, shown.center().y()));
    glideTo(shown.center(), 5);
    return nk::test::waitFor([&] { return row->isHoverSupperRunning() && row->hoverMoreInfoButton()->alphaValue() > 0.99; });
}

// The participant row's 更多 on its hover bar, then the menu's row `tag`.
inline void chooseFromRowMenu(QNContactViewCell* row, qint64 tag) {
    ASSERT_TRUE(row) << "no participant row";
    ASSERT_TRUE(hoverRow(row)) << "the hover bar";
    ASSERT_TRUE(pressOn(row->hoverMoreInfoButton())) << "the hover bar's 更多 shows with nothing above it";
    QPointer<QNMenu> menu;
    ASSERT_TRUE(nk::test::waitFor([&] {
        menu = qobject_cast<QNMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    })) << "the participant menu";
    // The menu has its place once it holds still on the screen.
    ASSERT_TRUE(heldStill(menu)) << "the participant menu holds still";
    for (QAction* action : menu->actions())
        if (MyMenuHelper::tagOfAction(action) == tag) {
            glideTo(pointOf(menu, menu->actionGeometry(action).center()), 4);
            click(pointer());
            return;
        }
    menu->close();
    FAIL() << "no row " << tag << " in the participant menu";
}

// A press into the text field `field`, then its text replaced by `text`,
// typed a key a character.
inline void typeInto(QWidget* field, const QString& text) {
    press(field);
    ASSERT_TRUE(nk::test::waitFor([&] { return field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()); }, 5000))
        << "the field takes the keyboard";
    tap(0x61, Qt::ControlModifier);  // Ctrl+A: all of what it holds
    tap(0xffff);                      // Delete
    type(text);
}

}  // namespace nk::test::person
