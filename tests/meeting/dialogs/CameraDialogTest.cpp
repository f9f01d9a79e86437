// The camera settings pane on a synthetic camera and a hand-moved clock:
// the resolutions each camera offers, the camera-off and limit rules, the
// frame-rate selection, the preview's pacing and Cancel's restore.

#include "DialogTest.h"
#include "bridge/BridgeDefaultsKeys.h"
#include "bridge/BridgeVideoDefaultsKeys.h"
#include "media/SyntheticCameraBackend.h"
#include "meeting/dialogs/QNMeetingCameraView.h"
#include "meeting/video/MyCameraGLView.h"
#include "platform/MainDispatcher.h"
#include "TestSupport.h"
#include "platform/UserDefaults.h"
#include "ui/MyStateButton.h"
#include "ui/QNImageView.h"
#include "ui/QNPopUpButton.h"

#include <QTest>
#include <thread>
#include <gtest/gtest.h>

namespace {

// A camera with two formats at 30 frames per second: 320 x 240 and the given largest size. With a
// largest size of 320 x 240 both formats are the same.
CameraDevice device(const QString& id, const QString& name, QSize max) {
    return CameraDevice{id, name, {CameraFormat{QSize(320, 240), 30}, CameraFormat{max, 30}}};
}

// Keeps the list order, so comparing the result also checks where each entry stands, such as the
// camera-off entry at the end.
QStringList items(QNPopUpButton* popup) {
    QStringList out;
    for (int i = 0; i < popup->count(); ++i) out << popup->itemText(i);
    return out;
}

// Runs the pane on a real VLCameraEngine over a synthetic backend. The tests steer it through the
// stored user defaults, the pop-ups and the shared clock, and read the outcome back from the same
// defaults. Values the pane takes at opening, such as the frame rate, must be set before build();
// the size limit and the zero width for camera off are also picked up while it is open.
class CameraDialogTest : public DialogTest {
protected:
    using Preview = QNMeetingCameraView::Preview;
    // Each test starts from a stored 640 x 480 at 15 frames per second and a meeting limit of 1280
    // x 720. No camera is chosen here; tests that depend on a stored one set it themselves.
    void SetUp() override {
        DialogTest::SetUp();
        set(nk::bridgekeys::kSaveVideoWidth, "640");
        set(nk::bridgekeys::kSaveVideoHeight, "480");
        set("save.video.fps", "15");
        set(nk::bridgekeys::kExtraVideoMaxWidth, "1280");
        set(nk::bridgekeys::kExtraVideoMaxHeight, "720");
    }
    // The pane goes first because it holds a plain pointer to the engine, and both go before the
    // base class tears down its part.
    void TearDown() override {
        pane.reset();
        camera.reset();
        DialogTest::TearDown();
    }
    static void set(const char* key, const char* value) {
        nk::UserDefaults::standard().setString(QString::fromLatin1(key), QString::fromUtf8(value));
    }
    static QString get(const char* key) { return nk::UserDefaults::standard().stringForKey(QString::fromLatin1(key)); }
    // The rules are the same in both preview modes; the image view's are
    // read back here unless a test asks for the OpenGL preview.
    void build(QList<CameraDevice> devices, Preview preview = Preview::Image) {
        // Tests may build more than once. The old pane has to go before the next line replaces the
        // engine it points to.
        pane.reset();
        camera = std::make_unique<VLCameraEngine>(std::make_unique<SyntheticCameraBackend>(std::move(devices)), &clock);
        pane = std::make_unique<QNMeetingCameraView>(QRectF(0, 0, 460, 638),
                                                     QNMeetingCameraView::Services{camera.get(), &clock, preview});
    }
    // Selects the entry and then calls the pane's handler directly, without opening the list. A
    // title that is not offered gives index -1 and so clears the selection.
    void choose(QNPopUpButton* popup, const QString& title) {
        popup->setCurrentIndex(popup->findText(title));
        pane->popUpButtonDidPopUpOver(popup);
    }

    // Declared before the engine and the pane, which keep pointers to it: members are destroyed in
    // reverse order, so the clock goes last.
    nk::media::ManualClock clock;
    std::unique_ptr<VLCameraEngine> camera;
    std::unique_ptr<QNMeetingCameraView> pane;
};

}  // namespace

