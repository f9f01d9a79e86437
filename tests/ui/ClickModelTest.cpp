/*
 * Sends presses, moves and releases to the controls and checks who receives them, when a button's
 * action goes out and when the pressed and hover looks end. A press that turns on the pressed look
 * also registers the control with the shared QNCoreEventMonitor, and a left release handed to the
 * monitor calls mouseUp on what is registered, wherever the pointer is. Recorder stands as parent
 * or forwarding target and keeps what reached it. The monitor and the mouse manager are shared by
 * the whole process, so a registration left behind by one test would show in the counts of
 * another. The animation tests wait for completions that come after the starting call has
 * returned.
 */
#include "UiTestSupport.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseView.h"
#include "TestSupport.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNCoreEventMonitor.h"
#include "ui/QNViewMouseManager.h"
#include "ui/QNStateButton.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the operations that reach it, as a parent or a forwarding target.
class Recorder : public QNView {
public:
    using QNView::QNView;
    // Names in order of arrival, duplicates kept, so a test can check how often an operation came
    // as well as whether it came.
    QStringList ops;
    bool registerAgain = false;
    void mouseDown(QMouseEvent*) override { ops << "down"; }
    void mouseUp(QMouseEvent*) override {
        ops << "up";
        // This runs while the monitor is still delivering a release, so it changes the
        // registrations in the middle of that delivery.
        if (registerAgain) QNCoreEventMonitor::sharedInstance()->addMonitorObject(this);
    }
    void rightMouseDown(QMouseEvent*) override { ops << "rightDown"; }
    void mouseEntered(QEvent*) override { ops << "entered"; }
};

// A left release as Qt reports it: the button that changed is given, and the buttons still held
// are none. Tests pass it straight to the monitor, without any widget receiving it.
QMouseEvent leftRelease() {
    return QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
}

// A button inside a recording parent inside a host window. The parent and the button are raw
// pointers because Qt's parent chain deletes them with the window. GoogleTest builds a new fixture
// for each test, so the action count starts at 0 every time.
class ClickModel : public ::testing::Test {
protected:
    // Must stay the first member: the two views below take the window as parent or ancestor in
    // their initialisers, and members are initialised in the order they are declared.
    nk::uitest::HostWindow host{200, 120};
    Recorder* parentView = new Recorder(QRectF(0, 0, 200, 120), &host.window);
    QNBaseButton* button = new QNBaseButton(QRectF(20, 20, 80, 40), parentView);
    int actions = 0;
    QNBaseButton* sender = nullptr;

    void SetUp() override {
        parentView->show();
        button->show();
        button->setTitle("OK");
        // Keeps the sender as well as the count, so a test can tell that the action names the
        // button that was pressed.
        button->setTarget(&host.window, [this](QNBaseButton* b) {
            ++actions;
            sender = b;
        });
    }
    // In the button's own coordinates: the middle of its 80 x 40.
    QPoint inside() const { return QPoint(40, 20); }
    // In window coordinates, unlike inside(): the button spans x 20 to 100, so x = 150 misses it
    // whatever y is. Callers map it to the button before use.
    QPoint outside() const { return QPoint(150, 70); }
};

}  // namespace

TEST_F(ClickModel, PressAndReleaseInsideSendsTheActionOnce) {
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    EXPECT_TRUE(button->isMouseDown());
    EXPECT_EQ(actions, 0) << "nothing on the press";
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside());
    // The monitor and the widget both deliver the release; the action goes once.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(sender, button);
    EXPECT_FALSE(button->isMouseDown());
    // The release has used up the registration that the press made; a count of 1 here would
    // deliver a later release to this button again.
    EXPECT_EQ(QNCoreEventMonitor::sharedInstance()->count(), 0);
}

TEST_F(ClickModel, DragOutAndReleaseSendsNothingButEndsThePress) {
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    // QTest takes positions relative to the widget it is given, hence the mapping. The events
    // still go to the button, as they do for a widget that holds the mouse during a drag.
    QTest::mouseMove(button, button->mapFrom(&host.window, outside()));
    EXPECT_TRUE(button->isMouseDown()) << "the pressed look stays during the drag";
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFrom(&host.window, outside()));
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(button->isMouseDown());
}

