#include "meeting/dialogs/QNMeetingCameraView.h"

#include "bridge/BridgeDefaultsKeys.h"
#include "bridge/BridgeVideoDefaultsKeys.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNCallNumberUtility.h"
#include "center/QNMeetingCenter.h"
#include "media/QNImageTool.h"
#include "meeting/video/MyCameraGLView.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNImageSource.h"
#include "ui/QNImageView.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNViewGeometry.h"

#include <QHideEvent>
#include <QShowEvent>
#include <cmath>

namespace {

QString setting(const char* key) { return nk::UserDefaults::standard().stringForKey(QString::fromLatin1(key)); }
int intSetting(const char* key) { return setting(key).toInt(); }
void store(const char* key, const QString& value) { QNMeetingCenter::resetDefaults(QString::fromLatin1(key), value); }

QString sizeTitle(int w, int h) {
    if (w == 0 || h == 0) return QString::fromUtf8(QNMeetingCameraView::kCameraOffTitle);
    return QStringLiteral("%1*%2").arg(w).arg(h);
}

}  // namespace

// The preview delegate: lives as long as the engine or a queued image
// holds it; the pane is reached only on the main thread and only while it
// still exists.
class QNMeetingCameraView::PreviewSink final : public QNCameraPreviewDelegate {
public:
    explicit PreviewSink(QNMeetingCameraView* pane, nk::media::MediaClock* clock) : m_pane(pane), m_clock(clock) {}

    void previewOutput(VLCameraEngine*, const QNSampleBuffer& sample) override {
        const int w = intSetting(nk::bridgekeys::kSaveVideoWidth);
        const int h = intSetting(nk::bridgekeys::kSaveVideoHeight);
        int fps = intSetting(nk::centerkeys::kSaveVideoFps);
        if (fps <= 0) fps = 15;
        if (w <= 0 || h <= 0) {
            if (m_closeSendCount.load() > 3) return;
            m_closeSendCount.fetch_add(1);
            post([](QNMeetingCameraView* pane) { pane->showPlaceholder(); });
            return;
        }
        m_closeSendCount.store(0);
        // Frames faster than the chosen rate are dropped before any work.
        const uint64_t now = m_clock->nowNanoseconds();
        const uint64_t prev = m_timePrev.load();
        if (prev != 0 && now - prev < 1000000000ull / uint64_t(fps)) return;
        m_timePrev.store(now);
        QNSampleBuffer resized;
        if (!QNImageTool::pixelImageCreateResizedSampleBuffer(sample.pixelBuffer, QSizeF(w, h), &resized)) return;
        if (const auto openGL = std::atomic_load(&m_openGLPreview)) {
            // The OpenGL preview takes the buffer to the main thread itself.
            if (!resized.pixelBuffer.isValid()) return;
            openGL->previewOutput(nullptr, resized);
            m_framesHanded.fetch_add(1);
            return;
        }
        QImage image = QNImageTool::imageFromPixelBuffer(resized.pixelBuffer);
        if (image.isNull()) return;
        post([image](QNMeetingCameraView* pane) { pane->showPreviewImage(image); });
    }

    // Main thread: the pane is going.
    void detach() {
        m_pane = nullptr;
        std::atomic_store(&m_openGLPreview, std::shared_ptr<QNCameraPreviewDelegate>());
    }
    // Main thread, before the engine has the sink: where buffers go in
    // OpenGL mode.
    void setOpenGLPreview(std::shared_ptr<QNCameraPreviewDelegate> preview) {
        std::atomic_store(&m_openGLPreview, std::move(preview));
    }
    int framesHanded() const { return int(m_framesHanded.load()); }

private:
    void post(std::function<void(QNMeetingCameraView*)> show) {
        std::weak_ptr<PreviewSink> weak = m_self;
        nk::MainDispatcher::post([weak, show = std::move(show)] {
            const auto sink = weak.lock();
            if (sink && sink->m_pane) show(sink->m_pane);
        });
    }

    friend class QNMeetingCameraView;
    QNMeetingCameraView* m_pane;  // main thread only
    nk::media::MediaClock* m_clock;
    std::weak_ptr<PreviewSink> m_self;
    std::atomic<uint64_t> m_timePrev{0};
    std::atomic<uint64_t> m_closeSendCount{0};
    // Read and written with std::atomic_load and std::atomic_store.
    std::shared_ptr<QNCameraPreviewDelegate> m_openGLPreview;
    std::atomic<uint64_t> m_framesHanded{0};
};

QNMeetingCameraView::QNMeetingCameraView(const QRectF& frame, QWidget* parent)
    : QNMeetingCameraView(frame, Services{}, parent) {}

