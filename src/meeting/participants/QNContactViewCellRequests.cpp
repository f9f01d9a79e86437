// The participant row's pending requests: a host request to lower a hand or
// switch a camera, microphone or telephone line shows a spinner in place of
// the button and is recorded in the participant's session ("HandUpWantToOpen"
// and its "WorkDate", "DoTimeOut", "RunLoop" companions) with an 8.0 s
// one-shot timer. A refresh that finds the wanted state ends it quietly; the
// time-out looks once more and otherwise shows the kind's message at the
// row. A request on my own row is repeated on the toolbar's item.

#include "meeting/participants/QNContactViewCell.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "records/QNUserSession.h"
#include "records/QNUserSessionKeys.h"
#include "records/VLUserInfo.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseView.h"
#include "ui/QNProgressIndicator.h"
#include "ui/QNStateButton.h"
#include "util/ValueConversions.h"

#include <QDateTime>
#include <QThread>
#include <QTimer>

namespace request = nk::records::request;

namespace {

const char* const kUserIDProperty = "userID";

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

namespace {

const QString& kindName(int kind) {
    static const QString names[] = {request::kHandUp, request::kCamera, request::kMicphone};
    return names[kind];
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
        QVariantMap& status = found->statusInfo();
        const QString& name = kindName(int(kind));
        if (!status.contains(request::key(name, request::kWantToOpen))) {
            status.insert(request::key(name, request::kWorkDate), QDateTime::currentDateTime());
            status.insert(request::key(name, request::kWantToOpen), wantOpen ? QStringLiteral("1") : QStringLiteral("0"));
            // Owned by the row: a row that goes takes its timers along.
            auto* timer = new QTimer(this);
            timer->setSingleShot(true);
            timer->setProperty(kUserIDProperty, QString::number(m_userID));
            connect(timer, &QTimer::timeout, this, [this, timer, kind] { requestTimeOut(kind, timer); });
            status.insert(request::key(name, request::kDoTimeOut), QNUserSession::timerEntry(timer));
            timer->start(kRequestTimeOutMs);
            status.insert(request::key(name, request::kRunLoop), QVariant::fromValue<QObject*>(QThread::currentThread()));
        }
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
    if (const auto found = session()) found->cleanStatusInfoRequest(kindName(int(kind)), false);
    restoreRequestButtons(kind);
    if (m_userID != 0 && m_userID == QNMeetingCenter::sharedInstance()->myUserID())
        repeatOnToolBar(kind, false, wantOpen);
}

void QNContactViewCell::requestTimeOut(Request kind, QTimer* timer) {
    const qint64 id = timer ? longLongValue(timer->property(kUserIDProperty)) : 0;
    const auto found = id == 0 ? nullptr : QNMeetingCenter::sharedInstance()->getUserSessionByID(id);
    if (!found) return;
    const QString want = request::key(kindName(int(kind)), request::kWantToOpen);
    if (!found->statusInfo().contains(want)) return;
    const bool wanted = boolValue(found->statusInfo().value(want));
    const std::shared_ptr<VLUserInfo> info = found->userInfo();
    bool reached = false;
    if (info) {
        switch (kind) {
        case Request::HandUp: reached = info->isHandup() == wanted; break;
        case Request::Camera: reached = info->isCameraOpen() == wanted; break;
        case Request::Micphone: {
            // A telephone participant's line is its microphone; a paired
            // line also counts, as the row's refresh counts it.
            reached = info->isMicrophoneOpen() == wanted;
            if (!reached && found->userPhoneID() != 0) {
                const auto phone = QNMeetingCenter::sharedInstance()->getUserSessionByID(found->userPhoneID());
                reached = phone && phone->userInfo() && phone->userInfo()->isMicrophoneOpen() == wanted;
            }
            break;
        }
        }
    }
    if (!reached) {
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
void QNContactViewCell::handUpTimeOut(QTimer* timer) { requestTimeOut(Request::HandUp, timer); }
void QNContactViewCell::cameraTimeOut(QTimer* timer) { requestTimeOut(Request::Camera, timer); }
void QNContactViewCell::micphoneTimeOut(QTimer* timer) { requestTimeOut(Request::Micphone, timer); }

// The toolbar keeps its own record of my request under the "ToolBar" keys;
// the first recorded (from the row or the toolbar) stands, and a stop on my
// row ends it together with the item's spinner.
void QNContactViewCell::repeatOnToolBar(Request kind, bool start, bool wantOpen) {
    auto* view = dynamic_cast<QNMeetingWindowView2*>(QNMeetingDelegate::sharedInstance()->meetingView());
    QNLeftToolBarView* toolbar = view ? view->leftToolBarView() : nullptr;
    if (!toolbar) return;
    switch (kind) {
    case Request::HandUp: start ? toolbar->startHandUpAnimating(wantOpen) : toolbar->stopHandUpAnimating(wantOpen); break;
    case Request::Camera: start ? toolbar->startCameraAnimating(wantOpen) : toolbar->stopCameraAnimating(wantOpen); break;
    case Request::Micphone:
        start ? toolbar->startMicphoneAnimating(wantOpen) : toolbar->stopMicphoneAnimating(wantOpen);
        break;
    }
}