TEST_F(ClickModel, PressOnlyAndActionCheckedButtons) {
    // With 0 the action belongs to the press, with 1 to the release inside the button.
    button->setIsInvokeUp(0);
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    EXPECT_EQ(actions, 1) << "sent on the press";
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside());
    EXPECT_EQ(actions, 1) << "and not again on the release";

    // Without a pressed look a release sends nothing.
    button->setIsInvokeUp(1);
    // The release looks at the pressed state to decide whether to send, so a button that never
    // shows as pressed never sends in this mode either. The count stays at the 1 from before.
    button->setIsDrawDown(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, inside());
    EXPECT_EQ(actions, 1);

    // Action check without a target: no press, no registration, still forwarded.
    button->setIsDrawDown(true);
    button->setIsActionCheck(true);
    // Clears the target set in SetUp; the action check refuses the press only because there is
    // nobody to send the action to.
    button->setTarget(nullptr);
    Recorder target;
    button->setIsCallNextResponder(true);
    button->setCallNextResponder(&target);
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    EXPECT_FALSE(button->isMouseDown());
    EXPECT_EQ(QNCoreEventMonitor::sharedInstance()->count(), 0);
    EXPECT_TRUE(target.ops.contains("down"));
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside());
}

TEST_F(ClickModel, DisabledAndGatedButtons) {
    button->setEnabled(false);
    // Forwarding is on in this half of the test, so an empty record for the left press means the
    // button stopped it, not that it had nowhere to go.
    Recorder target;
    button->setIsCallNextResponder(true);
    button->setCallNextResponder(&target);
    QTest::mouseClick(button, Qt::LeftButton, {}, inside());
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(target.ops.contains("down")) << "a disabled left press goes nowhere";
    QTest::mousePress(button, Qt::RightButton, {}, inside());
    EXPECT_TRUE(target.ops.contains("rightDown")) << "a right press is still forwarded";
    QTest::mouseRelease(button, Qt::RightButton, {}, inside());

    // Mouse off: the parent responder gets the press, the button shows nothing.
    button->setEnabled(true);
    // Forwarding is turned off again so that the press takes the mouse-off path to the parent;
    // with it on, the forwarding target could receive the press instead.
    button->setIsCallNextResponder(false);
    button->setIsMouseEnabled(false);
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    EXPECT_TRUE(parentView->ops.contains("down"));
    EXPECT_FALSE(button->isMouseDown());
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside());
    EXPECT_EQ(actions, 0);
}

TEST_F(ClickModel, SpinnerButtonIgnoresPressesWhileItRuns) {
    auto* spinner = new QNStateButton(QRectF(110, 20, 30, 24), parentView);
    spinner->show();
    int spins = 0;
    spinner->setTarget(&host.window, [&spins](QNBaseButton*) { ++spins; });
    spinner->startAnimation();
    // Two starts against the single stop below: starts do not add up, so one stop is enough to
    // make the button take clicks again.
    spinner->startAnimation();
    EXPECT_TRUE(spinner->progressIndicatorIsRunning());
    QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(spins, 0);
    EXPECT_FALSE(spinner->isMouseDown());
    spinner->stopAnimation();
    QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(spins, 1);
}

