#pragma once
// The camera settings dialog's pane ("视频设置"): camera, resolution (or
// camera off) and frame rate, with a live preview of the chosen camera.
// Every choice is written at once to the user defaults ("save.video.*";
// the meeting's camera sink reads them for every outgoing frame, so no
// engine call is made); OK keeps the choices, Cancel and the window's close
// button put back the four values found when the dialog opened.
//
// A resolution above the meeting's limit ("ExtraInitParam.videoMaxWidth" x
// "...Height") is refused with "超出本次会议设置的最大分辨率" and the choice
// in force before (320*240 when none is known) is kept. Two cameras of one
// display name are listed as "name", "name (2)", ... so each can be chosen.
//
// Preview frames arrive on the camera engine's capture queue
// ("videoQueueEX"): they are paced there to the chosen rate (the pacing
// state is atomic) and resized to the chosen size there. In OpenGL mode
// (the default) the resized pixel buffer goes straight from that queue to
// the OpenGL preview (MyCameraGLView, inside the preview area, with the
// dialog's placeholder as its empty image), which takes it to the main
// thread itself; closing the preview or the camera off clears its pixel
// source, so the placeholder shows. In image mode the finished image is
// handed to the main thread and shown in the image view unless the pane is
// gone. With the camera off, at most four placeholder refreshes follow in a
// row. Everything else runs on the main thread.

#include "media/MediaClock.h"
#include "media/VLCameraEngine.h"
#include "meeting/shared/QNDialogBaseView.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QVariantList>
#include <atomic>
#include <memory>
#include <optional>

class QNBaseLabel;
class QNBaseView;
class MyCameraGLView;
class QNImageView;
class QNPopUpButton;

class QNMeetingCameraView : public QNDialogBaseView {
    Q_OBJECT
public:
    static constexpr const char* kCameraOffTitle = "关闭摄像头";
    static constexpr const char* kLimitMessage = "超出本次会议设置的最大分辨率";

    // The camera engine and the pacing clock the pane uses; null: the
    // process's camera engine and steady clock.
    // How the preview is drawn: by MyCameraGLView, or as images in the
    // image view (videoView2).
    enum class Preview { OpenGL, Image };
    struct Services {
        VLCameraEngine* engine = nullptr;
        nk::media::MediaClock* clock = nullptr;
        Preview preview = Preview::OpenGL;
    };
    explicit QNMeetingCameraView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    QNMeetingCameraView(const QRectF& frame, Services services, QWidget* parent = nullptr);
    ~QNMeetingCameraView() override;

    QString viewTitleString() const override { return QStringLiteral("视频设置"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void enterButtonDidPressed(QObject* sender) override;
    void cancelButtonDidPressed(QObject* sender) override;

    // Called by the main meeting window as well (by name: it reaches the
    // pane through the registry as a plain view).
    Q_INVOKABLE void resetCameraPreviewLayer();
    Q_INVOKABLE void closeCameraPreviewLayer();
    Q_INVOKABLE void updatePopupPixelSizeCurrentCameraInfo() { updatePopupPixelSizeCurrentCameraInfo(nullptr); }
    void updatePopupPixelSizeCurrentCameraInfo(QObject* unused);
    Q_INVOKABLE void setOldSaveVideoUniqueName(const QString& uniqueName) { m_oldSaveVideoUniqueName = uniqueName; }

    // A choice in one of the three pop-ups (their action).
    void popUpButtonDidPopUpOver(QNPopUpButton* popup);
    // A pop-up's list is about to open.
    void popUpButtonWillPopUp(QObject* sender);
    void updateCurrentCameraInfo();
    // The resolution titles offered for a camera, in order.
    QStringList getPopupPixelSizeList(const QString& uniqueName);
    // The size that may be used for `size`: itself within the meeting's
    // limit, else the fallback (with the warning shown).
    QSize checkSelectPixelSizeIsCanUsed(const QSize& size);
    QString currentCameraUniqueName() const;

    bool isCallWindowClose = false;

    QNPopUpButton* popupCamera() const { return m_popupCamera; }
    QNPopUpButton* popupPixelSize() const { return m_popupPixelSize; }
    QNPopUpButton* popupSampleRate() const { return m_popupSampleRate; }
    QNImageView* videoView2() const { return m_videoView2; }
    // The OpenGL preview (OpenGL mode only, else null).
    MyCameraGLView* cameraGLView() const { return m_cameraGLView; }
    QNBaseView* videoContainer() const { return m_videoContainer; }
    // The sizes of the resolution titles ("关闭摄像头" is 0 x 0).
    static const QHash<QString, QSize>& mapPixelSizeInfos();
    static QStringList sampleRateTitles();
    // The placeholder shown while the camera is off.
    static QImage videoSetCameraImage();

    // The preview delegate handed to the camera engine (tests feed it).
    std::shared_ptr<QNCameraPreviewDelegate> previewDelegate() const;
    // Preview frames shown so far, as images or handed to the OpenGL
    // preview (the placeholder not counted).
    int previewFramesShown() const;

private:
    class PreviewSink;
    void installWorkSubviews();
    void layoutWorkSubviews();
    void installNotification();
    void updatePopupCameraCurrentCameraInfo();
    void updatePopupSampleRateCurrentCameraInfo();
    void checkOldSaveCameraConfigInfos();
    void applyPixelSizeTitle(const QString& title);
    void showPreviewImage(const QImage& image);
    void showPlaceholder();

    Services m_services;
    std::shared_ptr<PreviewSink> m_sink;
    int m_previewFramesShown = 0;
    bool m_closedByHide = false;

    QNBaseView* m_videoContainer = nullptr;
    QNImageView* m_videoView2 = nullptr;
    MyCameraGLView* m_cameraGLView = nullptr;
    QNBaseLabel* m_labelCamera = nullptr;
    QNBaseLabel* m_labelPixelSize = nullptr;
    QNBaseLabel* m_labelSampleRate = nullptr;
    QNPopUpButton* m_popupCamera = nullptr;
    QNPopUpButton* m_popupPixelSize = nullptr;
    QNPopUpButton* m_popupSampleRate = nullptr;

    std::optional<QString> m_oldSaveVideoFps, m_oldSaveVideoWidth, m_oldSaveVideoHeight, m_oldSaveVideoUniqueName;
    std::optional<QString> m_prevSavePixelSize;
    QVariantList m_currentCameraList;
    // Display name (made unique) to camera description, in list order.
    QList<QPair<QString, QVariantMap>> m_currentCameraInfos;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
