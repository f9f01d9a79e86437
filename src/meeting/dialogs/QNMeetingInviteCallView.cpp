/*
 * Lets the host call a telephone number into the meeting. The number field, call button and state
 * label are handed to m_call, which tracks the attempt, while this pane decides whether a call may
 * start and how it ends. An edit filters the number and revalidates the button; an accepted press
 * records the number in the center's callTelphoneJoinNumber and starts testFunc as the countdown
 * step. The attempt succeeds through either a join notification or a countdown step that finds the
 * number among the participants, and both end in receiveFinishTelphoneNumberUser.
 */
#include "meeting/dialogs/QNMeetingInviteCallView.h"

#include "bridge/QNMeetingManager.h"
#include "center/CenterNotificationNames.h"
#include "center/QNCallNumberUtility.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/shared/QNDialogBaseView.h"
#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"


namespace {

QNMeetingCenter* center() { return QNMeetingCenter::sharedInstance(); }

// A notification without an object becomes an empty map, so handlers read its fields as empty
// strings.
QVariantMap objectOf(const nk::Notification& n) { return n.object.value_or(QVariantMap()); }

QString text(const QVariantMap& map, const char* key) { return map.value(QString::fromLatin1(key)).toString(); }

}  // namespace

// Observers are installed after the controls because the handlers use the field and button without
// a null check.
QNMeetingInviteCallView::QNMeetingInviteCallView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    QNDialogBaseView::fillPaneBackground(this);
    installAllSubviews();
    installNotification();
    m_buttonCallPhone->show();
    validateCallButton();
}

// The observer callbacks capture this, so they must be gone before the pane is.
QNMeetingInviteCallView::~QNMeetingInviteCallView() { uninstallNotification(); }

void QNMeetingInviteCallView::installAllSubviews() {
    // A repeated call stops here, so the controls are not created twice.
    if (isInit()) return;
    QNView::installAllSubviews();
    m_labelCallTitle = MyCommonView::subTitleLabelWithRect(QRectF(), QStringLiteral("电话呼叫"));
    m_labelCallTitle->setParent(this);
    m_labelCallState = MyCommonView::stringLabelWithRect(QRectF(), QString());
    m_labelCallState->setTextAlignment(1);
    m_labelCallState->setTextColor(QColor(237, 2, 2));
    m_labelCallState->setParent(this);
    m_labelCallLabel = MyCommonView::stringLabelWithRect(QRectF(), QStringLiteral("请输入电话号码："));
    m_labelCallLabel->setTextColor(QColor(153, 153, 153));
    m_labelCallLabel->setParent(this);
    m_textCallPhone = MyCommonView::textFieldWithRect(QRectF(0, 0, 400, 26), QStringLiteral("手机号码/固定电话-分机号码"));
    m_textCallPhone->setParent(this);
    // The text is cleared before the delegate is attached, so this change cannot come back as
    // textFieldDidChange while m_call still lacks its controls.
    m_textCallPhone->setText(QString());
    m_textCallPhone->setCallDelegate(this);
    m_buttonCallPhone = MyCommonView::callPhoneButtonWithRect(QRectF(0, 0, 168, 26), QStringLiteral("呼叫"));
    m_buttonCallPhone->setParent(this);
    m_buttonCallPhone->setTarget(this, [this](QNBaseButton* b) { callPhoneButtonDidPressed(b); });
    m_call.setControls(m_textCallPhone, m_buttonCallPhone, m_labelCallState);
    for (QWidget* control : {static_cast<QWidget*>(m_labelCallTitle), static_cast<QWidget*>(m_labelCallState),
                             static_cast<QWidget*>(m_labelCallLabel), static_cast<QWidget*>(m_textCallPhone)})
        control->show();
    layoutAllSubviews();
}

void QNMeetingInviteCallView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // The button is the last control created, so once it is set the other four exist too.
    if (!m_buttonCallPhone) return;
    // The text rows hang on H while the button stays at 45. With W = 460 the rows are 400 wide and
    // the button starts at 146; at H = 189 the field's frame starts at 71, exactly where the
    // button's ends.
    const double W = bounds().width(), H = bounds().height();
    m_labelCallTitle->setFrame(QRectF(30, H - 43, W - 60, 26));
    m_labelCallState->setFrame(QRectF(30, H - 45, W - 60, 24));
    m_labelCallLabel->setFrame(QRectF(30, H - 84, W - 60, 24));
    m_textCallPhone->setFrame(QRectF(30, H - 118, W - 60, 26));
    m_buttonCallPhone->setFrame(QRectF((W - 168) / 2, 45, 168, 26));
}

void QNMeetingInviteCallView::installNotification() {
    nk::NotificationCenter& notifications = nk::NotificationCenter::defaultCenter();
    notifications.addObserver(QString::fromLatin1(CenterNotificationName::clearMyselfBroadcastLeave), this,
                              [this](const nk::Notification&) { leaveBroadcastClearMySelf(); });
    notifications.addObserver(QString::fromLatin1(CenterNotificationName::didReceiveOtherTelphoneNumberUser), this,
                              [this](const nk::Notification& n) { didReceiveOtherTelphoneNumberUser(objectOf(n)); });
    // A final report leaves the pending invitation in place.
    m_call.installReportObservers(this, {});
}

void QNMeetingInviteCallView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

// ---- number and button ----

void QNMeetingInviteCallView::textFieldDidChange(QNBaseTextField* field) {
    if (field != m_textCallPhone) return;
    // Filtering comes first so that the button is judged on the cleaned number.
    m_call.filterNumberField();
    validateCallButton();
}

