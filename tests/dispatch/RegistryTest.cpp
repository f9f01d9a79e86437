/*
 * Checks the dispatch's table of window controllers: a registered factory runs at the first
 * request, the window is placed at that moment only, and later requests answer the same object.
 * Removing an entry releases a dialog built by a factory, whereas the main window is a single
 * shared instance that survives removal. Keys without a registered class answer null, and the
 * accessors built on them have to cope with that. Registrations are made through static functions
 * of the dispatch, so the null checks rely on no dialog registration being left over from another
 * test.
 */
#include "DispatchTest.h"
#include "platform/TestReset.h"
#include "ui/MyMeetingWindowController.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNView.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// A dialog of the "new" kind: every call builds another.
class TestDialog : public MyMeetingWindowController {
public:
    // The view and its controller are handed over together, so the registry's accessors for both
    // have something to answer. The counter shows how often the factory really ran.
    explicit TestDialog(const QSizeF& size) : MyMeetingWindowController(QRectF(QPointF(0, 0), size)) {
        auto* view = new QNView(QRectF(QPointF(0, 0), size));
        setContent(view, std::make_unique<QNCoreViewController>(view));
        ++built;
    }
    // Shared by all tests in the program, so a test that counts sets it to zero first.
    static inline int built = 0;
};

void registerDialog(const QString& key, QSizeF size) {
    // The size is captured by value because the factory runs at the first request, long after this
    // function has returned.
    QNMeetingDelegate::registerWindowController<TestDialog>(key, [size] { return new TestDialog(size); }, true);
}

}  // namespace

TEST_F(DispatchTest, RegistryCreatesOnFirstUseAndCentresOnlyThen) {
    registerDialog(QStringLiteral("MyAboutWindowControllerKey"), QSizeF(500, 265));
    TestDialog::built = 0;
    // Registering builds nothing yet; asking whether the controller exists must not build it
    // either.
    EXPECT_FALSE(dispatch->hasWindowController(QStringLiteral("MyAboutWindowControllerKey")));
    QObject* first = dispatch->aboutWindowController();
    ASSERT_NE(first, nullptr);
    QWidget* window = static_cast<TestDialog*>(first)->window();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->frameGeometry().center().x(), screen.center().x()) << "centred at the first request";

    // Moves the window off centre so that a second placement would show.
    window->move(10, 10);
    EXPECT_EQ(dispatch->aboutWindowController(), first);
    EXPECT_EQ(window->pos(), QPoint(10, 10)) << "not placed again";
    EXPECT_EQ(dispatch->aboutViewController(), static_cast<TestDialog*>(first)->viewController());
    EXPECT_EQ(dispatch->aboutView(), static_cast<TestDialog*>(first)->contentView());
    // The view and view controller accessors went through the same entry and built no further
    // dialog.
    EXPECT_EQ(TestDialog::built, 1);

    // The dialog's own close handling drops the entry; the next request
    // builds a fresh dialog.
    QPointer<QObject> alive(first);
    // From here on the first pointer may dangle; the QPointer turns null when the dialog is
    // destroyed, which has happened once the queue is drained.
    dispatch->removeWindowControllerWithKey(QStringLiteral("MyAboutWindowControllerKey"));
    EXPECT_FALSE(dispatch->hasWindowController(QStringLiteral("MyAboutWindowControllerKey")));
    drain();
    EXPECT_TRUE(alive.isNull()) << "the registry's reference kept it";
    EXPECT_NE(dispatch->aboutWindowController(), nullptr);
    EXPECT_EQ(TestDialog::built, 2);
}

