// The sharing strip: its layout on the 211 x 176 content; the stop button
// ending a live share (the strip closes, the main window comes back),
// doing nothing before the engine confirmed, and a refused stop warning
// and keeping the strip with a frozen thumbnail; the presenter changes and
// the closed window that press stop; the previews reaching the thumbnail
// on the main thread; the floating, unclosable window; and its drawing.

#include "ShareLeaveTestSupport.h"
#include "bridge/IAsEventOSX.h"
#include "center/CenterNotificationNames.h"
#include "center/MeetingDispatchCalls.h"
#include "dispatch/MeetingWindowCalls.h"
#include "media/MediaNotificationNames.h"
#include "media/QNDesktopEngine.h"
#include "meeting/dialogs/QNMeetingASStreamView.h"
#include "platform/TestReset.h"
#include "ui/QNBaseView.h"
#include "ui/QNMeetingHeaderView.h"
#include "ui/QNMeetingWindow.h"

#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A screen of one colour instead of the X server.
struct ScreenOfOneColour final : DesktopCaptureSource {
    // Tests change this between two captures to see whether the thumbnail follows the screen.
    QRgb colour = qRgb(0, 200, 0);
    bool available() override { return true; }
    QRect primaryScreenRect() override { return QRect(0, 0, 320, 240); }
    // The asked rectangle is ignored: the picture has the size of primaryScreenRect(), so one
    // pixel is enough to tell which capture it came from.
    QImage captureScreen(const QRect&) override {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // The tests here share the whole desktop, so the window queries answer with nothing. The null
    // cursor image offers nothing to lay over the single colour.
    QRect screenRectWithWindowNumber(uint32_t) override { return QRect(); }
    bool isWindowViewable(uint32_t) override { return false; }
    QImage captureWindow(uint32_t) override { return QImage(); }
    QImage cursorImage(QPoint*) override { return QImage(); }
};

// The main meeting window's row, and the toasts shown on it.
struct MainWindowStandIn : QObject, MeetingWindowControllerCalls {
    // The method is const but has to hand out a widget that can be changed, hence the cast.
    QWidget* window() const override { return const_cast<QWidget*>(&mainWindow); }
    MeetingContentViewCalls* meetingContentView() override { return nullptr; }
    MeetingViewControllerCalls* meetingViewController() override { return nullptr; }
    void windowCloseButtonDidPress() override {}
    // A real widget, so that the tests can read whether it is visible or minimized.
    QWidget mainWindow;
};
struct ToastRecorder : MeetingDispatchCalls {
    QStringList toasts;
    // Keeps the text instead of showing it, so a test can compare the exact warnings and their
    // order.
    void showMainWindowAlertMessageNew(const QString& text) override { toasts << text; }
};

// Runs the strip against a real QNDesktopEngine fed by the one-colour screen, with FakeEngine
// counting the calls to end the share. The usual order in a test is share(), strip(), then a press
// or a notification, and last a look at ends(), the toasts and the window.
class SharingStripTest : public ShareLeaveTest {
protected:
    void SetUp() override {
        ShareLeaveTest::SetUp();
        // User 7 is me throughout: share() confirms for 7 and the presenter notifications name
        // "7".
        meJoined(7);
        center->setBroadcastManager(manager);
        auto owned = std::make_unique<ScreenOfOneColour>();
        // The engine takes ownership in the next step, so the plain pointer is kept first. It is
        // valid only until desktop is reset.
        source = owned.get();
        desktop = std::make_unique<QNDesktopEngine>(std::move(owned));
        DesktopCaptureCalls::install(desktop.get());
        // The strip gets the same engine as the capture calls, so a share started by share() is
        // the one its button ends.
        QNMeetingASStreamView::setDesktopEngineForTests(desktop.get());
        MeetingDispatchCalls::install(nullptr);
        MeetingDispatchCalls::install(&toasts);
        main.mainWindow.resize(400, 300);
        main.mainWindow.show();
        // Starting minimized gives the stop test something to see: the window has to come back
        // from this state.
        main.mainWindow.showMinimized();
        registry()->meetingWindowController = &main;
    }
    void TearDown() override {
        // The registry holds a plain pointer to a member of this fixture, so it is cleared before
        // anything is torn down.
        registry()->meetingWindowController = nullptr;
        nk::resetAllForTests();
        // Work still queued for the main thread runs while the engine exists. Only then is the
        // engine taken from the strip and destroyed, so that neither is left with a dangling
        // pointer.
        nk::MainDispatcher::drain();
        QNMeetingASStreamView::setDesktopEngineForTests(nullptr);
        desktop.reset();
        ShareLeaveTest::TearDown();
    }
    // My share, confirmed by the engine when `live`.
    void share(bool live = true) {
        // A failed ASSERT leaves only this helper, and the calling test goes on. Without `live`
        // the capture has started but OnAsBegin has not come, the state in which a press on stop
        // must do nothing.
        ASSERT_TRUE(desktop->startCaptureASStreamDesktop());
        if (live) desktop->OnAsBegin(7);
    }
    // Asks the registry to show the strip, then fetches its controller by key. Null means that it
    // is missing or of another type.
    QNASStreamWindowController* strip() {
        registry()->showASStreamWindowViewController(false);
        return dynamic_cast<QNASStreamWindowController*>(
            registry()->getWindowControllerWithKey(QStringLiteral("MyASStreamWindowControllerKey")));
    }
    // The count runs on for the whole test, so a test that stops more than once compares totals or
    // differences. With no fake engine there can be no calls, hence 0.
    int ends() const { return engine() ? FakeEngine::current()->count("AsEnd") : 0; }
    FakeRoutine* engine() const { return FakeEngine::current(); }
    // One pull of the engine, whose capture hands a preview out.
    void pullOnce() {
        // The pull matters for its side effect, and the data and sizes are not looked at. The
        // capture finishes on its own time, so the wait comes before the drain: draining first
        // could miss a preview that is not queued yet.
        IAsEventOSX sink(manager);
        std::string data;
        int32_t w = 0, h = 0;
        sink.OnAsCaptureData(data, w, h);
        nk::test::waitFor([&] { return !desktop->captureInFlight(); });
        nk::MainDispatcher::drain();
    }
    static QRgb thumbnailPixel(QNMeetingASStreamView* view) {
        const QNImageDataPtr image = view->imageView()->currentDrawImage();
        // 0 stands for no picture. It can't be mistaken for a colour, because qRgb always sets
        // alpha to 255 and even black is 0xff000000.
        return image && image->hasImage() ? image->imageData.pixel(5, 5) : 0;
    }