QNMeetingCameraView::QNMeetingCameraView(const QRectF& frame, Services services, QWidget* parent)
    : QNDialogBaseView(frame, parent), m_services(services) {
    if (!m_services.engine) m_services.engine = VLCameraEngine::sharedInstance();
    if (!m_services.clock) m_services.clock = &nk::media::MediaClock::system();
    m_sink = std::make_shared<PreviewSink>(this, m_services.clock);
    m_sink->m_self = m_sink;
    initAllVariable();
    installAllSubviews();
    installNotification();
    resetCameraPreviewLayer();
}

QNMeetingCameraView::~QNMeetingCameraView() {
    closeCameraPreviewLayer();
    m_sink->detach();
}

const QHash<QString, QSize>& QNMeetingCameraView::mapPixelSizeInfos() {
    static const QHash<QString, QSize> table{
        {QStringLiteral("320*240"), QSize(320, 240)},   {QStringLiteral("352*288"), QSize(352, 288)},
        {QStringLiteral("640*480"), QSize(640, 480)},   {QStringLiteral("1280*720"), QSize(1280, 720)},
        {QStringLiteral("1920*1080"), QSize(1920, 1080)}, {QString::fromUtf8(kCameraOffTitle), QSize(0, 0)},
    };
    return table;
}

QStringList QNMeetingCameraView::sampleRateTitles() {
    return {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("25")};
}

QImage QNMeetingCameraView::videoSetCameraImage() {
    // The picture is one cell, all of its 308 points: a narrower cell would
    // cut its right edge.
    const QNImageSourcePtr source = QNImageSource::sourceWithPath(QString(), QStringLiteral("picCameraSetView"), false);
    const QNImageDataPtr data = source ? source->imageDataWithIndex(0) : nullptr;
    return data ? data->imageData : QImage();
}

std::shared_ptr<QNCameraPreviewDelegate> QNMeetingCameraView::previewDelegate() const { return m_sink; }

int QNMeetingCameraView::previewFramesShown() const { return m_previewFramesShown + m_sink->framesHanded(); }

void QNMeetingCameraView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    installWorkSubviews();
    layoutAllSubviews();
}

void QNMeetingCameraView::installWorkSubviews() {
    QNBaseView* content = containerView();
    const double W = content->frame().width(), H = content->frame().height();
    const double h = std::floor(W / 320 * 240);
    m_videoContainer = new QNBaseView(QRectF(0, H - h, W, h), content);
    m_videoContainer->show();
    m_videoView2 = new QNImageView(m_videoContainer);
    m_videoView2->setGeometry(0, 0, int(W), int(h));
    m_videoView2->setAutoFillBackground(true);
    QPalette palette = m_videoView2->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_videoView2->setPalette(palette);
    m_videoView2->setImage(videoSetCameraImage());
    m_videoView2->show();
    if (m_services.preview == Preview::OpenGL) {
        // The OpenGL preview covers the preview area (frames are y up).
        m_cameraGLView = new MyCameraGLView(QRectF(0, 0, W, h), m_videoContainer);
        m_cameraGLView->setEmptyImage(videoSetCameraImage());
        m_cameraGLView->show();
        m_videoView2->hide();
        m_sink->setOpenGLPreview(m_cameraGLView->previewDelegate());
    }
    const auto caption = [content](const char* text) {
        QNBaseLabel* label = MyCommonView::stringLabelWithRect(QRectF(), QString::fromUtf8(text));
        label->setParent(content);
        label->show();
        return label;
    };
    const auto popup = [this, content]() {
        QNPopUpButton* button = MyCommonView::popupButtonWithRect(QRectF());
        button->setParent(content);
        connect(button, QOverload<int>::of(&QComboBox::activated), this,
                [this, button](int) { popUpButtonDidPopUpOver(button); });
        button->show();
        return button;
    };
    m_labelCamera = caption("视频选择：");
    m_popupCamera = popup();
    m_labelPixelSize = caption("视频分辩率：");
    m_popupPixelSize = popup();
    m_labelSampleRate = caption("视频帧率：");
    m_popupSampleRate = popup();
    updateCurrentCameraInfo();
}

void QNMeetingCameraView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    layoutWorkSubviews();
}