TEST(MouseUpMonitor, DeliversEachRegistrationOnceToLiveControls) {
    auto* monitor = QNCoreEventMonitor::sharedInstance();
    Recorder twice;
    monitor->addMonitorObject(&twice);
    // Registrations are not merged: the same object added twice gets two mouseUp calls from one
    // release.
    monitor->addMonitorObject(&twice);
    QMouseEvent up = leftRelease();
    monitor->monitorForEventsMatching(&up);
    EXPECT_EQ(twice.ops.count("up"), 2);

    // A right release leaves the registration waiting.
    Recorder waiting;
    monitor->addMonitorObject(&waiting);
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    monitor->monitorForEventsMatching(&right);
    EXPECT_TRUE(waiting.ops.isEmpty());
    // The right release did not use up the registration, so it is taken out by hand. Otherwise the
    // next left release would reach this recorder too, and the counts below would be off by one.
    monitor->removeMonitorObject(&waiting);
    EXPECT_EQ(monitor->count(), 0);

    // Registering again from mouseUp waits for the next release.
    Recorder again;
    again.registerAgain = true;
    monitor->addMonitorObject(&again);
    monitor->monitorForEventsMatching(&up);
    EXPECT_EQ(again.ops.count("up"), 1);
    // One delivery and one registration left: the entry added during delivery was kept for later,
    // not delivered in the same pass, which would never end while registerAgain is set.
    EXPECT_EQ(monitor->count(), 1);
    // Turned off before the next release so that the list can drain to 0.
    again.registerAgain = false;
    monitor->monitorForEventsMatching(&up);
    EXPECT_EQ(again.ops.count("up"), 2);

    // Registrations are weak: Qt's parents own the controls, so a control
    // destroyed while registered is skipped instead of kept alive.
    auto* gone = new QNBaseView(QRectF(0, 0, 10, 10));
    monitor->addMonitorObject(gone);
    Recorder survivor;
    monitor->addMonitorObject(&survivor);
    delete gone;
    monitor->monitorForEventsMatching(&up);
    EXPECT_EQ(survivor.ops.count("up"), 1);
    // The entry of the destroyed view is gone as well, not only skipped.
    EXPECT_EQ(monitor->count(), 0);
}

TEST(ViewGate, MouseOffGoesToTheNextResponderOnly) {
    Recorder parent(QRectF(0, 0, 100, 100));
    // Declared after its parent so that it is destroyed first and leaves the parent's child list.
    // In the other order the parent would delete an object that lives on the stack.
    QNView child(QRectF(10, 10, 20, 20), &parent);
    child.setIsMouseEnabled(false);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    child.mouseDown(&press);
    EXPECT_EQ(parent.ops, QStringList{"down"});
    child.mouseDown(nullptr);
    EXPECT_EQ(parent.ops.size(), 1) << "a missing event goes nowhere";

    // Forwarding without a target falls back to the view's own path.
    child.setIsMouseEnabled(true);
    child.setIsCallNextResponder(true);
    EXPECT_TRUE(child.acceptsFirstMouse());
    Recorder target;
    child.setCallNextResponder(&target);
    child.mouseDown(&press);
    EXPECT_EQ(target.ops, QStringList{"down"});

    // The window test drops entering but never exiting.
    child.setIsTestWindowActive(true);
    QNView lone(QRectF(0, 0, 10, 10));
    lone.setIsTestWindowActive(true);
    // The view was never shown, so its window is not the active one and the gate stays closed.
    EXPECT_FALSE(lone.canActionMouseEvents());
}

TEST(DrawableView, PressedLookEndsAtAReleaseAnywhere) {
    nk::uitest::HostWindow host;
    auto* view = new QNBaseView(QRectF(10, 10, 60, 40), &host.window);
    view->show();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(view->isMouseDown());
    EXPECT_TRUE(view->isMouseEnter()) << "a press while not hovering enters first";
    QMouseEvent up = leftRelease();
    // Only the monitor gets this release, not the widget, as when the button comes up somewhere
    // else. The pressed look must end from this alone.
    QNCoreEventMonitor::sharedInstance()->monitorForEventsMatching(&up);
    EXPECT_FALSE(view->isMouseDown());
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(5, 5));

    // Without a pressed look there is nothing for a release to end, so the press must not register
    // either.
    view->setIsDrawDown(false);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(view->isMouseDown());
    EXPECT_EQ(QNCoreEventMonitor::sharedInstance()->count(), 0);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(5, 5));

    view->setIsDrawEnter(false);
    // The presses above may have left the hover look on, so it is cleared first; the enter that
    // follows then shows whether the look is refused.
    view->mouseExited(nullptr);
    view->mouseEntered(nullptr);
    EXPECT_FALSE(view->isMouseEnter());
    view->setIsDrawEnter(true);
    view->mouseEntered(nullptr);
    view->hide();
    EXPECT_FALSE(view->isMouseEnter()) << "hiding clears the hover look";
}

