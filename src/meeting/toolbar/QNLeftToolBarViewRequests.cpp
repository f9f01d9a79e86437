// The toolbar's presses on the audio, video and hand items and the pending
// requests they leave in my session: the spinner in the item's place, an
// 8 s time-out on nk::Clock, and the error message when my record still
// shows something else by then.

#include "meeting/toolbar/QNLeftToolBarView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "platform/Clock.h"
#include "records/QNUserSession.h"
#include "records/QNUserSessionKeys.h"
#include "records/VLUserInfo.h"
#include "ui/QNPopoverMessageHost.h"
#include "util/ValueConversions.h"

#include <QDateTime>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace request = nk::records::request;

namespace {

const char* const kUserIDProperty = "userID";

const QString& kindName(int kind) {
    static const QString names[] = {request::kHandUp, request::kCamera, request::kMicphone};
    return names[kind];
}

}  // namespace

bool QNLeftToolBarView::checkIsInternetConnectionReachability(QNLeftToolBarItemView* item) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->isMeetingReach()) return true;
    if (item) item->showDismissPopoverErrorsMessage(center->reachabilityStringInfo(), 1);
    return false;
}

bool QNLeftToolBarView::checkIsUIAppDelegateIsNotAllMuteState(QNLeftToolBarItemView* item) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (!center->isAllMuteState()) return true;
    if (item) item->showDismissPopoverForciblyMessage(center->UIAppAllMuteStateStringInfo(), 1);
    return false;
}

bool QNLeftToolBarView::mayUseDevice(const char* flag) const {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto me = center->getUserSessionByID(center->myUserID());
    const QString value = me ? me->statusInfo().value(QString::fromLatin1(flag)).toString() : QString();
    if (!value.isEmpty() && value != QLatin1String("NO")) return true;
    return center->isMyUserRoleOrganizer() || center->isMyUserRoleLecturer();
}

void QNLeftToolBarView::leftItemButtonTouchUpInside(QNLeftToolBarItemView* item) {
    if (!item) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    if (me == 0) {
        item->showDismissPopoverErrorsMessage(QStringLiteral("用户标识不能为空，请先确认用户是否已经入会"), 1);
        return;
    }
    const auto session = center->getUserSessionByID(me);
    const std::shared_ptr<VLUserInfo> info = session ? session->userInfo() : nullptr;
    const bool staff = center->isMyUserRoleOrganizer() || center->isMyUserRoleLecturer();
    switch (item->itemTag()) {
    case 1:
    case 3: {
        if (!mayUseDevice(item->itemTag() == 1 ? "micphoneButton" : "telphoneButton")) return;
        if (!checkIsInternetConnectionReachability(item)) return;
        if (item->itemState() == 1) {
            if (center->managerUserAudioTouchUpInside(false, me)) startMicphoneAnimating(false);
            return;
        }
        if (!staff && !checkIsUIAppDelegateIsNotAllMuteState(item)) return;
        if (center->managerUserAudioTouchUpInside(true, me)) startMicphoneAnimating(true);
        return;
    }
    case 4:
        if (!mayUseDevice("cameraButton")) return;
        if (!checkIsInternetConnectionReachability(item)) return;
        if (!info || !info->hasCamera()) return;
        if (info->isCameraOpen()) {
            center->closeUserCamera(me);
            startCameraAnimating(false);
        } else {
            center->openUserCamera(me);
            startCameraAnimating(true);
        }
        return;
    case 7: {
        if (!checkIsInternetConnectionReachability(item)) return;
        const bool raise = !(info && info->isHandup());
        if (QNMeetingManager* manager = center->broadcastManager()) raise ? manager->handUp(QString()) : manager->handDown();
        startHandUpAnimating(raise);
        return;
    }
    default: return;
    }
}

QNLeftToolBarItemView* QNLeftToolBarView::requestItem(Request kind) const {
    switch (kind) {
    case Request::HandUp: return m_hand;
    case Request::Camera: return m_video;
    case Request::Micphone: return m_audio;
    }
    return nullptr;
}