TEST_F(CameraDialogTest, EachCameraOffersTheResolutionsWithinItsLargestSize) {
    // The first row shows that a 640 x 360 camera is still offered 640*480, although 480 is more
    // than its 360 lines. Camera off closes the list in each row.
    const struct {
        QSize max;
        QStringList offered;
    } rows[] = {
        {{640, 360}, {"320*240", "352*288", "640*480", "关闭摄像头"}},
        {{1280, 720}, {"320*240", "352*288", "640*480", "1280*720", "关闭摄像头"}},
        {{320, 240}, {"320*240", "关闭摄像头"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.max.width());
        set(nk::bridgekeys::kSaveVideoUniqueName, "cam");
        build({device("cam", "摄像头", row.max)});
        EXPECT_EQ(items(pane->popupPixelSize()), row.offered);
        // An id that matches no camera still gets the smallest size and camera off, so the list is
        // never empty for it.
        EXPECT_EQ(pane->getPopupPixelSizeList("none"), (QStringList{"320*240", "关闭摄像头"}));
    }
}

TEST_F(CameraDialogTest, TwoCamerasOfOneNameCanEachBeChosen) {
    build({device("a", "USB 摄像头", {1280, 720}), device("b", "USB 摄像头", {640, 480})});
    // The suffix keeps the titles apart, since a choice is found by its text. What gets stored is
    // the camera's id, "a" or "b", not the title.
    EXPECT_EQ(items(pane->popupCamera()), (QStringList{"USB 摄像头", "USB 摄像头 (2)"}));
    choose(pane->popupCamera(), QStringLiteral("USB 摄像头 (2)"));
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoUniqueName), QStringLiteral("b"));
    choose(pane->popupCamera(), QStringLiteral("USB 摄像头"));
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoUniqueName), QStringLiteral("a"));
    // The main meeting window keeps an open dialog in step by name.
    EXPECT_TRUE(QMetaObject::invokeMethod(pane.get(), "setOldSaveVideoUniqueName", Q_ARG(QString, QStringLiteral("b"))));
    EXPECT_TRUE(QMetaObject::invokeMethod(pane.get(), "updatePopupPixelSizeCurrentCameraInfo"));
    EXPECT_TRUE(QMetaObject::invokeMethod(pane.get(), "resetCameraPreviewLayer"));
    pane->cancelButtonDidPressed(nullptr);
    // The store held "a" before Cancel. Getting "b" shows that the name handed over above has
    // become the one Cancel restores.
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoUniqueName), QStringLiteral("b"));
}

TEST_F(CameraDialogTest, CameraOffKeepsTheLastSizeAndTheLimitKeepsThePreviousChoice) {
    build({device("cam", "摄像头", {1280, 720})});
    QNPopUpButton* sizes = pane->popupPixelSize();
    EXPECT_EQ(sizes->currentText(), QStringLiteral("640*480"));
    choose(sizes, QStringLiteral("关闭摄像头"));
    // Camera off is stored as size 0 x 0. The last real size is kept under the two separate keys
    // checked next, so it is not lost.
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoWidth), QStringLiteral("0"));
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoHeight), QStringLiteral("0"));
    EXPECT_EQ(get("old.nozero.video.width"), QStringLiteral("640"));
    EXPECT_EQ(get("old.nozero.video.height"), QStringLiteral("480"));
    choose(sizes, QStringLiteral("640*480"));
    EXPECT_TRUE(banners.messages.isEmpty());
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoWidth), QStringLiteral("640")) << items(sizes).join(",").toStdString();

    // The meeting allows 640 x 480: 1280*720 is refused, 640*480 stays.
    set(nk::bridgekeys::kExtraVideoMaxWidth, "640");
    set(nk::bridgekeys::kExtraVideoMaxHeight, "480");
    // Opening the list remembers the choice in force (the pop-up posts
    // that it will open).
    QObject* announced = nullptr;
    QObject context;
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNPopUpButton::kWillPopUpNotification), &context, [&](const nk::Notification& n) {
            announced = n.object->value(QStringLiteral("sender")).value<QObject*>();
        });
    // choose() does not open the list, so it is opened and closed once here. This gives the pane
    // 640*480 as the choice to fall back on when the next one is refused.
    sizes->showPopup();
    sizes->hidePopup();
    EXPECT_EQ(announced, sizes);
    choose(sizes, QStringLiteral("1280*720"));
    // A refusal shows one banner, leaves the stored size alone and moves the pop-up back to
    // 640*480.
    EXPECT_EQ(banners.messages, QStringList{QString::fromUtf8(QNMeetingCameraView::kLimitMessage)});
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoWidth), QStringLiteral("640"));
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoHeight), QStringLiteral("480"));
    EXPECT_EQ(sizes->currentText(), QStringLiteral("640*480"));
    // Camera off always passes.
    choose(sizes, QStringLiteral("关闭摄像头"));
    // Still the one banner from the refusal: 0 x 0 raised no second one.
    EXPECT_EQ(banners.messages.size(), 1);
}

