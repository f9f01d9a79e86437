// The participant row's pending requests: a host request to lower a hand or
// switch a camera, microphone or telephone line shows a spinner in place of
// the button and is recorded in the participant's session as the list's
// QNPendingRequest of its kind, with its 8 s time-out. A refresh that finds
// the wanted state ends it quietly; the time-out asks the request once more
// and otherwise shows the kind's message at the row. A request on my own row
// is repeated on the toolbar's item.

#include "meeting/participants/QNContactViewCell.h"

#include "center/QNMeetingCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseView.h"
#include "ui/QNProgressIndicator.h"
#include "ui/QNStateButton.h"

#include <QPointer>

namespace {

void showAndSpin(QNProgressIndicator* spinner) {
    if (!spinner) return;
    spinner->show();
    spinner->raise();
    spinner->startAnimation();
}

void stopAndHide(QNProgressIndicator* spinner) {
    if (!spinner) return;
    spinner->stopAnimation();
    spinner->hide();
}

void setShown(QWidget* view, bool shown) {
    if (view) view->setVisible(shown);
}

}  // namespace

void QNContactViewCell::showRequestSpinners(Request kind) {
    switch (kind) {
    case Request::HandUp:
        setShown(m_handUpButton, false);
        showAndSpin(m_handUpIndicator);
        break;
    case Request::Camera:
        setShown(m_cameraButton, false);
        setShown(m_hoverCareamButton, false);
        showAndSpin(m_cameraIndicator);
        setShown(m_hoverCameraSuperProcess, true);
        showAndSpin(m_hoverCameraIndicator);
        break;
    case Request::Micphone:
        for (QWidget* view : std::initializer_list<QWidget*>{m_micphoneButton, m_telphoneButton,
                                                             m_hoverMicphoneButton, m_hoverTelphoneButton})
            setShown(view, false);
        showAndSpin(m_micphoneIndicator);
        setShown(m_hoverMicphoneSuperProcess, true);
        showAndSpin(m_hoverMicphoneIndicator);
        break;
    }
}

void QNContactViewCell::startRequest(Request kind, bool wantOpen) {
    const auto found = session();
    showRequestSpinners(kind);
    if (found) {
        const qint64 id = m_userID;
        QPointer<QNContactViewCell> self(this);
        found->addPendingRequest(
            false, kind, wantOpen, [id, kind](bool wanted) { return isRequestFulfilled(id, kind, wanted); },
            [self, id](QNPendingRequest& request) {
                // A row that went takes its time-outs along.
                if (self) self->requestTimeOut(id, request);
            });
    }
    if (m_userID != 0 && m_userID == QNMeetingCenter::sharedInstance()->myUserID()) repeatOnToolBar(kind, true, wantOpen);
}

void QNContactViewCell::restoreRequestButtons(Request kind) {
    const auto found = session();
    const std::shared_ptr<VLUserInfo> info = found ? found->userInfo() : nullptr;
    switch (kind) {
    case Request::HandUp:
        if (info && info->isHandup()) setShown(m_handUpButton, true);
        stopAndHide(m_handUpIndicator);
        break;
    case Request::Camera:
        if (info && info->hasCamera()) {
            setShown(m_cameraButton, true);
            setShown(m_hoverCareamButton, true);
        }
        stopAndHide(m_cameraIndicator);
        stopAndHide(m_hoverCameraIndicator);
        setShown(m_hoverCameraSuperProcess, false);
        break;
    case Request::Micphone: {
        const bool telephone =
            found && (found->isUserTypeTelephone() ||
                      (found->userPhoneID() != 0 &&
                       QNMeetingCenter::sharedInstance()->getUserSessionByID(found->userPhoneID()) != nullptr));
        const bool microphone = !telephone && info && info->hasMicrophone();
        setShown(m_telphoneButton, telephone);
        setShown(m_hoverTelphoneButton, telephone);
        setShown(m_micphoneButton, microphone);
        setShown(m_hoverMicphoneButton, microphone);
        stopAndHide(m_micphoneIndicator);
        stopAndHide(m_hoverMicphoneIndicator);
        setShown(m_hoverMicphoneSuperProcess, false);
        break;
    }
    }
}