// ---- actions ----

void QNMeetingInviteCallView::callPhoneButtonDidPressed(QObject* sender) {
    QNMeetingCenter* c = center();
    if (!c->checkIsInternetConnectionReachabilityQuietly()) {
        showDismissWarningMessage(c->reachabilityStringInfo());
        return;
    }
    // A user ID of 0 means that no meeting has been joined.
    if (c->myUserID() == 0) {
        showDismissWarningMessage(QString::fromUtf8(QNDialogBaseView::kNotInMeetingMessage));
        return;
    }
    invokeRealCallTouchUpInside(sender);
}

void QNMeetingInviteCallView::invokeRealCallTouchUpInside(QObject*) {
    QNMeetingCenter* c = center();
    QNMeetingManager* manager = c->broadcastManager();
    const QString key = QNPhoneCallAttempt::numberKey(m_textCallPhone->text());
    if (!c->myPhoneServiceAvailable()) {
        const QString message = QStringLiteral("电话呼叫服务未注册");
        showCallPhoneWarningLabel(message);
        showDismissWarningMessage(message);
        return;
    }
    // The key "0" skips the session lookup and goes on to the checks below.
    if (key != QLatin1String("0") && c->activeUserSessions().contains(key)) {
        showCallPhoneWarningLabel(QStringLiteral("该电话号码已在会议中"));
        return;
    }
    // A call being set up: the button hangs it up.
    if (m_call.isSettingUp()) {
        // This comes before the host check, so a user who has lost the host role can still hang up
        // a call in progress.
        m_call.hangUpCallBeingSetUp();
        return;
    }
    if (c->getCurrentUserRoleOrganizer() == 0 || !c->isMyUserRoleOrganizer()) {
        uninstallTestTimer();
        showCallPhoneWarningLabel(QStringLiteral("您现在不是主持人，不能呼叫电话用户入会"));
        return;
    }
    // A missing manager is treated like a refused call: the invitation is dropped and the
    // countdown stopped before the button title is refreshed.
    if (!manager || !manager->callPhoneNumber(getCallStringNumber())) {
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话失败，请检查"));
        forgetInvitation();
        uninstallTestTimer();
        updateTheCallButtonTitle();
        return;
    }
    // The number is recorded as pending only once the manager has accepted the call.
    c->callTelphoneJoinNumber().insert(key, QStringLiteral("NO"));
    m_call.callAccepted([this] { testFunc(); });
}

// ---- messages ----

void QNMeetingInviteCallView::showDismissWarningMessage(const QString& text) {
    // A null string is replaced by an empty, non-null one before it is passed on.
    QNCallNumberUtility::showDismissWarningView(text.isNull() ? QString(QLatin1String("")) : text, titleContainer());
}

// ---- the call's events ----

void QNMeetingInviteCallView::didReceiveOtherTelphoneNumberUser(const QVariantMap& payload) {
    const QString userID = text(payload, "userID");
    const qint64 id = QNCoreUtility::longlongForString(userID);
    const QString digits = QNPhoneCallAttempt::digits(m_textCallPhone->text());
    // Without this return an empty field would match a payload that lacks a userName, since both
    // sides would be empty strings.
    if (digits.isEmpty()) return;
    // The number may match as a numeric ID, as the userID text or as the userName. An ID of 0
    // never counts as a numeric match.
    const bool matches = (id != 0 && id == QNPhoneCallAttempt::numberID(digits)) || digits == userID ||
                         digits == text(payload, "userName");
    if (!matches) return;
    receiveFinishTelphoneNumberUser();
    // The invited line joins with its microphone closed.
    if (center()->isMyUserRoleOrganizer()) center()->closeUserMicrophone(id);
    m_call.setStatus(0);
    validateCallButton();
}

void QNMeetingInviteCallView::leaveBroadcastClearMySelf() {
    // The countdown stops before the field is cleared, so no later step runs against an empty
    // number.
    uninstallTestTimer();
    m_textCallPhone->setText(QString());
    m_textCallPhone->setEnabled(true);
    m_buttonCallPhone->setEnabled(true);
    updateTheCallButtonTitle();
    validateCallButton();
}

// ---- countdown ----

void QNMeetingInviteCallView::testFunc() {
    m_call.countDown([this] { forgetInvitation(); });
    // The participants are checked at each step as well, so a join is noticed even if no
    // notification matched the number.
    if (QNPhoneCallAttempt::participantOf(m_textCallPhone->text())) {
        receiveFinishTelphoneNumberUser();
        m_call.setTestCount(0);
    } else {
        updateTheCallButtonTitle();
    }
    validateCallButton();
}

void QNMeetingInviteCallView::receiveFinishTelphoneNumberUser() {
    // Stopping the countdown first keeps a later step from overwriting the success message. The
    // field and button are then released for another number.
    uninstallTestTimer();
    showCallPhoneNormalLabel(QStringLiteral("呼叫电话连接成功"));
    m_textCallPhone->setEnabled(true);
    m_buttonCallPhone->setEnabled(true);
    updateTheCallButtonTitle();
    m_call.setStatus(0);
    validateCallButton();
    m_call.setTestCount(0);
}

void QNMeetingInviteCallView::forgetInvitation() {
    // The key is worked out from the field's current text, so this must run while the field still
    // holds the number that was called.
    center()->callTelphoneJoinNumber().remove(QNPhoneCallAttempt::numberKey(m_textCallPhone->text()));
}
