// The toolbar's presses on the audio, video and hand items and the pending
// requests they leave in my session: the spinner in the item's place, the
// request's 8 s time-out, and the error message when my record still shows
// something else by then.

#include "meeting/toolbar/QNLeftToolBarView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNPopoverMessageHost.h"

#include <QPointer>

// With a null item the boolean is the only answer. The message follows the item's visibility
// rules, so a false can also come without anything on screen.
bool QNLeftToolBarView::checkIsInternetConnectionReachability(QNLeftToolBarItemView* item) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->isMeetingReach()) return true;
    if (item) item->showDismissPopoverErrorsMessage(center->reachabilityStringInfo(), 1);
    return false;
}

// Looks at the mute-all state alone, not at my role; the caller has to let host and presenter past
// before asking.
bool QNLeftToolBarView::checkIsUIAppDelegateIsNotAllMuteState(QNLeftToolBarItemView* item) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (!center->isAllMuteState()) return true;
    if (item) item->showDismissPopoverForciblyMessage(center->UIAppAllMuteStateStringInfo(), 1);
    return false;
}

// The flag passes on any non-empty text other than exactly "NO". A missing session or a missing
// key both end as an empty string, and then the role alone decides.
bool QNLeftToolBarView::mayUseDevice(const char* flag) const {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto me = center->getUserSessionByID(center->myUserID());
    const QString value = me ? me->statusInfo().value(QString::fromLatin1(flag)).toString() : QString();
    if (!value.isEmpty() && value != QLatin1String("NO")) return true;
    return center->isMyUserRoleOrganizer() || center->isMyUserRoleLecturer();
}