void QNMeetingCameraView::layoutWorkSubviews() {
    if (!m_popupSampleRate) return;
    const double W = containerView()->frame().width(), H = containerView()->frame().height();
    const double h = std::floor(W / 320 * 240);
    const double y1 = H - h - 30 - 24;
    m_videoContainer->setFrame(QRectF(0, H - h, W, h));
    m_labelCamera->setFrame(QRectF(0, y1, 170, 24));
    m_popupCamera->setFrame(QRectF(170, y1, W - 170, 24));
    m_labelPixelSize->setFrame(QRectF(0, y1 - 48, 170, 24));
    m_popupPixelSize->setFrame(QRectF(170, y1 - 48, W - 170, 24));
    m_labelSampleRate->setFrame(QRectF(0, y1 - 96, 170, 24));
    m_popupSampleRate->setFrame(QRectF(170, y1 - 96, W - 170, 24));
}

void QNMeetingCameraView::installNotification() {
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNPopUpButton::kWillPopUpNotification), this, [this](const nk::Notification& n) {
            popUpButtonWillPopUp(n.object.value_or(QVariantMap()).value(QStringLiteral("sender")).value<QObject*>());
        });
}

QString QNMeetingCameraView::currentCameraUniqueName() const { return setting(nk::bridgekeys::kSaveVideoUniqueName); }

