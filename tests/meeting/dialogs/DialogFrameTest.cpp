// The dialog frame: every registered dialog is built at its fixed size
// around its pane, keeps that size, goes from the registry when its window
// closes (a new dialog next time, the old one released) unless it is a
// kept dialog, and the camera dialog's close button runs its Cancel once.

#include "DialogTest.h"
#include "bridge/BridgeDefaultsKeys.h"
#include "meeting/dialogs/QNCameraWindowController.h"
#include "meeting/dialogs/QNMicphoneWindowController.h"
#include "meeting/settings/QNAddressWindowController.h"
#include "meeting/settings/QNMessageWindowController.h"
#include "meeting/settings/QNNetworkWindowController.h"
#include "meeting/settings/QNRoomHostWindowController.h"
#include "meeting/settings/QNSetNameWindowController.h"
#include "meeting/settings/QNWhiteboardWindowController.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNMeetingHeaderView.h"
#include "ui/QNMeetingWindow.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Expected values for one dialog. The class names are compared as C strings with className(), and
// content is the pane's size, without the title bar.
struct FrameRow {
    const char* key;
    const char* windowController;
    const char* viewController;
    QSize content;
    const char* title;
};

// Every row is 460 wide and only the height varies. A row of 460 by 215 stands for a window of 460
// by 215 plus QNMeetingWindow::kTitleBarHeight.
const FrameRow kFrames[] = {
    {"MyRoomHostWindowControllerKey", "QNRoomHostWindowController", "QNRoomHostViewController", {460, 215}, "获取主持人"},
    {"MyNetworkWindowControllerKey", "QNNetworkWindowController", "QNNetworkViewController", {460, 332}, "优选网络"},
    {"MyAddressWindowControllerKey", "QNAddressWindowController", "QNAddressViewController", {460, 265}, "服务器设置"},
    {"MySetNameWindowControllerKey", "QNSetNameWindowController", "QNSetNameViewController", {460, 215}, "修改姓名"},
    {"MyMessageWindowControllerKey", "QNMessageWindowController", "QNMessageViewController", {460, 265}, "消息通知"},
    {"MyWhiteboardWindowControllerKey", "QNWhiteboardWindowController", "QNWhiteboardViewController", {460, 215}, "白板名称"},
    {"MyMicphoneWindowControllerKey", "QNMicphoneWindowController", "QNMicphoneViewController", {460, 450}, "音频设置"},
    {"MyCameraWindowControllerKey", "QNCameraWindowController", "QNCameraViewController", {460, 638}, "视频设置"},
};

// A kept dialog (as call my phone and invite are): one instance per run.
inline constexpr char kKeptViewControllerName[] = "KeptViewController";
// Passes itself to the base template along with the pane type and the view controller's name. It
// borrows the call-my-phone key, so after registerDialog a request for that key leads to this
// class.
class KeptWindowController final
    : public QNDialogWindowController<KeptWindowController, QNMeetingBaseView,
                                      QNDialogViewControllerNamed<kKeptViewControllerName>> {
public:
    static constexpr const char* kClassName = "KeptWindowController";
    static constexpr const char* kRegistryKey = "MyCallPhoneWindowControllerKey";
    static constexpr CloseRule kCloseRule = CloseRule::Keep;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 215); }
    // The first call creates the controller and later calls return the same pointer. Nothing here
    // deletes it, so it lives on after the test that first asked for it.
    static KeptWindowController* shared() {
        static KeptWindowController* instance = create();
        return instance;
    }
    explicit KeptWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};

using DialogFrameTest = DialogTest;

}  // namespace