// The order of the checks decides what the user sees: permission comes before reach, so someone
// who may not use a device gets no network message either. The mute-all check comes last and only
// on the way to opening the microphone.
void QNLeftToolBarView::leftItemButtonTouchUpInside(QNLeftToolBarItemView* item) {
    if (!item) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    if (me == 0) {
        item->showDismissPopoverErrorsMessage(QStringLiteral("用户标识不能为空，请先确认用户是否已经入会"), 1);
        return;
    }
    const auto session = center->getUserSessionByID(me);
    // Stays null without a session or record. The camera case then gives up, while the hand case
    // reads it as a lowered hand.
    const std::shared_ptr<VLUserInfo> info = session ? session->userInfo() : nullptr;
    const bool staff = center->isMyUserRoleOrganizer() || center->isMyUserRoleLecturer();
    switch (item->itemTag()) {
    case 1:
    case 3: {
        if (!mayUseDevice(item->itemTag() == 1 ? "micphoneButton" : "telphoneButton")) return;
        if (!checkIsInternetConnectionReachability(item)) return;
        // The direction comes from the state the item shows, whereas camera and hand read my
        // record. Closing returns before the mute-all check, so an attendee can still switch the
        // microphone off under mute-all.
        if (item->itemState() == 1) {
            // The spinner starts only when the call reports success; otherwise no request is
            // recorded and the item stays pressable.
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
        // A machine without a camera, or a missing record, ends the press without a message.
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
        // The wish is the opposite of the record: hand up gives false and handDown, hand down or
        // no record gives true and handUp.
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

// Static and keyed by user id, so the answer concerns the session that asked and needs no living
// toolbar. A missing record is never fulfilled, not even for a wanted "closed": absent data must
// not pass for a microphone that went off.
bool QNLeftToolBarView::isRequestFulfilled(qint64 userID, Request kind, bool wanted) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto session = center->getUserSessionByID(userID);
    const std::shared_ptr<VLUserInfo> info = session ? session->userInfo() : nullptr;
    switch (kind) {
    case Request::HandUp: return info && info->isHandup() == wanted;
    case Request::Camera: return info && info->isCameraOpen() == wanted;
    case Request::Micphone:
        // For a telephone session the microphone state is read from the session of the bound
        // phone, not from the user's own record. If that phone session is gone the request counts
        // as unfulfilled.
        if (session && session->isUserTypeTelephone()) {
            const auto phone = center->getUserSessionByID(session->userPhoneID());
            return phone && phone->userInfo() && phone->userInfo()->isMicrophoneOpen() == wanted;
        }
        return info && info->isMicrophoneOpen() == wanted;
    }
    return false;
}

void QNLeftToolBarView::startRequest(Request kind, bool wantOpen) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    if (me == 0) return;
    if (const auto session = center->getUserSessionByID(me)) {
        // The time-out runs on nk::Clock, whose calls also fire inside modal
        // dialogs; the request goes with the session's clean.
        QPointer<QNLeftToolBarView> self(this);
        // The leading true is also passed to pendingRequest and cleanStatusInfoRequest below; the
        // three must agree to address the same request. The request lives in the session and can
        // outlast this view, hence the static predicate without "this" and the guarded pointer in
        // the time-out.
        session->addPendingRequest(
            true, kind, wantOpen, [me, kind](bool wanted) { return isRequestFulfilled(me, kind, wanted); },
            [self, me](QNPendingRequest& request) {
                if (self) self->requestTimeOut(me, request);
            });
    }
    if (QNLeftToolBarItemView* item = requestItem(kind)) item->startAnimation();
}

// The spinner is stopped before the session is looked up, so it also ends when my user id is 0 or
// my session is already gone.
void QNLeftToolBarView::stopRequest(Request kind) {
    QNLeftToolBarItemView* item = requestItem(kind);
    if (item) item->stopAnimation();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto session = center->myUserID() == 0 ? nullptr : center->getUserSessionByID(center->myUserID());
    if (!session) return;
    session->cleanStatusInfoRequest(kind, true);
}

// Compares addresses, not kinds: if a camera request was ended and a new one started, the old
// one's time-out finds a different object and leaves the new request and its spinner alone.
void QNLeftToolBarView::requestTimeOut(qint64 userID, const QNPendingRequest& request) {
    const auto session = userID == 0 ? nullptr : QNMeetingCenter::sharedInstance()->getUserSessionByID(userID);
    // A request that went, or a later one of the kind, is not this one's.
    if (!session || session->pendingRequest(request.kind(), true).get() != &request) return;
    if (!request.isFulfilled()) {
        // Indexed by the numeric value of the kind, so the texts must keep the enumerators' order:
        // hand, camera, microphone. A new kind needs its text here as well.
        static const QString texts[] = {QStringLiteral("您的举手广播操作超时"), QStringLiteral("您的视频广播操作超时"),
                                        QStringLiteral("您的音频广播操作超时")};
        if (QNLeftToolBarItemView* item = requestItem(request.kind()))
            item->showDismissPopoverMessageAlways(texts[int(request.kind())], QNPopoverMessageHost::errorsColor(), 1);
    }
    // Runs last because it removes the request from the session; the reference may be invalid
    // afterwards and must not be read again.
    stopRequest(request.kind());
}

void QNLeftToolBarView::startHandUpAnimating(bool wantOpen) { startRequest(Request::HandUp, wantOpen); }
void QNLeftToolBarView::startCameraAnimating(bool wantOpen) { startRequest(Request::Camera, wantOpen); }
void QNLeftToolBarView::startMicphoneAnimating(bool wantOpen) { startRequest(Request::Micphone, wantOpen); }
void QNLeftToolBarView::stopHandUpAnimating(bool) { stopRequest(Request::HandUp); }
void QNLeftToolBarView::stopCameraAnimating(bool) { stopRequest(Request::Camera); }
void QNLeftToolBarView::stopMicphoneAnimating(bool) { stopRequest(Request::Micphone); }
// The kind is taken from the request, not from the method called, so all three time-outs behave
// alike.
void QNLeftToolBarView::handUpTimeOut(qint64 userID, const QNPendingRequest& request) { requestTimeOut(userID, request); }
void QNLeftToolBarView::cameraTimeOut(qint64 userID, const QNPendingRequest& request) { requestTimeOut(userID, request); }
void QNLeftToolBarView::micphoneTimeOut(qint64 userID, const QNPendingRequest& request) {
    requestTimeOut(userID, request);
}
