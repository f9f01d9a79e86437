// The participant row's content, recomputed from the participant's session
// at every hand-out of the row: the client-type icon, which state buttons
// show, which are on and which accept clicks, their images, the name and
// the role suffix, and the permission flags the hover bar reads.

#include "meeting/participants/QNContactViewCell.h"

#include "center/QNMeetingCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNProgressIndicator.h"
#include "ui/QNStateButton.h"
#include "util/ValueConversions.h"

#include <LqRoutine/UserInfo.h>


namespace {

// The permission flags are stored as these strings, not as booleans, so a reader has to compare
// with the same text.
const QString kYes = QStringLiteral("YES");
const QString kNo = QStringLiteral("NO");

// Accepts null. isHidden reports the widget's own flag and not that of its ancestors, so a spinner
// inside a hidden hover bar is still stopped.
void stopAndHide(QNProgressIndicator* spinner) {
    if (!spinner || spinner->isHidden()) return;
    spinner->stopAnimation();
    spinner->hide();
}

// Null is accepted because the hover bar's widgets may not exist for this row.
void setShown(QWidget* view, bool shown) {
    if (view) view->setVisible(shown);
}

// A device without a pending request: its spinners stop, the row's button,
// its hover twin and the twin's pill show while the device is there.
void settleIdleDevice(QNProgressIndicator* spinner, QNProgressIndicator* hoverSpinner, QWidget* pill,
                      QWidget* button, QWidget* twin, bool has) {
    // The spinners stop before the buttons return, so a button and its spinner do not show
    // together. With has = false the button, its twin and the pill all end up hidden.
    stopAndHide(spinner);
    if (hoverSpinner && !hoverSpinner->isHidden()) {
        stopAndHide(hoverSpinner);
        setShown(pill, false);
    }
    setShown(button, has);
    setShown(twin, has);
    setShown(pill, has);
}

void writeFlag(QNUserSession* mine, const char* key, bool yes) {
    if (mine) mine->statusInfo().insert(QString::fromLatin1(key), yes ? kYes : kNo);
}

}  // namespace

// Without a participant, a session or a convertible record the row keeps its previous content. The
// work step comes before the privilege step: the first decides what is shown and selected, the
// second what accepts clicks. The hover bar is settled last.
void QNContactViewCell::reloadCellContentViewUIState() {
    if (m_userID == 0) return;
    const auto found = session();
    if (!found) return;
    UserInfo user;
    if (!QNUserSession::convertToUserInfo(&user, found->userInfo().get())) return;
    updateContentViewForUserType(user);
    updateContentViewForUserWork(user);
    updateContentViewForUserName(user);
    updateContentViewForPrivilege(user);
    setShown(m_hoverSupperView, canShowHoverSuperView());
}

void QNContactViewCell::updateContentViewForUserType(const UserInfo&) {
    const auto found = session();
    UserInfo user;
    if (!found || !QNUserSession::convertToUserInfo(&user, found->userInfo().get())) return;
    // The tests are not exclusive and a later match replaces an earlier one, so the telephone
    // type, tested last, wins over any client type. A type that matches nothing leaves the icon
    // empty, and the button then keeps the image it had.
    QString icon;
    if (user.IsPcClient()) icon = ParticipantsTypeNormalPC();
    if (user.IsMacClient()) icon = ParticipantsTypeNormalMac();
    if (user.IsIPadClient() || user.IsIPadWebClient()) icon = ParticipantsTypeNormalIPad();
    if (user.IsIPhoneClient() || user.IsIPhoneWebClient()) icon = ParticipantsTypeNormalIPhone();
    if (user.IsAndroidPadClient() || user.IsAndroidPadWebClient() || user.IsAndroidPhoneClient() ||
        user.IsAndroidPhoneWebClient())
        icon = ParticipantsTypeNormalAndroid();
    if (found->isUserTypeTelephone()) icon = ParticipantsTypeNormalTelephone();
    if (!icon.isEmpty()) resetButtonIcon(m_userTypeIcon, icon, icon);
}