TEST(CoreAnimation, GroupsRunTheirChangesAndCompleteAfterwards) {
    bool completed = false, ran = false;
    QNCoreAnimation::animateWithDuration(0.2, nullptr, [&completed](bool finished) { completed = finished; });
    EXPECT_FALSE(completed) << "the completion never runs inside the call";
    // The lambda writes to a local of this test, so the test has to stay alive until the
    // completion has run.
    EXPECT_TRUE(nk::test::waitFor([&completed]() { return completed; }));

    QWidget host;
    QNView view(QRectF(0, 0, 10, 10), &host);
    QNCoreAnimation::animateWithDuration(0.05, [&]() {
        ran = true;
        QNCoreAnimation::animateFrame(&view, QRectF(20, 0, 40, 10));
    }, nullptr);
    // The changes run inside the call, before it returns; only the movement they start and the
    // completion come later.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(nk::test::waitFor([&view]() { return view.frame() == QRectF(20, 0, 40, 10); }));
    // Outside a group the value is set at once.
    QNCoreAnimation::animateAlpha(&view, 0.25);
    EXPECT_DOUBLE_EQ(view.alphaValue(), 0.25);
}

namespace {
// Global because qInstallMessageHandler takes a plain function pointer, which cannot carry a
// capture.
QStringList g_qtMessages;
void keepQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) { g_qtMessages << message; }
}  // namespace

// A view that goes while its fade runs (a pop-over closed meanwhile) leaves
// the group: Qt's group would start its animation again, without a target,
// with a warning on the terminal. The group's completion still runs.
TEST(CoreAnimation, AViewGoneWhileItsFadeRunsLeavesTheGroupWhoseCompletionStillRuns) {
    g_qtMessages.clear();
    // Kept so that it can be put back below. The checks in between are EXPECT, not ASSERT: a
    // failed ASSERT would leave the test at once, with this handler still installed for the tests
    // after it.
    const QtMessageHandler previous = qInstallMessageHandler(keepQtMessage);
    bool completed = false;
    auto* view = new QNView(QRectF(0, 0, 10, 10));
    QNCoreAnimation::animateWithDuration(0.3, [&]() { QNCoreAnimation::animateAlpha(view, 0.0); },
                                         [&completed](bool) { completed = true; });
    // Waits until the alpha has started to fall, so that the delete hits a running fade and not
    // one that has yet to begin.
    EXPECT_TRUE(nk::test::waitFor([&]() { return view->alphaValue() < 1.0; }));
    delete view;
    EXPECT_TRUE(nk::test::waitFor([&completed]() { return completed; }));
    qInstallMessageHandler(previous);
    // Looks only for the one warning, so other Qt messages do not fail the test; the full list is
    // printed when it does fail.
    EXPECT_EQ(g_qtMessages.filter(QStringLiteral("without target")), QStringList()) << g_qtMessages.join('\n').toStdString();
}

TEST(ViewMouseManager, ExitTestKeepsTheKeptViewAndDropsHiddenOnes) {
    auto* manager = QNViewMouseManager::sharedInstance();
    nk::uitest::HostWindow host;
    Recorder shown(QRectF(0, 0, 20, 20), &host.window), hidden(QRectF(0, 0, 20, 20), &host.window);
    shown.show();
    hidden.hide();
    manager->mouseEnteredOnView(&shown);
    manager->mouseEnteredOnView(&hidden);
    // The argument is the view to keep. The others that count as entered are tested, and the
    // hidden one is dropped.
    manager->testOtherViewIsMouseExited(&shown);
    EXPECT_TRUE(manager->contains(&shown));
    EXPECT_FALSE(manager->contains(&hidden)) << "a hidden view counts as left";
    // Takes the view out by hand, so the shared manager does not go on listing a view that lives
    // on this stack.
    manager->mouseExitedOnView(&shown);
    EXPECT_FALSE(manager->contains(&shown));
}