    ToastRecorder toasts;
    MainWindowStandIn main;
    // Owned by the engine, not by the fixture.
    ScreenOfOneColour* source = nullptr;
    std::unique_ptr<QNDesktopEngine> desktop;
};

TEST_F(SharingStripTest, TheButtonSitsCentredAtTheBottomUnderTheThumbnailOnAFloatingUnclosableWindow) {
    QNASStreamWindowController* controller = strip();
    ASSERT_NE(controller, nullptr);
    QNMeetingASStreamView* view = controller->contentPane();
    EXPECT_EQ(view->size(), QSize(211, 176));
    EXPECT_EQ(view->backContainer()->frame(), QRectF(0, 0, 211, 176));
    // Centred: (211 - 100) / 2 = 55.5. With y counted upwards the button covers 8 to 32, and the
    // thumbnail starts at 34 and ends at 34 + 142 = 176, the top edge. Its width leaves 12 on both
    // sides: 211 - 187 = 24.
    EXPECT_EQ(view->hoverStopButton()->frame(), QRectF(55.5, 8, 100, 24));
    EXPECT_EQ(view->imageView()->frame(), QRectF(12, 34, 187, 142));
    EXPECT_EQ(view->hoverStopButton()->title(), QStringLiteral("停止共享"));
    // The cast compares the addresses as the same base type, the form in which the registry hands
    // the view out.
    EXPECT_EQ(registry()->asstreamView(), static_cast<ASStreamViewCalls*>(view));
    auto* window = qobject_cast<QNMeetingWindow*>(controller->window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowLevel(), 3);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window->isUserClosable());
    EXPECT_FALSE(controller->windowCloseButton->isEnabled());
    // Passes with no native window as well as with one that has no transient parent.
    EXPECT_EQ(window->windowHandle() ? window->windowHandle()->transientParent() : nullptr, nullptr);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0, 0, 0, 150));
    // The mouse over the strip darkens the window's back; leaving restores it.
    QEvent enter(QEvent::Enter);
    // The handlers are called directly, so the result doesn't depend on where the real pointer is.
    // Only the alpha of the black changes, from 150 to 230 and back.
    view->mouseEntered(&enter);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0, 0, 0, 230));
    view->mouseExited(&enter);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0, 0, 0, 150));
}