// Each device follows one rule. Without a pending request the widgets settle on the record; with
// one, the wanted state is compared with the record. If opening was asked for and the record still
// says closed, the spinner is started again, which also restores it after a rebuild; once the
// record says open, the request is stopped.
void QNContactViewCell::updateContentViewForUserWork(const UserInfo& user) {
    const auto found = session();
    // Sets want only when it returns true. The variable is shared by all three devices, so it must
    // be read before the next call overwrites it; the telephone part relies on it still holding
    // the microphone's value.
    const auto pending = [&](QNPendingRequest::Kind kind, bool* want) {
        const std::shared_ptr<QNPendingRequest> request = found ? found->pendingRequest(kind, false) : nullptr;
        if (!request) return false;
        *want = request->wantOpen();
        return true;
    };
    bool want = false;

    // Hand-up.
    if (!pending(QNPendingRequest::Kind::HandUp, &want)) {
        stopAndHide(m_handUpIndicator);
        // Unlike the camera and microphone buttons, which show while the device exists, this one
        // shows only while the hand is up.
        setShown(m_handUpButton, user.IsHandup());
    } else if (want != user.IsHandup()) {
        startHandUpAnimating(want);
    } else {
        stopHandUpAnimating(want);
    }
    // The selected state is set first because selectWithButton gets both image names but no state.
    // The other devices keep the same order.
    m_handUpButton->setSelected(user.IsHandup());
    selectWithButton(m_handUpButton, ParticipantsIconNormalHandup(), ParticipantsIconSelectHandup());

    // Camera.
    if (!pending(QNPendingRequest::Kind::Camera, &want)) {
        settleIdleDevice(m_cameraIndicator, m_hoverCameraIndicator, m_hoverCameraSuperProcess, m_cameraButton,
                         m_hoverCareamButton, user.hasVideoDevice());
    } else if (want != user.IsVideoOpen()) {
        startCameraAnimating(want);
    } else {
        stopCameraAnimating(want);
    }
    // The button counts an active video as on even if it is not open, while the pending request
    // above is measured against the open state alone.
    const bool cameraOn = user.IsVideoOpen() || user.IsVideoActived();
    m_cameraButton->setSelected(cameraOn);
    if (m_hoverCareamButton) m_hoverCareamButton->setSelected(cameraOn);
    selectWithButton(m_cameraButton, ParticipantsIconNormalVideo(), ParticipantsIconSelectVideo());

    // Microphone.
    const bool micPending = pending(QNPendingRequest::Kind::Micphone, &want);
    if (!micPending) {
        settleIdleDevice(m_micphoneIndicator, m_hoverMicphoneIndicator, m_hoverMicphoneSuperProcess, m_micphoneButton,
                         m_hoverMicphoneButton, user.hasAudioDevice());
    } else if (want != user.IsAudioOpen()) {
        startMicphoneAnimating(want);
    } else {
        stopMicphoneAnimating(want);
    }
    // A muted microphone looks off although it is open: open and muted gives true && false =
    // false. A request to open it still counts as fulfilled, since that comparison ignores the
    // mute.
    const bool micOn = user.IsAudioOpen() && !user.IsAudioMute();
    m_micphoneButton->setSelected(micOn);
    if (m_hoverMicphoneButton) m_hoverMicphoneButton->setSelected(micOn);
    selectWithButton(m_micphoneButton, ParticipantsIconNormalMicphone(), ParticipantsIconSelectMicphone());

    // Telephone: the row's own telephone participant, or its paired line.
    std::shared_ptr<VLUserInfo> line;
    bool paired = false;
    if (found && found->isUserTypeTelephone()) {
        line = found->userInfo();
    } else if (found && found->userPhoneID() != 0) {
        const auto phone = QNMeetingCenter::sharedInstance()->getUserSessionByID(found->userPhoneID());
        // A paired line whose session is not there leaves the telephone widgets as they were, and
        // the microphone as settled above.
        if (!phone) return;
        line = phone->userInfo();
        paired = true;
    } else {
        // With neither a telephone participant nor a paired line, the microphone settled above
        // stays as the audio control.
        setShown(m_telphoneButton, false);
        setShown(m_hoverTelphoneButton, false);
        return;
    }
    // A missing record counts as a closed line.
    const bool lineOpen = line && line->isMicrophoneOpen();
    if (!micPending) {
        if (!paired) {
            stopAndHide(m_micphoneIndicator);
            if (m_hoverMicphoneIndicator && !m_hoverMicphoneIndicator->isHidden()) {
                stopAndHide(m_hoverMicphoneIndicator);
                setShown(m_hoverMicphoneSuperProcess, false);
            }
        }
        // A telephone line takes the microphone's place. This has to follow the microphone part,
        // which may just have shown the buttons that are hidden here.
        setShown(m_telphoneButton, true);
        setShown(m_hoverTelphoneButton, true);
        setShown(m_micphoneButton, false);
        // The pending microphone request also serves the telephone, so want is compared again,
        // this time with the line's state. The earlier comparison used the participant's own
        // audio.
        setShown(m_hoverMicphoneButton, false);
    } else if (want != lineOpen) {
        startMicphoneAnimating(want);
    } else {
        stopMicphoneAnimating(want);
    }
    m_telphoneButton->setSelected(lineOpen);
    if (m_hoverTelphoneButton) m_hoverTelphoneButton->setSelected(lineOpen);
    selectWithButton(m_telphoneButton, ParticipantsIconNormalTelphone(), ParticipantsIconSelectTelphone());
}