// Opens the dialogs one after another by key, compares each with its row, then closes it and
// expects the registry to let it go before the next row starts.
TEST_F(DialogFrameTest, EachDialogIsBuiltAtItsFixedSizeAroundItsPane) {
    for (const FrameRow& row : kFrames) {
        // Puts the key into failure messages, which would otherwise not tell the rows apart. A
        // failed ASSERT ends the whole test, so the rows after it are not checked.
        SCOPED_TRACE(row.key);
        const QString key = QString::fromLatin1(row.key);
        registry()->showWindowForKey(key);
        // The registry's return type is not the dialog base, so the cast is checked at run time. A
        // missing controller and one of another kind both give null and stop at the ASSERT.
        auto* controller = dynamic_cast<QNDialogWindowControllerBase*>(registry()->getWindowControllerWithKey(key));
        ASSERT_NE(controller, nullptr);
        EXPECT_STREQ(controller->className(), row.windowController);
        QNMeetingBaseView* pane = controller->pane();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->size(), row.content);
        // The titles are Chinese, so they are decoded as UTF-8; fromLatin1, which is enough for
        // the keys, would garble them.
        EXPECT_EQ(pane->labelTitle()->text(), QString::fromUtf8(row.title));
        auto* vc = qobject_cast<QNDialogViewController*>(controller->viewController());
        ASSERT_NE(vc, nullptr);
        EXPECT_STREQ(vc->className(), row.viewController);
        EXPECT_EQ(vc->view(), pane);
        EXPECT_TRUE(vc->isCallViewDidLoad());
        auto* window = qobject_cast<QNMeetingWindow*>(controller->window());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowTitle().isEmpty());
        // The window takes the colour of the pane's title band.
        EXPECT_EQ(window->palette().color(QPalette::Window), pane->titleContainer()->backgroundColor());
        // Any resize answers the default size; the window cannot be resized.
        const QSize frame = window->size();
        // The title bar adds height only, so the width must equal the pane's.
        EXPECT_EQ(frame, row.content + QSize(0, QNMeetingWindow::kTitleBarHeight));
        // One request is larger than the window and one smaller, so neither growing nor shrinking
        // gets through.
        EXPECT_EQ(controller->windowWillResize(QSize(900, 900)), frame);
        EXPECT_EQ(controller->windowWillResize(QSize(1, 1)), frame);
        // Equal minimum and maximum sizes are what makes a Qt window fixed, apart from the answers
        // of windowWillResize.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        EXPECT_TRUE(controller->windowShouldClose());
        EXPECT_EQ(controller->windowCloseButton.data(), window->headerView()->closeButton());
        EXPECT_EQ(controller->windowZoomButton.data(), nullptr);
        // Comes last because closing lets go of the dialog: controller, pane, vc and window must
        // not be used below this line.
        window->close();
        EXPECT_TRUE(released(row.key));
    }
}

TEST_F(DialogFrameTest, AClosedDialogIsReleasedAndTheNextRequestBuildsANewOne) {
    // Has to exist before the dialog closes, since the dealloc lines counted below are logged
    // during its destruction.
    nk::test::LogCapture log;
    // QPointer turns null when its object is destroyed, where a raw pointer would dangle.
    // Controller, window and pane are tracked apart, so a leak of any one of them shows.
    QPointer<QNSetNameWindowController> first = open<QNSetNameWindowController>();
    ASSERT_TRUE(first);
    QPointer<QNEventWindow> firstWindow = first->window();
    QPointer<QNMeetingBaseView> firstPane = first->pane();
    // The title-bar close button closes the dialog.
    first->windowCloseButton->callInvokeAction(nullptr);
    EXPECT_TRUE(released("MySetNameWindowControllerKey"));
    // Waits instead of checking once, so the objects may be destroyed a little after the registry
    // has dropped the key.
    EXPECT_TRUE(nk::test::waitFor([&] { return !first && !firstWindow && !firstPane; }));
    EXPECT_EQ(log.count(QStringLiteral("QNSetNameWindowController is dealloc")), 1);
    EXPECT_EQ(log.count(QStringLiteral("QNSetNameViewController is dealloc")), 1);

    // The new address is not compared with the old one, because the allocator may hand out the
    // freed memory again. A pane and a visible window show that the new dialog is complete.
    QNSetNameWindowController* second = open<QNSetNameWindowController>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->pane(), nullptr);
    EXPECT_TRUE(second->window()->isVisible());
}