TEST_F(CameraDialogTest, AStoredRateThatIsNotOfferedSelectsNothingAndStays) {
    set("save.video.fps", "20");
    build({device("cam", "摄像头", {1280, 720})});
    EXPECT_EQ(items(pane->popupSampleRate()), (QStringList{"1", "5", "10", "15", "25"}));
    // 20 is not among the offered rates, so nothing is selected, and the stored value is not
    // replaced by a nearby one.
    EXPECT_EQ(pane->popupSampleRate()->currentIndex(), -1);
    EXPECT_EQ(get("save.video.fps"), QStringLiteral("20"));
    set("save.video.fps", "");
    // Built again because the rate is read when the pane is made. An empty value, unlike an
    // unknown one, falls back to 15, and that is also written to the store.
    build({device("cam", "摄像头", {1280, 720})});
    EXPECT_EQ(pane->popupSampleRate()->currentText(), QStringLiteral("15"));
    EXPECT_EQ(get("save.video.fps"), QStringLiteral("15"));
}

TEST_F(CameraDialogTest, ThePreviewShowsAtMostOneFramePerIntervalOfTheChosenRate) {
    set("save.video.fps", "25");
    build({device("cam", "摄像头", {1280, 720})});
    const auto sink = pane->previewDelegate();
    QNSampleBuffer frame;
    frame.pixelBuffer = SyntheticCameraBackend::frame(640, 480, 0);
    // Frames every 20 ms for 200 ms: one per 40 ms is shown.
    for (int i = 0; i < 10; ++i) {
        sink->previewOutput(camera.get(), frame);
        clock.advanceMilliseconds(20);
    }
    // In image mode the frames reach the view through the main dispatcher, so it has to run before
    // the view is read.
    nk::MainDispatcher::drain();
    EXPECT_EQ(pane->previewFramesShown(), 5);
    EXPECT_EQ(pane->videoView2()->image().size(), QSize(640, 480));

    // Camera off: the placeholder, refreshed at most four times in a row.
    set(nk::bridgekeys::kSaveVideoWidth, "0");
    for (int i = 0; i < 10; ++i) sink->previewOutput(camera.get(), frame);
    nk::MainDispatcher::drain();
    // Placeholder updates are not counted as shown frames, so the count stays at five.
    EXPECT_EQ(pane->previewFramesShown(), 5);
    EXPECT_EQ(pane->videoView2()->image(), QNMeetingCameraView::videoSetCameraImage());

    // A frame queued for a pane that is gone is dropped.
    set(nk::bridgekeys::kSaveVideoWidth, "640");
    // Moves well past the 40 ms interval, so that the frame is let through and really is queued
    // when the pane goes.
    clock.advanceMilliseconds(100);
    sink->previewOutput(camera.get(), frame);
    pane.reset();
    // Nothing is left to compare here; the queued work just has to run without touching the
    // destroyed pane.
    nk::MainDispatcher::drain();
}