TEST_F(SharingStripTest, StoppingALiveShareClosesTheStripAndBringsTheMainWindowBack) {
    share();
    // The press closes the strip and may delete its controller, so it is held by QPointer.
    QPointer<QNASStreamWindowController> controller = strip();
    ASSERT_TRUE(controller);
    QNMeetingASStreamView* view = controller->contentPane();
    view->hoverStopButton()->callInvokeAction(nullptr);
    // A stop that succeeds asks the engine once and leaves no warning.
    EXPECT_EQ(ends(), 1);
    EXPECT_TRUE(released("MyASStreamWindowControllerKey"));
    EXPECT_TRUE(toasts.toasts.isEmpty());
    EXPECT_TRUE(main.mainWindow.isVisible());
    EXPECT_FALSE(main.mainWindow.isMinimized());
}

TEST_F(SharingStripTest, BeforeTheEngineConfirmsAPressDoesNothingAndARefusedStopKeepsTheStripFrozen) {
    share(false);
    QNASStreamWindowController* controller = strip();
    ASSERT_NE(controller, nullptr);
    QNMeetingASStreamView* view = controller->contentPane();
    view->hoverStopButton()->callInvokeAction(nullptr);
    // The press is dropped before it reaches the engine: no AsEnd is counted and the strip stays
    // open.
    EXPECT_EQ(ends(), 0);
    EXPECT_TRUE(controller->window()->isVisible());

    desktop->OnAsBegin(7);
    pullOnce();
    EXPECT_EQ(thumbnailPixel(view), qRgb(0, 200, 0)) << "the previews reach the thumbnail";
    // From here the fake engine still counts AsEnd but answers that it failed.
    engine()->boolAnswers["AsEnd"] = false;
    view->hoverStopButton()->callInvokeAction(nullptr);
    EXPECT_EQ(ends(), 1);
    // The queue is drained before the toasts are read, so a warning posted to it is seen too.
    nk::MainDispatcher::drain();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("共享关闭失败，请稍后重试")});
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_TRUE(desktop->isBegin()) << "the share goes on";
    // The screen turns blue and is captured again. A live thumbnail would now be blue, so the old
    // green proves that it is frozen although the share goes on.
    source->colour = qRgb(0, 0, 200);
    pullOnce();
    EXPECT_EQ(thumbnailPixel(view), qRgb(0, 200, 0)) << "the thumbnail is frozen";
    // A later press tries again.
    engine()->boolAnswers["AsEnd"] = true;
    view->hoverStopButton()->callInvokeAction(nullptr);
    // The total of 2 is the refused stop and this one, so a refusal doesn't block another try.
    EXPECT_EQ(ends(), 2);
    EXPECT_TRUE(released("MyASStreamWindowControllerKey"));
}

TEST_F(SharingStripTest, PresenterChangesNamingMeBeforeAndTheClosedWindowPressStop) {
    struct Row {
        const char* name;
        QVariantMap payload;
        // How many AsEnd calls the notification must cause.
        int stops;
    };
    const QString me = QStringLiteral("7");
    // For the lecturer changes the old role holder decides: a stop needs oldRoleLecturer to be 7,
    // whether the role passes to 8 or is cancelled to 0. My gaining the role, an id that isn't a
    // number and a change of organizer stop nothing. The closed window stops the share whatever
    // the presenter is.
    const Row rows[] = {
        {CenterNotificationName::setRoleLecturer,
         {{"userID", "8"}, {"oldRoleLecturer", me}, {"newRoleLecturer", "8"}}, 1},
        {CenterNotificationName::cancelRoleLecturer, {{"userID", "7"}, {"oldRoleLecturer", me}, {"newRoleLecturer", "0"}}, 1},
        {CenterNotificationName::setRoleLecturer, {{"userID", "7"}, {"oldRoleLecturer", "8"}, {"newRoleLecturer", me}}, 0},
        {CenterNotificationName::setRoleLecturer, {{"oldRoleLecturer", "abc"}}, 0},
        {CenterNotificationName::setRoleOrganizer, {{"userID", "7"}, {"oldRoleOrganizer", me}}, 0},
        {MediaNotificationName::desktopWindowClosed, {{"windowID", "123"}}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.payload.value("oldRoleLecturer").toString().toStdString());
        share();
        QNASStreamWindowController* controller = strip();
        ASSERT_NE(controller, nullptr);
        // The counter isn't reset between rows, so each row is judged by the difference.
        const int before = ends();
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(row.name), row.payload);
        // Read right after the post with nothing drained between, so the strip has to react within
        // the post itself.
        EXPECT_EQ(ends() - before, row.stops);
        if (row.stops) {
            EXPECT_TRUE(released("MyASStreamWindowControllerKey"));
        } else {
            // A row that stops nothing leaves the strip open. It is closed by hand so that the
            // next row starts with a new one.
            controller->window()->close();
            EXPECT_TRUE(released("MyASStreamWindowControllerKey"));
        }
        // Ends the share on the engine's side too, or the next row's share() would meet a capture
        // that is still running.
        desktop->OnAsEnd();
        desktop->stopCaptureASStream();
    }
}