TEST_F(DialogFrameTest, AKeptDialogComesBackTheSameAfterItsWindowCloses) {
    // Hands over shared() as the source of the controller, so the registry and the test deal with
    // the same instance.
    ASSERT_TRUE(nk::meeting::registerDialog<KeptWindowController>(&KeptWindowController::shared));
    KeptWindowController* kept = open<KeptWindowController>();
    ASSERT_EQ(kept, KeptWindowController::shared());
    QNMeetingBaseView* pane = kept->pane();
    kept->window()->close();
    // Gives queued work and deferred deletions a chance to run. Without this a release scheduled
    // by the close could come after the checks and go unnoticed.
    nk::MainDispatcher::drain();
    QTest::qWait(1);
    EXPECT_TRUE(registry()->hasWindowController(QStringLiteral("MyCallPhoneWindowControllerKey")));
    EXPECT_EQ(open<KeptWindowController>(), kept);
    EXPECT_EQ(kept->pane(), pane);
    EXPECT_TRUE(kept->window()->isVisible());
    // The instance outlives this test, so its window would otherwise stay on screen during later
    // ones.
    kept->window()->hide();
}

TEST_F(DialogFrameTest, MeetingNoticesCloseNoDialog) {
    QNMessageWindowController* dialog = open<QNMessageWindowController>();
    ASSERT_NE(dialog, nullptr);
    for (const char* name : {"notification.joinsuccess.broadcast.receive", "notification.clearmyself.broadcast.leave"})
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), QVariantMap());
    // Lets work queued by the two notices run first; a dialog closed by such work would otherwise
    // still look open here.
    nk::MainDispatcher::drain();
    EXPECT_TRUE(dialog->window()->isVisible());
    EXPECT_EQ(registry()->getWindowControllerWithKey(QStringLiteral("MyMessageWindowControllerKey")), dialog);
}

TEST_F(DialogFrameTest, TheCameraWindowsCloseButtonPutsTheSettingsBackAsCancelDoesOkKeepsThem) {
    // How the dialog ends, and the rate left in the defaults.
    const struct {
        const char* how;
        const char* fps;
    } rows[] = {{"close button", "15"}, {"Cancel", "15"}, {"OK", "25"}};
    auto& defaults = nk::UserDefaults::standard();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        // Each round starts from the same stored values, since the OK round leaves 25 behind. They
        // are set before the dialog opens because they are what Cancel has to bring back.
        defaults.setString(QString::fromLatin1(nk::bridgekeys::kSaveVideoWidth), QStringLiteral("640"));
        defaults.setString(QString::fromLatin1(nk::bridgekeys::kSaveVideoHeight), QStringLiteral("480"));
        defaults.setString(QStringLiteral("save.video.fps"), QStringLiteral("15"));
        QNCameraWindowController* dialog = open<QNCameraWindowController>();
        ASSERT_NE(dialog, nullptr);
        QNMeetingCameraView* pane = dialog->contentPane();
        // The status is a set of bits, so the preview bit is masked out. It must be set while the
        // dialog is open and clear once it has ended.
        EXPECT_TRUE(VLCameraEngine::sharedInstance()->myStatus() & VLCameraEngine::kStatusPreview);
        // Stands for a setting changed while the dialog is open. The rate goes from 15 to 25; the
        // close button and Cancel return it to 15, and OK leaves 25.
        defaults.setString(QStringLiteral("save.video.fps"), QStringLiteral("25"));
        const QString how = QString::fromLatin1(row.how);
        // OK and Cancel call the pane's handlers directly with their own button as sender, while
        // the close button goes through its installed action.
        if (how == QLatin1String("OK")) pane->enterButtonDidPressed(pane->enterButton());
        else if (how == QLatin1String("Cancel")) pane->cancelButtonDidPressed(pane->cancelButton());
        else dialog->windowCloseButton->callInvokeAction(nullptr);
        // Pane and window are read before released() confirms that the dialog has gone; after that
        // the pointers may no longer be valid.
        EXPECT_TRUE(pane->isCallWindowClose);
        EXPECT_FALSE(dialog->window()->isVisible());
        EXPECT_EQ(defaults.stringForKey(QStringLiteral("save.video.fps")), QString::fromLatin1(row.fps));
        EXPECT_FALSE(VLCameraEngine::sharedInstance()->myStatus() & VLCameraEngine::kStatusPreview);
        EXPECT_TRUE(released("MyCameraWindowControllerKey"));
    }
}