// The dialog's default: the resized buffers go from the capture queue to
// the OpenGL preview, which draws them in the preview area, and its
// placeholder whenever the pixel source is cleared.
TEST_F(CameraDialogTest, InOpenGLModeTheResizedBuffersReachTheOpenGLPreviewAndClosingShowsThePlaceholder) {
    EXPECT_EQ(QNMeetingCameraView::Services{}.preview, Preview::OpenGL);
    set("save.video.fps", "25");
    build({device("cam", "摄像头", {1280, 720})}, Preview::OpenGL);
    MyCameraGLView* preview = pane->cameraGLView();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(pane->videoView2()->isHidden());
    EXPECT_EQ(preview->geometry(), QRect(QPoint(0, 0), pane->videoContainer()->size()));
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    // The synthetic camera's own frames stop; this test feeds the sink.
    pane->closeCameraPreviewLayer();
    // A frame already on its way when the preview closed can still arrive during these two calls.
    // The second close clears whatever it left behind.
    QCoreApplication::processEvents();
    nk::MainDispatcher::drain();
    pane->closeCameraPreviewLayer();
    // Grabbing forces a paint, so pixelSize() then tells the size of what was drawn last, here the
    // placeholder.
    preview->grabFramebuffer();
    const QSizeF placeholder = preview->pixelSize();
    // The camera's own frames may have been counted before it was stopped, so later counts are
    // taken relative to this one.
    const int shownBefore = pane->previewFramesShown();
    clock.advanceMilliseconds(100);  // past the pacing of the camera's own frames
    EXPECT_EQ(placeholder, QSizeF(QNMeetingCameraView::videoSetCameraImage().size()));

    const auto sink = pane->previewDelegate();
    QNSampleBuffer frame;
    frame.pixelBuffer = SyntheticCameraBackend::frame(1280, 720, 0);
    // From the capture queue, paced as in image mode: one per 40 ms.
    std::thread capture([&] {
        for (int i = 0; i < 10; ++i) {
            sink->previewOutput(camera.get(), frame);
            clock.advanceMilliseconds(20);
        }
    });
    capture.join();
    // Read straight after the join with no drain: in this mode the count is complete once the
    // capture thread has finished. The buffer may reach the preview later, hence the wait below.
    EXPECT_EQ(pane->previewFramesShown(), shownBefore + 5);
    ASSERT_TRUE(nk::test::waitFor([&] { return preview->hasPixelBuffer(); }));
    const QImage drawn = preview->grabFramebuffer();
    // The frames came in at 1280 x 720, and the stored choice is 640 x 480.
    EXPECT_EQ(preview->pixelSize(), QSizeF(640, 480)) << "resized to the chosen size";
    EXPECT_EQ(drawn.size(), preview->size());
    EXPECT_EQ(pane->videoView2()->image(), QNMeetingCameraView::videoSetCameraImage()) << "no images made";

    // Camera off: the pixel source is cleared and the placeholder drawn.
    set(nk::bridgekeys::kSaveVideoWidth, "0");
    sink->previewOutput(camera.get(), frame);
    nk::MainDispatcher::drain();
    EXPECT_FALSE(preview->hasPixelBuffer());
    preview->grabFramebuffer();
    EXPECT_EQ(preview->pixelSize(), placeholder);

    // Closing the preview clears it too.
    set(nk::bridgekeys::kSaveVideoWidth, "640");
    clock.advanceMilliseconds(100);
    sink->previewOutput(camera.get(), frame);
    // No wait or drain this time: sent from the test's own thread, the buffer is in the preview
    // when the call returns.
    EXPECT_TRUE(preview->hasPixelBuffer());
    pane->closeCameraPreviewLayer();
    EXPECT_FALSE(preview->hasPixelBuffer());
    // Five paced frames and the one after the 100 ms step; the frame sent with the camera off is
    // not counted.
    EXPECT_EQ(pane->previewFramesShown(), shownBefore + 6);
}

TEST_F(CameraDialogTest, CancelPutsBackTheFourValuesFoundAtOpening) {
    set(nk::bridgekeys::kSaveVideoUniqueName, "a");
    build({device("a", "前置", {1280, 720}), device("b", "后置", {1280, 720})});
    choose(pane->popupCamera(), QStringLiteral("后置"));
    // Passes because the limit set in SetUp is exactly 1280 x 720, so this size replaces both the
    // stored one and the last real one.
    choose(pane->popupPixelSize(), QStringLiteral("1280*720"));
    choose(pane->popupSampleRate(), QStringLiteral("5"));
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoUniqueName), QStringLiteral("b"));
    EXPECT_EQ(get("old.nozero.video.width"), QStringLiteral("1280"));
    pane->cancelButtonDidPressed(pane->cancelButton());
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoUniqueName), QStringLiteral("a"));
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoWidth), QStringLiteral("640"));
    EXPECT_EQ(get(nk::bridgekeys::kSaveVideoHeight), QStringLiteral("480"));
    EXPECT_EQ(get("save.video.fps"), QStringLiteral("15"));
    // The last real size goes back as well, from 1280 to the 640 found at opening. Otherwise it
    // would still hold a size the user had cancelled.
    EXPECT_EQ(get("old.nozero.video.width"), QStringLiteral("640"));
    EXPECT_TRUE(pane->isCallWindowClose);
}
