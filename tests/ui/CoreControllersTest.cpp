#include "platform/UserDefaults.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNCoreWindowController.h"
#include "ui/QNEventWindow.h"
#include "ui/QNView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingViewController : public QNCoreViewController {
public:
    int loads = 0;

protected:
    void viewDidLoad() override { ++loads; }
};

class RecordingDelegate : public QObject, public QNWindowDelegate {
public:
    bool allowClose = true;
    QRect zoomTo;
    int willClose = 0;
    bool windowShouldClose(QWidget*) override { return allowClose; }
    void windowWillClose(QWidget*) override { ++willClose; }
    QRect windowWillUseStandardFrame(QWidget*, const QRect& f) override { return zoomTo.isNull() ? f : zoomTo; }
};

}  // namespace

TEST(CoreViewController, ViewDidLoadRunsOnceWhicheverWayTheViewArrives) {
    auto first = std::make_unique<QNView>(QRectF(0, 0, 10, 10));
    auto second = std::make_unique<QNView>(QRectF(0, 0, 10, 10));
    CountingViewController plain;
    EXPECT_FALSE(plain.isCallViewDidLoad()) << "the plain constructor waits for a view";
    plain.setView(nullptr);
    EXPECT_EQ(plain.loads, 0);
    plain.setView(first.get());
    plain.setView(second.get());
    EXPECT_EQ(plain.loads, 1);
    EXPECT_EQ(plain.view(), second.get());

    QNCoreViewController withView(first.get());
    EXPECT_TRUE(withView.isCallViewDidLoad());
    QNCoreViewController withoutView(static_cast<QNView*>(nullptr));
    EXPECT_TRUE(withoutView.isCallViewDidLoad()) << "the view constructor runs it even without a view";
}

TEST(CoreViewController, ClassNameCreatesTheViewOrNone) {
    struct Case {
        const char* name;
        bool hasView;
    } cases[] = {{"QNBaseView", true}, {"QNView", true}, {"NoSuchView", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QNCoreViewController controller{QString::fromLatin1(c.name)};
        std::unique_ptr<QNView> owned(controller.view());
        EXPECT_EQ(controller.view() != nullptr, c.hasView);
        EXPECT_TRUE(controller.isCallViewDidLoad());
        EXPECT_EQ(controller.viewClassName(), QString::fromLatin1(c.name));
        if (c.hasView) {
            EXPECT_EQ(owned->metaObject()->className(), QByteArray(c.name));
            EXPECT_EQ(owned->frame(), QRectF(0, 0, 320, 240));
        }
    }
    QNCoreViewController::registerViewClass("WideView", [](const QRectF& f) { return new QNView(f); });
    QNCoreViewController wide("WideView", QRectF(0, 0, 500, 20));
    std::unique_ptr<QNView> owned(wide.view());
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->frame().size(), QSizeF(500, 20));
}

TEST(CoreWindowController, ClassNameCreatesTheWindowOrNone) {
    QNCoreWindowController event("QNEventWindow");
    ASSERT_TRUE(event.window());
    EXPECT_EQ(event.window()->metaObject()->className(), QByteArray("QNEventWindow"));
    EXPECT_EQ(event.window()->size(), QSize(640, 480));
    EXPECT_EQ(event.window()->windowTitle(), "QNEventWindow");
    EXPECT_EQ(event.windowClassName(), "QNEventWindow");
    QNCoreWindowController meeting("QNMeetingWindow", QRectF(0, 0, 300, 200));
    ASSERT_TRUE(meeting.window());
    EXPECT_EQ(meeting.window()->size(), QSize(300, 200));
    QNCoreWindowController none("NoSuchWindow");
    EXPECT_EQ(none.window(), nullptr);
    EXPECT_TRUE(none.windowClassName().isEmpty());
}

TEST(CoreWindowController, DelegateDecidesAndAnAbsentOneGivesTheDefaults) {
    RecordingDelegate delegate;  // outlives the controller that calls it
    QNCoreWindowController controller("QNEventWindow", QRectF(0, 0, 200, 100));
    QWidget* window = controller.window();
    EXPECT_TRUE(controller.windowShouldClose(window));
    EXPECT_EQ(controller.windowWillResize(window, QSize(33, 44)), QSize(33, 44));
    EXPECT_EQ(controller.windowWillUseStandardFrame(window, QRect(1, 2, 3, 4)), QRect(1, 2, 3, 4));

    controller.setWindowDelegate(&delegate);
    window->show();
    delegate.allowClose = false;
    window->close();
    EXPECT_TRUE(window->isVisible()) << "a delegate answering no keeps the window open";
    EXPECT_EQ(delegate.willClose, 0);
    delegate.allowClose = true;
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(delegate.willClose, 1);

    delegate.zoomTo = QRect(10, 20, 320, 240);
    controller.zoom();
    EXPECT_EQ(window->geometry(), delegate.zoomTo) << "the delegate chooses the zoomed frame";

    {
        RecordingDelegate shortLived;
        shortLived.allowClose = false;
        controller.setWindowDelegate(&shortLived);
        EXPECT_FALSE(controller.windowShouldClose(window));
    }
    EXPECT_TRUE(controller.windowShouldClose(window)) << "a destroyed delegate counts as absent";
}

TEST(EventWindow, UnhandledKeysGoToTheDelegateOnlyWithBothSwitchesOn) {
    QNMeetingWindowKeyEventDelegate keyController;  // takes nothing; outlives the window
    struct Case {
        const char* userDefault;  // null: absent
        bool windowSwitch;
        bool toDelegate;
    } cases[] = {
        {nullptr, true, false}, {"NO", true, false}, {"YES", false, false}, {"YES", true, true}, {"true", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.userDefault ? c.userDefault : "absent") + (c.windowSwitch ? " on" : " off"));
        if (c.userDefault) nk::UserDefaults::standard().setString(QNEventWindow::kHandleKeyEventsKey, c.userDefault);
        else nk::UserDefaults::standard().remove(QNEventWindow::kHandleKeyEventsKey);
        QNEventWindow window;
        if (c.windowSwitch) window.handleKeyEvents(&keyController);
        int downs = 0;
        window.delegateKeyDown = [&](QKeyEvent*) { ++downs; };
        QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(&window, &down);
        EXPECT_EQ(downs, c.toDelegate ? 1 : 0);
        // Qt's own handling leaves the key unaccepted; the delegate path does not run it.
        EXPECT_EQ(down.isAccepted(), c.toDelegate);

        // A delegate without a key-up operation: the key up goes to neither.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(&window, &up);
        EXPECT_EQ(up.isAccepted(), c.toDelegate);
    }
    nk::UserDefaults::standard().remove(QNEventWindow::kHandleKeyEventsKey);
}