// The strip sits 60 from the right edge and 80 from the top of the screen. On a screen 800 wide
// that starts at 0, a frame 211 wide gets x = 800 - 211 - 60 = 529.
TEST_F(DispatchTest, RegistryPlacesTheShareStripAtTheUpperRight) {
    registerDialog(QStringLiteral("MyASStreamWindowControllerKey"), QSizeF(211, 176));
    auto* strip = static_cast<TestDialog*>(dispatch->asstreamWindowController());
    ASSERT_NE(strip, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QWidget* window = strip->window();
    EXPECT_EQ(window->x(), screen.x() + screen.width() - window->frameGeometry().width() - 60);
    EXPECT_EQ(window->y(), screen.y() + 80);
}

TEST_F(DispatchTest, RegistryAnswersNothingForUnknownOrUnbuiltKeys) {
    for (const QString& key : {QString(), QStringLiteral(""), QStringLiteral("MyUnknownWindowControllerKey")})
        EXPECT_EQ(dispatch->getWindowControllerWithKey(key), nullptr);
    // An unknown key with an empty factory is refused and leaves the table of 19 keys as it was.
    EXPECT_FALSE(QNMeetingDelegate::registerWindowController(QStringLiteral("MyUnknownWindowControllerKey"), {}));
    EXPECT_EQ(QNMeetingDelegate::windowControllerKeys().size(), 19);

    // Every key but the main window's answers null until its class
    // registers, and every accessor tolerates it.
    for (const QString& key : QNMeetingDelegate::windowControllerKeys()) {
        if (key == QLatin1String("MyMeetingWindowControllerKey")) continue;
        EXPECT_EQ(dispatch->getWindowControllerWithKey(key), nullptr) << key.toStdString();
        EXPECT_FALSE(dispatch->hasWindowController(key));
    }
    EXPECT_EQ(dispatch->addressView(), nullptr);
    EXPECT_EQ(dispatch->addressViewController(), nullptr);
    // With no class registered, showing either window has to be a harmless no-op, whatever the
    // flag.
    dispatch->showAddressWindowViewController(true);
    dispatch->showWhiteboardWindowViewController(false);
    EXPECT_EQ(dispatch->asstreamView(), nullptr);
}

// Follows the main window from lookup through show and close to removal. Looking the controller up
// is not enough to show it: the dispatch's meetingWindowController has to be set as well.
TEST_F(DispatchTest, MainMeetingWindowIsOneAndShowsOnlyOnceSetAtStartUp) {
    StandInMeetingWindow* standIn = StandInMeetingWindow::shared();
    MeetingWindowControllerCalls* controller = dispatch->mainMeetingWindowController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller, standIn);
    ASSERT_NE(dispatch->meetingView(), nullptr);
    EXPECT_NE(dispatch->meetingView()->multiContainer(), nullptr);
    EXPECT_EQ(dispatch->meetingViewController(), standIn->sinks());
    // Callers that know only the MeetingDispatchCalls interface reach the same view.
    EXPECT_EQ(MeetingDispatchCalls::current().meetingView(), dispatch->meetingView());

    dispatch->showMeetingWindowViewController(true);
    EXPECT_FALSE(controller->window()->isVisible()) << "start-up has not set meetingWindowController";
    dispatch->meetingWindowController = standIn;
    // The argument does not mean visibility: false shows the window too.
    dispatch->showMeetingWindowViewController(false);
    EXPECT_TRUE(controller->window()->isVisible());
    // The close button only hides the window; the controller stays usable.
    controller->windowCloseButtonDidPress();
    EXPECT_FALSE(controller->window()->isVisible());

    // A single instance stays registered; dropping it does not destroy it.
    dispatch->removeWindowControllerWithKey(QStringLiteral("MyMeetingWindowControllerKey"));
    drain();
    EXPECT_EQ(dispatch->mainMeetingWindowController(), controller);

    // Without a registered window (the meeting layer registers its own at
    // start-up) the row answers nothing.
    nk::resetAllForTests();
    EXPECT_EQ(dispatch->mainMeetingWindowController(), nullptr);
    EXPECT_EQ(dispatch->meetingView(), nullptr);
    EXPECT_EQ(dispatch->meetingViewController(), nullptr);
}