void QNContactViewCell::stopRequest(Request kind, bool wantOpen) {
    if (const auto found = session()) found->cleanStatusInfoRequest(kind, false);
    restoreRequestButtons(kind);
    if (m_userID != 0 && m_userID == QNMeetingCenter::sharedInstance()->myUserID())
        repeatOnToolBar(kind, false, wantOpen);
}

bool QNContactViewCell::isRequestFulfilled(qint64 userID, Request kind, bool wanted) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto found = center->getUserSessionByID(userID);
    const std::shared_ptr<VLUserInfo> info = found ? found->userInfo() : nullptr;
    if (!info) return false;
    switch (kind) {
    case Request::HandUp: return info->isHandup() == wanted;
    case Request::Camera: return info->isCameraOpen() == wanted;
    case Request::Micphone: {
        // A telephone participant's line is its microphone; a paired line
        // also counts, as the row's refresh counts it.
        if (info->isMicrophoneOpen() == wanted) return true;
        if (found->userPhoneID() == 0) return false;
        const auto phone = center->getUserSessionByID(found->userPhoneID());
        return phone && phone->userInfo() && phone->userInfo()->isMicrophoneOpen() == wanted;
    }
    }
    return false;
}

void QNContactViewCell::requestTimeOut(qint64 userID, const QNPendingRequest& request) {
    const auto found = userID == 0 ? nullptr : QNMeetingCenter::sharedInstance()->getUserSessionByID(userID);
    // A request that went, or a later one of the kind, is not this one's.
    if (!found || found->pendingRequest(request.kind(), false).get() != &request) return;
    const Request kind = request.kind();
    const bool wanted = request.wantOpen();
    if (!request.isFulfilled()) {
        static const QString texts[] = {QStringLiteral("取消举手操作超时"), QStringLiteral("视频广播操作超时"),
                                        QStringLiteral("您的音频广播操作超时")};
        // Shown also while a region of the main window is in view full
        // screen; the new message closes the row's earlier one and takes
        // over its blinking frame.
        m_messageIgnoresFullScreen = true;
        showDismissPopoverErrorsMessage(texts[int(kind)], 2);
        m_messageIgnoresFullScreen = false;
    }
    stopRequest(kind, wanted);
}

void QNContactViewCell::startHandUpAnimating(bool wantOpen) { startRequest(Request::HandUp, wantOpen); }
void QNContactViewCell::stopHandUpAnimating(bool wantOpen) { stopRequest(Request::HandUp, wantOpen); }
void QNContactViewCell::startCameraAnimating(bool wantOpen) { startRequest(Request::Camera, wantOpen); }
void QNContactViewCell::stopCameraAnimating(bool wantOpen) { stopRequest(Request::Camera, wantOpen); }
void QNContactViewCell::startMicphoneAnimating(bool wantOpen) { startRequest(Request::Micphone, wantOpen); }
void QNContactViewCell::stopMicphoneAnimating(bool wantOpen) { stopRequest(Request::Micphone, wantOpen); }
void QNContactViewCell::handUpTimeOut(const QNPendingRequest& request) { requestTimeOut(m_userID, request); }
void QNContactViewCell::cameraTimeOut(const QNPendingRequest& request) { requestTimeOut(m_userID, request); }
void QNContactViewCell::micphoneTimeOut(const QNPendingRequest& request) { requestTimeOut(m_userID, request); }

// The toolbar keeps its own record of my request under the "ToolBar" keys;
// the first recorded (from the row or the toolbar) stands, and a stop on my
// row ends it together with the item's spinner.
void QNContactViewCell::repeatOnToolBar(Request kind, bool start, bool wantOpen) {
    m_paneContext.repeatRequestOnToolbar(kind, start, wantOpen);
}