void QNLeftToolBarView::startRequest(Request kind, bool wantOpen) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    if (me == 0) return;
    if (const auto session = center->getUserSessionByID(me)) {
        QVariantMap& status = session->statusInfo();
        const QString& name = kindName(int(kind));
        if (!status.contains(request::key(name, request::kWantToOpen, true))) {
            status.insert(request::key(name, request::kWorkDate, true), QDateTime::currentDateTime());
            status.insert(request::key(name, request::kWantToOpen, true),
                          wantOpen ? QStringLiteral("1") : QStringLiteral("0"));
            // The QTimer is the request's handle in the record (the session
            // stops and deletes it when it drops the record); its 8 s run on
            // nk::Clock, whose calls also fire inside modal dialogs.
            auto* timer = new QTimer(this);
            timer->setSingleShot(true);
            timer->setInterval(kRequestTimeOutMs);
            timer->setProperty(kUserIDProperty, QString::number(me));
            status.insert(request::key(name, request::kDoTimeOut, true), QNUserSession::timerEntry(timer));
            status.insert(request::key(name, request::kRunLoop, true),
                          QVariant::fromValue<QObject*>(QThread::currentThread()));
            QPointer<QTimer> guard(timer);
            nk::Clock::current().after(kRequestTimeOutMs, timer, [this, guard, kind] {
                if (guard) requestTimeOut(kind, guard.data());
            });
        }
    }
    if (QNLeftToolBarItemView* item = requestItem(kind)) item->startAnimation();
}

void QNLeftToolBarView::stopRequest(Request kind) {
    QNLeftToolBarItemView* item = requestItem(kind);
    if (item) item->stopAnimation();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto session = center->myUserID() == 0 ? nullptr : center->getUserSessionByID(center->myUserID());
    if (!session) return;
    session->cleanStatusInfoRequest(kindName(int(kind)), true);
    if (item) item->stopAnimation();
}

void QNLeftToolBarView::requestTimeOut(Request kind, QTimer* timer) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 id = timer ? longLongValue(timer->property(kUserIDProperty)) : 0;
    const auto session = id == 0 ? nullptr : center->getUserSessionByID(id);
    if (!session) return;
    const QString& name = kindName(int(kind));
    const QString want = request::key(name, request::kWantToOpen, true);
    const QVariantMap& status = session->statusInfo();
    // A record that went, or a later one with its own timer, is not this one's.
    if (!status.contains(want) ||
        QNUserSession::timerFromEntry(status.value(request::key(name, request::kDoTimeOut, true))) != timer)
        return;
    const bool wanted = boolValue(status.value(want));
    bool reached = false;
    const std::shared_ptr<VLUserInfo> info = session->userInfo();
    switch (kind) {
    case Request::HandUp: reached = info && info->isHandup() == wanted; break;
    case Request::Camera: reached = info && info->isCameraOpen() == wanted; break;
    case Request::Micphone:
        if (session->isUserTypeTelephone()) {
            const auto phone = center->getUserSessionByID(session->userPhoneID());
            reached = phone && phone->userInfo() && phone->userInfo()->isMicrophoneOpen() == wanted;
        } else {
            reached = info && info->isMicrophoneOpen() == wanted;
        }
        break;
    }
    if (!reached) {
        static const QString texts[] = {QStringLiteral("您的举手广播操作超时"), QStringLiteral("您的视频广播操作超时"),
                                        QStringLiteral("您的音频广播操作超时")};
        if (QNLeftToolBarItemView* item = requestItem(kind))
            item->showDismissPopoverMessageAlways(texts[int(kind)], QNPopoverMessageHost::errorsColor(), 1);
    }
    stopRequest(kind);
}

void QNLeftToolBarView::startHandUpAnimating(bool wantOpen) { startRequest(Request::HandUp, wantOpen); }
void QNLeftToolBarView::startCameraAnimating(bool wantOpen) { startRequest(Request::Camera, wantOpen); }
void QNLeftToolBarView::startMicphoneAnimating(bool wantOpen) { startRequest(Request::Micphone, wantOpen); }
void QNLeftToolBarView::stopHandUpAnimating(bool) { stopRequest(Request::HandUp); }
void QNLeftToolBarView::stopCameraAnimating(bool) { stopRequest(Request::Camera); }
void QNLeftToolBarView::stopMicphoneAnimating(bool) { stopRequest(Request::Micphone); }
void QNLeftToolBarView::handUpTimeOut(QTimer* timer) { requestTimeOut(Request::HandUp, timer); }
void QNLeftToolBarView::cameraTimeOut(QTimer* timer) { requestTimeOut(Request::Camera, timer); }
void QNLeftToolBarView::micphoneTimeOut(QTimer* timer) { requestTimeOut(Request::Micphone, timer); }