void QNMeetingCameraView::updateCurrentCameraInfo() {
    m_currentCameraList = m_services.engine->getCurrentCameraInfos();
    m_currentCameraInfos.clear();
    QHash<QString, int> seen;
    for (const QVariant& entry : m_currentCameraList) {
        if (entry.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap description = entry.toMap();
        const QString name = description.value(QStringLiteral("localizedName")).toString();
        if (name.isEmpty()) continue;
        // Each camera stays choosable: a repeated name gets its number.
        const int n = ++seen[name];
        m_currentCameraInfos.append({n == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(n), description});
    }
    updatePopupCameraCurrentCameraInfo();
    updatePopupPixelSizeCurrentCameraInfo();
    updatePopupSampleRateCurrentCameraInfo();
    checkOldSaveCameraConfigInfos();
}

void QNMeetingCameraView::updatePopupCameraCurrentCameraInfo() {
    QString saved = currentCameraUniqueName();
    QString selected;
    m_popupCamera->clear();
    for (const auto& [name, description] : m_currentCameraInfos) {
        const QString unique = description.value(QStringLiteral("uniqueName")).toString();
        m_popupCamera->addItem(name);
        if (!saved.isEmpty()) {
            if (saved == unique && selected.isEmpty()) selected = name;
        } else if (!unique.isEmpty()) {
            // No camera chosen yet: the first listed one becomes the choice.
            store(nk::bridgekeys::kSaveVideoUniqueName, unique);
            saved = unique;
            selected = name;
        }
    }
    if (selected.isEmpty() && !m_currentCameraInfos.isEmpty()) {
        const QString first = m_currentCameraInfos.first().second.value(QStringLiteral("uniqueName")).toString();
        if (!first.isEmpty()) {
            store(nk::bridgekeys::kSaveVideoUniqueName, first);
            selected = m_currentCameraInfos.first().first;
            resetCameraPreviewLayer();
        }
    }
    if (!selected.isEmpty()) m_popupCamera->setCurrentIndex(m_popupCamera->findText(selected));
    else m_popupCamera->setCurrentIndex(-1);
}

QStringList QNMeetingCameraView::getPopupPixelSizeList(const QString& uniqueName) {
    QStringList titles{QStringLiteral("320*240"), QStringLiteral("352*288"), QStringLiteral("640*480"),
                       QStringLiteral("1280*720"), QStringLiteral("1920*1080"), QString::fromUtf8(kCameraOffTitle)};
    const QSizeF max = m_services.engine->getMaxCameraPixelSize(uniqueName);
    const double maxW = max.width(), maxH = max.height();
    if (352 > maxW || 288 > maxH) titles.removeAll(QStringLiteral("352*288"));
    // Kept unless both sides exceed.
    if (640 > maxW && 480 > maxH) titles.removeAll(QStringLiteral("640*480"));
    if (1280 > maxW || 720 > maxH) titles.removeAll(QStringLiteral("1280*720"));
    if (1920 > maxW || 1080 > maxH) titles.removeAll(QStringLiteral("1920*1080"));
    return titles;
}

void QNMeetingCameraView::updatePopupPixelSizeCurrentCameraInfo(QObject*) {
    const int w = intSetting(nk::bridgekeys::kSaveVideoWidth);
    const int h = intSetting(nk::bridgekeys::kSaveVideoHeight);
    m_popupPixelSize->clear();
    m_popupPixelSize->addItems(getPopupPixelSizeList(currentCameraUniqueName()));
    const int index = m_popupPixelSize->findText(sizeTitle(w, h));
    m_popupPixelSize->setCurrentIndex(index);
    if (index < 0 && m_popupPixelSize->count() > 0) {
        // The saved size is not offered for this camera: the first is applied
        // as if chosen.
        m_popupPixelSize->setCurrentIndex(0);
        applyPixelSizeTitle(m_popupPixelSize->itemText(0));
        resetCameraPreviewLayer();
    }
}

void QNMeetingCameraView::updatePopupSampleRateCurrentCameraInfo() {
    m_popupSampleRate->clear();
    m_popupSampleRate->addItems(sampleRateTitles());
    const int fps = intSetting(nk::centerkeys::kSaveVideoFps);
    if (fps != 0) {
        // A rate that is not offered leaves the pop-up without a selection.
        m_popupSampleRate->setCurrentIndex(m_popupSampleRate->findText(QString::number(fps)));
    } else {
        m_popupSampleRate->setCurrentIndex(m_popupSampleRate->findText(QStringLiteral("15")));
        store(nk::centerkeys::kSaveVideoFps, QStringLiteral("15"));
    }
}

void QNMeetingCameraView::checkOldSaveCameraConfigInfos() {
    if (!m_oldSaveVideoFps) m_oldSaveVideoFps = setting(nk::centerkeys::kSaveVideoFps);
    if (!m_oldSaveVideoWidth) m_oldSaveVideoWidth = setting(nk::bridgekeys::kSaveVideoWidth);
    if (!m_oldSaveVideoHeight) m_oldSaveVideoHeight = setting(nk::bridgekeys::kSaveVideoHeight);
    if (!m_oldSaveVideoUniqueName) m_oldSaveVideoUniqueName = setting(nk::bridgekeys::kSaveVideoUniqueName);
}

QSize QNMeetingCameraView::checkSelectPixelSizeIsCanUsed(const QSize& size) {
    QSize fallback(320, 240);
    if (m_prevSavePixelSize && mapPixelSizeInfos().contains(*m_prevSavePixelSize))
        fallback = mapPixelSizeInfos().value(*m_prevSavePixelSize);
    const int maxW = QNMeetingCenter::userDefaults(QString::fromLatin1(nk::bridgekeys::kExtraVideoMaxWidth)).toInt();
    const int maxH = QNMeetingCenter::userDefaults(QString::fromLatin1(nk::bridgekeys::kExtraVideoMaxHeight)).toInt();
    if (maxW >= size.width() && maxH >= size.height()) return size;
    QNCallNumberUtility::showDismissWarningView(QString::fromUtf8(kLimitMessage), titleContainer());
    return fallback;
}

void QNMeetingCameraView::applyPixelSizeTitle(const QString& title) {
    const QSize size = checkSelectPixelSizeIsCanUsed(mapPixelSizeInfos().value(title));
    const int w = size.width(), h = size.height();
    if (w != 0 && h != 0) {
        store(nk::centerkeys::kOldNoZeroVideoWidth, QString::number(w));
        store(nk::centerkeys::kOldNoZeroVideoHeight, QString::number(h));
    } else {
        // The last size in use is remembered while the camera is off.
        if (intSetting(nk::bridgekeys::kSaveVideoWidth) != 0)
            store(nk::centerkeys::kOldNoZeroVideoWidth, setting(nk::bridgekeys::kSaveVideoWidth));
        if (intSetting(nk::bridgekeys::kSaveVideoHeight) != 0)
            store(nk::centerkeys::kOldNoZeroVideoHeight, setting(nk::bridgekeys::kSaveVideoHeight));
    }
    store(nk::bridgekeys::kSaveVideoWidth, QString::number(w));
    store(nk::bridgekeys::kSaveVideoHeight, QString::number(h));
    m_popupPixelSize->setCurrentIndex(m_popupPixelSize->findText(sizeTitle(w, h)));
    m_prevSavePixelSize.reset();
}

void QNMeetingCameraView::popUpButtonDidPopUpOver(QNPopUpButton* popup) {
    if (!popup) return;
    const QString title = popup->currentText();
    if (title.isEmpty()) return;
    if (popup == m_popupCamera) {
        QString unique;
        for (const auto& [name, description] : m_currentCameraInfos)
            if (name == title) unique = description.value(QStringLiteral("uniqueName")).toString();
        if (!unique.isEmpty() && unique != currentCameraUniqueName()) {
            store(nk::bridgekeys::kSaveVideoUniqueName, unique);
            resetCameraPreviewLayer();
        }
        updatePopupPixelSizeCurrentCameraInfo();
    } else if (popup == m_popupSampleRate) {
        store(nk::centerkeys::kSaveVideoFps, QString::number(title.toInt()));
    } else if (popup == m_popupPixelSize) {
        applyPixelSizeTitle(title);
    }
}

void QNMeetingCameraView::popUpButtonWillPopUp(QObject* sender) {
    if (sender == m_popupPixelSize) m_prevSavePixelSize = m_popupPixelSize->currentText();
    else if (sender == m_popupCamera) updateCurrentCameraInfo();
}

void QNMeetingCameraView::resetCameraPreviewLayer() {
    VLCameraEngine* engine = m_services.engine;
    const QString camera = currentCameraUniqueName();
    const int w = intSetting(nk::bridgekeys::kSaveVideoWidth);
    const int h = intSetting(nk::bridgekeys::kSaveVideoHeight);
    engine->setPreviewDelegate(nullptr);
    // The preview is asked for at 15 frames a second; what shows is paced
    // to the chosen rate.
    if (engine->myStatus() & VLCameraEngine::kStatusPreview) engine->resetCameraPreview(camera, w, h, 15);
    else engine->startCameraPreview(camera, w, h, 15);
    engine->setPreviewDelegate(m_sink);
}

void QNMeetingCameraView::closeCameraPreviewLayer() {
    VLCameraEngine* engine = m_services.engine;
    if (engine->myStatus() & VLCameraEngine::kStatusPreview) {
        engine->setPreviewDelegate(nullptr);
        engine->stopCameraPreview();
    }
    showPlaceholder();
}

void QNMeetingCameraView::showPreviewImage(const QImage& image) {
    if (!m_videoView2) return;
    m_videoView2->setImage(image);
    ++m_previewFramesShown;
}

void QNMeetingCameraView::showPlaceholder() {
    // Without a pixel source the OpenGL preview draws its empty image.
    if (m_cameraGLView) m_cameraGLView->setPixelBuffer(std::nullopt);
    else if (m_videoView2) m_videoView2->setImage(videoSetCameraImage());
}

void QNMeetingCameraView::enterButtonDidPressed(QObject*) {
    closeCameraPreviewLayer();
    if (isCallWindowClose) return;
    isCallWindowClose = true;
    closeWindow();
}

void QNMeetingCameraView::cancelButtonDidPressed(QObject*) {
    const QString fps = setting(nk::centerkeys::kSaveVideoFps);
    const QString width = setting(nk::bridgekeys::kSaveVideoWidth);
    const QString height = setting(nk::bridgekeys::kSaveVideoHeight);
    const QString camera = setting(nk::bridgekeys::kSaveVideoUniqueName);
    if (m_oldSaveVideoFps && *m_oldSaveVideoFps != fps) store(nk::centerkeys::kSaveVideoFps, *m_oldSaveVideoFps);
    if (m_oldSaveVideoWidth && *m_oldSaveVideoWidth != width) {
        store(nk::bridgekeys::kSaveVideoWidth, *m_oldSaveVideoWidth);
        if (m_oldSaveVideoWidth->toInt() != 0) store(nk::centerkeys::kOldNoZeroVideoWidth, *m_oldSaveVideoWidth);
    }
    if (m_oldSaveVideoHeight && *m_oldSaveVideoHeight != height) {
        store(nk::bridgekeys::kSaveVideoHeight, *m_oldSaveVideoHeight);
        if (m_oldSaveVideoHeight->toInt() != 0) store(nk::centerkeys::kOldNoZeroVideoHeight, *m_oldSaveVideoHeight);
    }
    if (m_oldSaveVideoUniqueName && *m_oldSaveVideoUniqueName != camera) {
        store(nk::bridgekeys::kSaveVideoUniqueName, *m_oldSaveVideoUniqueName);
        // The meeting's capture follows the camera put back.
        if (m_services.engine->myStatus() & VLCameraEngine::kStatusCapture) {
            resetCameraPreviewLayer();
            closeCameraPreviewLayer();
        }
    }
    if (isCallWindowClose) return;
    isCallWindowClose = true;
    closeWindow();
}

void QNMeetingCameraView::hideEvent(QHideEvent* event) {
    QNDialogBaseView::hideEvent(event);
    // Only this pane hidden (not its window closing, which the frame handles).
    if (!event->spontaneous() && isHidden() && !m_closedByHide) {
        m_closedByHide = true;
        closeCameraPreviewLayer();
    }
}

void QNMeetingCameraView::showEvent(QShowEvent* event) {
    QNDialogBaseView::showEvent(event);
    if (m_closedByHide) {
        m_closedByHide = false;
        resetCameraPreviewLayer();
    }
}
