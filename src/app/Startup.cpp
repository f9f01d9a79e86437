/*
 * Connects the layers at launch. start() puts message logging and the main-thread helpers in
 * place, then gives each call interface the object that answers it. Where a shared object already
 * implements the interface it is installed directly; otherwise an adapter, some of them defined
 * here, translates the calls. The interfaces are handed plain pointers, so the adapters are
 * function-local statics that outlive start().
 */
#include "Startup.h"

#include "app/QNApplicationUpdater.h"
#include "app/QNScreenSaverHelper.h"

#include "bridge/QNMeetingManager.h"
#include "center/CenterDocumentCalls.h"
#include "center/QNMeetingCenter.h"
#include "center/QNMeetingUtility.h"
#include "center/QuickLoginCalls.h"
#include "diagnosis/FileUtil.h"
#include "dispatch/DispatchShellCalls.h"
#include "dispatch/QNMeetingDelegate.h"
#include "document/DocumentRecords.h"
#include "document/VLDocManager.h"
#include "media/MediaCaptureCalls.h"
#include "media/QNDesktopEngine.h"
#include "media/VLASStreamRender.h"
#include "media/VLCameraEngine.h"
#include "media/VLCameraRender.h"
#include "media/VLVideoRender.h"
#include "meeting/dialogs/QNHandUpViewController.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "center/AnchoredBannerCalls.h"
#include "ui/QNDismissAlertController.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/TestReset.h"
#include "util/QNDispatchThreadHelp.h"

namespace nk::app {

namespace {

// The banner over a dialog's control, as the state center asks for it.
class AnchoredBanner final : public AnchoredBannerCalls {
public:
    QObject* showDismissAlertMessage(const QString& message, quint32 textColor, quint32 backgroundColor,
                                     QObject* control, float position) override {
        // Null and objects that are not widgets both fail the cast; the caller then gets nullptr
        // and no banner is shown.
        auto* view = qobject_cast<QWidget*>(control);
        if (!view) return nullptr;
        QFont font;
        font.setPointSizeF(13);
        // fromRgba() keeps the top byte as alpha, so 0x80000000 is black at alpha 128.
        // Constructing a QColor directly from the number would drop the alpha and make it opaque.
        return QNDismissAlertController::showDismissAlertMessage(message, &font, QColor::fromRgba(textColor),
                                                                 QColor::fromRgba(backgroundColor), view,
                                                                 QNVerticalAt{position}, 3.0);
    }
};

// The post-join check's quick login, run by the quick-login utility.
class CenterQuickLogin final : public QuickLoginCalls {
public:
    bool recontentLoginOperation(qint32 clientType, const QString& userName, const QString& password, Success success,
                                 Refusal refusal, Failure failure) override {
        // The wrappers drop the request id, for which the center's callbacks have no parameter,
        // and skip a callback that was left empty. They capture copies, not references, so they do
        // not depend on this call's parameters after it returns.
        return QNMeetingUtility::sharedUtility().recontentLoginOperation(
            clientType, userName, password,
            [success](QNMeetingUtility::RequestId, const QVariantMap& answer) {
                if (success) success(answer);
            },
            [refusal](QNMeetingUtility::RequestId, const QVariantMap& answer, qint64 code) {
                if (refusal) refusal(answer, code);
            },
            [failure](QNMeetingUtility::RequestId, const QString& error) {
                if (failure) failure(error);
            });
    }
    QString errorMessage(const QVariant& answer) override {
        // An answer without a message gives an empty string, since this interface has no way to
        // return an absent value.
        return QNMeetingUtility::errorMessage(answer).value_or(QString());
    }
};

// The engine's upgrade notice, handed to the updater.
class UpdaterNotice : public UpgradeNoticeCalls {
public:
    void OnUpgradeNotify(const QString& downloadUrl) override {
        // The updater is looked up when a notice arrives, so installing this object does not
        // create it.
        QNApplicationUpdater::sharedInstance().OnUpgradeNotify(downloadUrl);
    }
};

bool s_started = false;

}  // namespace

bool hasStarted() { return s_started; }

void start() {
    // The static initialiser registers the reset once, however often start() runs; the comma
    // expression only supplies a value to store. The reset clears the flag alone and leaves the
    // installed interfaces in place.
    static const bool registered =
        (nk::addTestReset("nk::app::start", nk::TestResetKind::Service, [] { s_started = false; }), true);
    (void)registered;
    // Set before the work below, so hasStarted() is already true while the interfaces are being
    // installed.
    s_started = true;
    nk::log::installQtMessageHandler();
    // Called, like the next line, only so that the instance exists from here on; the result is not
    // needed.
    nk::MainDispatcher::instance();
    QNDispatchThreadHelp::sharedInstance();
    // Upward calls of the lower layers, then the engine bridge.
    FileUtil::registerWithBridge();
    VideoRenderCalls::install(VLVideoRender::sharedInstance());
    DesktopShareRenderCalls::install(VLASStreamRender::sharedInstance());
    CameraCaptureCalls::install(VLCameraEngine::sharedInstance());
    CameraRenderCalls::install(VLCameraRender::sharedInstance());
    DesktopCaptureCalls::install(QNDesktopEngine::sharedInstance());
    // One object answers the center for both capture engines, my own camera
    // start's consent (allowCaptureStart) included.
    static MediaCaptureCalls captureCalls(VLCameraEngine::sharedInstance(), QNDesktopEngine::sharedInstance());
    CameraEngineCalls::install(&captureCalls);
    DesktopEngineCalls::install(&captureCalls);
    LodEngineRequests::install(QNMeetingManager::sharedInstance());
    MeetingCenterQueries::install(QNMeetingCenter::sharedInstance());
    // Built on the first start() only. A second run, as after a test reset, installs the same
    // object again, which holds for the other local statics here too.
    static CenterQuickLogin centerQuickLogin;
    QuickLoginCalls::install(&centerQuickLogin);
    static CenterDocumentCalls centerDocuments;
    DocumentCenterCalls::install(&centerDocuments);
    MeetingDispatchCalls::install(QNMeetingDelegate::sharedInstance());
    static UpdaterNotice updaterNotice;
    UpgradeNoticeCalls::install(&updaterNotice);
    static DocumentRecords documentRecords;
    DocumentRecordCalls::install(&documentRecords);
    DocumentManagerCalls::install(VLDocManager::shareDocumentManager());
    // From here on, keep-awake requests made through the interface reach the helper's
    // setIdleTimerDisabled().
    KeepAwakeCalls::install(QNScreenSaverHelper::sharedInstance());
    // Raised hands become desktop notices (delivered by the application delegate).
    HandUpListCalls::install(QNHandUpViewController::sharedInstance());
    static AnchoredBanner anchoredBanner;
    AnchoredBannerCalls::install(&anchoredBanner);
    // The multi-view title manager: the show-mode bits for the bridge, the
    // zoom reset and table for the document layer.
    MultiViewCalls::install(QNMultiTitleViewManage::sharedInstance());
    // The same manager answers this second interface, so the bridge and the document layer work on
    // one object.
    MultiTitleCalls::install(QNMultiTitleViewManage::sharedInstance());
}

}  // namespace nk::app