void QNContactViewCell::updateContentViewForUserName(const UserInfo&) {
    const auto found = session();
    if (!found || !found->userInfo()) return;
    const VLUserInfo& info = *found->userInfo();
    const QString name = info.userName();
    m_userNameLabel->setText(name.isEmpty() ? QStringLiteral("No Name") : name);
    QString suffix;
    if ((info.role() & VLUserInfo::kRoleOrganizer) != 0) suffix = QStringLiteral("(主持人");
    else if ((info.role() & VLUserInfo::kRoleLecturer) != 0) suffix = QStringLiteral("(主讲人");
    else if (info.order() > 0) suffix = QStringLiteral("(置顶");
    if (info.userID() == QNMeetingCenter::sharedInstance()->myUserID())
        suffix += suffix.isEmpty() ? QStringLiteral("(我") : QStringLiteral(",我");
    // An empty suffix gets no bracket, so an ordinary participant's role label is blank.
    if (!suffix.isEmpty()) suffix += QLatin1Char(')');
    m_userRoleLabel->setText(suffix);
    m_userInfoIcon->hide();
    // Laid out only after both texts are set, since the role suffix follows the name and its place
    // depends on the name's width.
    layoutAllSubviews();
}

// On my own row both methods run, and where they set the same button or flag the second one
// stands. Swapping them would change the result.
void QNContactViewCell::updateContentViewForPrivilege(const UserInfo& user) {
    if (m_userID == QNMeetingCenter::sharedInstance()->myUserID()) updateContentViewForMyPrivilege(user);
    updateContentViewForOtherPrivilege(user);
}

void QNContactViewCell::updateContentViewForMyPrivilege(const UserInfo&) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto mine = center->getUserSessionByID(center->myUserID());
    // A missing session or record counts as no privilege, so the camera button is disabled.
    const bool camera = mine && mine->userInfo() && mine->userInfo()->privilege() != 0;
    enableButton(m_cameraButton, camera);
    writeFlag(mine.get(), "cameraButton", camera);
    enableButton(m_micphoneButton, true);
    enableButton(m_telphoneButton, true);
    writeFlag(mine.get(), "micphoneButton", true);
    writeFlag(mine.get(), "telphoneButton", true);
    update();
}

void QNContactViewCell::updateContentViewForOtherPrivilege(const UserInfo&) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto mine = center->getUserSessionByID(center->myUserID());
    const bool myRow = m_userID == center->myUserID();
    // The row's button follows the decision both ways, but its hover twin is only ever enabled
    // here. The flag is written in either case.
    const auto allow = [&](QNBaseButton* button, QNBaseButton* twin, const char* flag, bool on) {
        enableButton(button, on);
        if (on) enableButton(twin, true);
        writeFlag(mine.get(), flag, on);
    };
    if (center->isMyUserRoleOrganizer()) {
        allow(m_cameraButton, m_hoverCareamButton, "cameraButton", true);
        allow(m_micphoneButton, m_hoverMicphoneButton, "micphoneButton", true);
        allow(m_telphoneButton, m_hoverTelphoneButton, "telphoneButton", true);
    } else if (myRow) {
        allow(m_cameraButton, m_hoverCareamButton, "cameraButton", false);
    } else {
        allow(m_cameraButton, m_hoverCareamButton, "cameraButton", false);
        allow(m_micphoneButton, m_hoverMicphoneButton, "micphoneButton", false);
        allow(m_telphoneButton, m_hoverTelphoneButton, "telphoneButton", false);
    }
    // Other participants' rows are finished here. On my own row the presenter role gives the
    // camera back after the branch above took it away, so the order matters; microphone and
    // telephone are allowed there whatever my role.
    if (!myRow) return;
    if (center->isMyUserRoleLecturer()) allow(m_cameraButton, m_hoverCareamButton, "cameraButton", true);
    allow(m_micphoneButton, m_hoverMicphoneButton, "micphoneButton", true);
    allow(m_telphoneButton, m_hoverTelphoneButton, "telphoneButton", true);
}

// Refreshes images only. Selection, visibility, permissions and pending requests stay as the last
// full reload left them, which makes this the light path for frequent updates.
void QNContactViewCell::reloadCellContentViewWaveState() {
    selectWithButton(m_cameraButton, ParticipantsIconNormalVideo(), ParticipantsIconSelectVideo());
    selectWithButton(m_micphoneButton, ParticipantsIconNormalMicphone(), ParticipantsIconSelectMicphone());
    selectWithButton(m_telphoneButton, ParticipantsIconNormalTelphone(), ParticipantsIconSelectTelphone());
}