TEST_F(SharingStripTest, BeingClearedFromTheMeetingPressesStopAndClosesTheStripEvenWhenNothingRuns) {
    QNASStreamWindowController* controller = strip();
    ASSERT_NE(controller, nullptr);
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(CenterNotificationName::clearMyselfBroadcastLeave),
                                                 QVariantMap());
    // share() was not called, so there is nothing to end and no AsEnd goes out, yet the strip
    // closes. That differs from a share that is started but unconfirmed, where a press leaves the
    // strip open.
    EXPECT_EQ(ends(), 0);
    EXPECT_TRUE(released("MyASStreamWindowControllerKey"));
}

TEST_F(SharingStripTest, APreviewFromTheEnginesThreadReachesTheThumbnailOnTheMainThread) {
    QNASStreamWindowController* controller = strip();
    ASSERT_NE(controller, nullptr);
    QNMeetingASStreamView* view = controller->contentPane();
    std::shared_ptr<QNDesktopPreviewDelegate> receiver = view->previewDelegate();
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    // The lambda borrows locals by reference, which holds because the thread is joined before they
    // go out of scope.
    std::thread engineThread([&] {
        receiver->previewOutput(desktop.get(), QImage());  // ignored
        receiver->previewOutput(desktop.get(), red);
    });
    engineThread.join();
    // The thread has finished by now, so a thumbnail that is still empty shows that the picture is
    // waiting in the main queue. The drain that follows delivers it.
    EXPECT_EQ(thumbnailPixel(view), 0u) << "nothing is set on the engine's thread";
    nk::MainDispatcher::drain();
    EXPECT_EQ(thumbnailPixel(view), qRgb(255, 0, 0));
    // The synchronous captures' form shows alike.
    QImage green(64, 48, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    std::thread captureThread([&] { receiver->previewOutputBitmap(desktop.get(), green); });
    captureThread.join();
    nk::MainDispatcher::drain();
    EXPECT_EQ(thumbnailPixel(view), qRgb(0, 255, 0)) << "the synchronous capture's picture left the thumbnail as it was";
    // Key presses stop at the strip.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent returns after the event was handled, so the accepted flag can be read at once.
    // Escape, which closes the chooser, leaves the strip open.
    QCoreApplication::sendEvent(view, &key);
    EXPECT_TRUE(key.isAccepted());
    EXPECT_TRUE(controller->window()->isVisible());
}

TEST_F(SharingStripTest, TheDrawnStripShowsItsBlackBackThumbnailAndButtonTitle) {
    QNASStreamWindowController* controller = strip();
    ASSERT_NE(controller, nullptr);
    QNMeetingASStreamView* view = controller->contentPane();
    // The picture has the thumbnail's exact size, so it needs no scaling.
    QImage green(187, 142, QImage::Format_RGB32);
    green.fill(qRgb(0, 200, 0));
    view->showPreviewImage(green);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    // The view is grabbed here and not its window, so the positions below count from the view's
    // top left corner.
    const QImage image = sharetest::grabWindow(view);
    EXPECT_TRUE(sharetest::savePng(sharetest::grabWindow(controller->window()), "sharing_strip.png"));
    // The back: black at 150/255 over the window's own translucent black.
    const QRgb back = image.pixel(4, image.height() - 4);
    // Equal channels mean a pure grey, and the limit of 110 keeps it dark while leaving room for
    // what the translucent black is drawn over.
    EXPECT_EQ(qRed(back), qGreen(back));
    EXPECT_LT(qRed(back), 110);
    // Image rows count downwards, so the frame that ends at the view's top, 34 + 142 = 176, starts
    // at row 0 here. The area has 187 x 142 = 26554 pixels, of which 5000 are enough.
    EXPECT_GT(sharetest::pixelsNear(image, QRect(12, 0, 187, 142), QColor(0, 200, 0), 10), 5000) << "thumbnail";
    // "停止共享" in light glyphs on the button.
    const QRect button = sharetest::inWindow(view->hoverStopButton()).translated(-sharetest::inWindow(view).topLeft());
    // A tolerance of 40 around 238 accepts 198 and up in each channel, so the soft edges of the
    // glyphs count only where they are nearly as light.
    EXPECT_GT(sharetest::pixelsNear(image, button, QColor(238, 238, 238), 40), 30);
}

}  // namespace
