#include "meeting/settings/QNMeetingCallPhoneView.h"

#include "bridge/QNMeetingManager.h"
#include "center/CenterNotificationNames.h"
#include "center/QNCallNumberUtility.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "platform/DefaultModeTimer.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"
#include "util/TextCut.h"

namespace {

QNMeetingCenter* center() { return QNMeetingCenter::sharedInstance(); }

QVariantMap objectOf(const nk::Notification& n) { return n.object.value_or(QVariantMap()); }

QString text(const QVariantMap& map, const char* key) { return map.value(QString::fromLatin1(key)).toString(); }

// A participant's name as the busy message shows it: ten characters at most.
QString shortName(const QString& name) {
    constexpr qsizetype kShown = 10;
    if (name.size() <= kShown) return name;
    return QStringLiteral("%1...").arg(nk::leftWholeCharacters(name, kShown));
}

}  // namespace

QNMeetingCallPhoneView::QNMeetingCallPhoneView(const QRectF& frame, QWidget* parent) : QNDialogBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
    installNotification();
    m_buttonCallPhone->show();
    // The saved number as stored; the next edit filters it.
    const QString saved = nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::settingskeys::kCallMyPhoneNumber));
    if (!saved.isEmpty()) {
        m_textCallPhone->setCallDelegate(nullptr);
        m_textCallPhone->setText(saved);
        m_textCallPhone->setCallDelegate(this);
    }
    validateCallButton();
}

QNMeetingCallPhoneView::~QNMeetingCallPhoneView() { uninstallNotification(); }

void QNMeetingCallPhoneView::initAllVariable() {
    QNMeetingBaseView::initAllVariable();
    // Return, Enter and Escape do nothing here.
    isActionKeyDownEvent = false;
}

void QNMeetingCallPhoneView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    enterButton()->hide();
    cancelButton()->hide();
    isToolsAlginTop = true;
    toolsContainer()->setIsDrawFill(false);
    toolsContainer()->setIsDrawLineTop(false);

    m_labelCallState = MyCommonView::stringLabelWithRect(QRectF(), QString());
    m_labelCallState->setTextAlignment(1);
    m_labelCallState->setTextColor(initialColor());
    m_labelCallState->setParent(titleContainer());
    m_labelCallState->show();

    m_textCallPhone = MyCommonView::textFieldWithRect(QRectF(0, 0, containerView()->frame().width(), 26),
                                                      QStringLiteral("手机号码/固定电话-分机号码"));
    m_textCallPhone->setParent(containerView());
    m_textCallPhone->setText(QString());
    m_textCallPhone->setCallDelegate(this);
    m_textCallPhone->show();

    m_buttonCallPhone = MyCommonView::callPhoneButtonWithRect(QRectF(0, 0, 168, 26), QStringLiteral("呼叫"));
    m_buttonCallPhone->setParent(toolsContainer());
    m_buttonCallPhone->setTarget(this, [this](QNBaseButton* b) { callPhoneButtonDidPressed(b); });
    m_buttonCallPhone->show();
    layoutAllSubviews();
}

void QNMeetingCallPhoneView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    if (!m_buttonCallPhone) return;
    const QRectF title = labelTitle()->frame();
    m_labelCallState->setFrame(QRectF(title.x(), title.y(), title.width(), 24));
    m_textCallPhone->setFrame(QRectF(0, 0, containerView()->frame().width(), 26));
    const QRectF ok = enterButton()->frame();
    m_buttonCallPhone->setFrame(QRectF((toolsContainer()->frame().width() - 168) / 2, ok.y(), 168, ok.height()));
}

void QNMeetingCallPhoneView::installNotification() {
    nk::NotificationCenter& notifications = nk::NotificationCenter::defaultCenter();
    notifications.addObserver(QString::fromLatin1(QNNotificationName::callMyPhoneCallingWait), this,
                              [this](const nk::Notification& n) { audioCallMyPhoneCallingWait(objectOf(n)); });
    notifications.addObserver(QString::fromLatin1(QNNotificationName::callMyPhoneCallingStatus), this,
                              [this](const nk::Notification& n) { audioCallMyPhoneCallingStatus(objectOf(n)); });
    notifications.addObserver(QString::fromLatin1(CenterNotificationName::didReceiveMyTelphoneNumberUser), this,
                              [this](const nk::Notification& n) { didReceiveMyTelphoneNumberUser(objectOf(n)); });
    notifications.addObserver(QString::fromLatin1(CenterNotificationName::didLoseMyTelphoneNumberUser), this,
                              [this](const nk::Notification& n) { didLoseMyTelphoneNumberUser(objectOf(n)); });
    notifications.addObserver(QString::fromLatin1(CenterNotificationName::clearMyselfBroadcastLeave), this,
                              [this](const nk::Notification&) { leaveBroadcastClearMySelf(); });
}

void QNMeetingCallPhoneView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

// ---- number and button ----

void QNMeetingCallPhoneView::textFieldDidChange(QNBaseTextField* field) {
    if (field != m_textCallPhone) return;
    QNPhoneCallAttempt::filterNumberField(m_textCallPhone);
    validateCallButton();
}

QString QNMeetingCallPhoneView::getCallStringNumber() const {
    return QNPhoneCallAttempt::dialString(m_textCallPhone->text());
}

void QNMeetingCallPhoneView::validateCallButton() {
    m_call.validateCallButton(m_buttonCallPhone, m_textCallPhone->text(), center()->myTelphoneIsActivate());
}

QString QNMeetingCallPhoneView::getCallButtonTitle() const {
    if (center()->myTelphoneIsActivate()) return QStringLiteral("挂断");
    return m_call.countdownTitle();
}

void QNMeetingCallPhoneView::updateTheCallButtonTitle() { m_buttonCallPhone->setTitle(getCallButtonTitle()); }

// ---- actions ----

void QNMeetingCallPhoneView::callPhoneButtonDidPressed(QObject* sender) {
    if (!checkNetworkReachable()) return;
    if (!checkInMeeting()) return;
    invokeRealCallTouchUpInside(sender);
}

void QNMeetingCallPhoneView::invokeRealCallTouchUpInside(QObject*) {
    QNMeetingCenter* c = center();
    QNMeetingManager* manager = c->broadcastManager();
    const QString number = QNPhoneCallAttempt::digits(m_textCallPhone->text());
    const qint64 numberID = QNPhoneCallAttempt::numberID(number);

    // My line is connected: the button hangs it up.
    if (c->myTelphoneIsActivate() && c->myTelphoneID() != 0) {
        if (manager) manager->ejectUser(c->myTelphoneID());
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话断开中，请稍后。。。"));
        closeLater(kHangUpCloseMs);
        return;
    }
    if (!c->myPhoneServiceAvailable()) {
        const QString message = QStringLiteral("电话呼叫服务未注册");
        showCallPhoneWarningLabel(message);
        QNCallNumberUtility::showDismissWarningView(message, titleContainer());
        return;
    }
    // The number is on a line of the meeting already.
    if (numberID != 0 && c->activeUserSessions().contains(QNCoreUtility::stringForLongLong(numberID))) {
        showCallPhoneWarningLabel(QStringLiteral("该电话号码已在会议中"));
        const qint64 parent = c->getTelPhoneParentUserID(numberID);
        if (parent != 0 && parent != c->myUserID()) {
            const std::shared_ptr<QNUserSession> owner = c->getUserSessionByID(parent);
            const QString name = owner ? owner->userName() : QString();
            showCallPhoneWarningLabel(QStringLiteral("该电话号码已被%1使用").arg(shortName(name)));
            return;
        }
        // Nobody's line, or mine: it becomes my line. The state center pairs
        // it when the line is announced again, and posts the pairing.
        c->setMyTelphoneNumber(number);
        setMyUserData(number);
        QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
        if (const std::shared_ptr<QNUserSession> line = c->getUserSessionByID(numberID); line && line->userInfo())
            dispatch->didReceiveOtherUser(manager, line->userInfo());
        setMyUserData(number);
        if (const std::shared_ptr<QNUserSession> line = c->getUserSessionByID(numberID)) {
            if (line->userInfo()) dispatch->didReceiveOtherUser(manager, line->userInfo());
        } else if (manager) {
            if (const std::shared_ptr<VLUserInfo> info = manager->getUserInfoByID(numberID))
                dispatch->didReceiveOtherUser(manager, info);
        }
        return;
    }
    // A call being set up: the button hangs it up.
    if (m_call.hasBits(QNPhoneCallAttempt::kCallRequested | QNPhoneCallAttempt::kRinging)) {
        if (!manager || !manager->cancelCallPhoneNumber(getCallStringNumber())) {
            m_call.clearBits(QNPhoneCallAttempt::kHangUpRequested);
            showCallPhoneWarningLabel(QStringLiteral("挂断电话失败，请检查"));
            validateCallButton();
            return;
        }
        m_buttonCallPhone->setEnabled(false);
        m_call.setBits(QNPhoneCallAttempt::kHangUpRequested);
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话挂断中，请稍后。。。"));
        validateCallButton();
        return;
    }
    // A new call; the telephone takes my audio over only with a host present.
    if (c->getCurrentUserRoleOrganizer() == 0) {
        uninstallTestTimer();
        showCallPhoneWarningLabel(QStringLiteral("主持人不在会中，不能将语音切换为电话"));
        return;
    }
    if (!manager || !manager->callPhoneNumber(getCallStringNumber())) {
        m_call.clearBits(QNPhoneCallAttempt::kRinging);
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话失败，请检查"));
        uninstallTestTimer();
        setMyUserData(QString());
        forgetMyNumber();
        updateTheCallButtonTitle();
        return;
    }
    c->setMyTelphoneNumber(number);
    m_call.setBits(QNPhoneCallAttempt::kCallRequested);
    showCallPhoneNormalLabel(QStringLiteral("呼叫服务连接中，请稍后。。。"));
    setMyUserData(number);
    installTestTimer(QNPhoneCallAttempt::kCountdownSeconds);
    updateTheCallButtonTitle();
    validateCallButton();
}

void QNMeetingCallPhoneView::cancelButtonDidPressed(QObject*) {
    closeWindow();
    const QString number = m_textCallPhone->text();
    if (!number.isEmpty())
        nk::UserDefaults::standard().setString(QString::fromLatin1(nk::settingskeys::kCallMyPhoneNumber), number);
}

void QNMeetingCallPhoneView::enterButtonDidPressed(QObject*) {
    if (!checkNetworkReachable()) return;
    if (!checkInMeeting()) return;
    closeWindow();
}

// ---- state text ----

void QNMeetingCallPhoneView::showCallPhoneNormalLabel(const QString& text) {
    m_labelCallState->setTextColor(normalColor());
    m_labelCallState->setText(text.isNull() ? QString(QLatin1String("")) : text);
}

void QNMeetingCallPhoneView::showCallPhoneWarningLabel(const QString& text) {
    m_labelCallState->setTextColor(warningColor());
    m_labelCallState->setText(text.isNull() ? QString(QLatin1String("")) : text);
}

// ---- the call's events ----

void QNMeetingCallPhoneView::audioCallMyPhoneCallingWait(const QVariantMap& report) {
    const QString reported = text(report, "phoneNumber");
    if (!m_call.isTestCall() || !QNPhoneCallAttempt::reportMatches(reported, getCallStringNumber())) return;
    m_buttonCallPhone->setEnabled(true);
    m_call.clearBits(QNPhoneCallAttempt::kCallRequested);
    m_call.setBits(QNPhoneCallAttempt::kRinging);
    if (QNPhoneCallAttempt::telephoneParticipantPresent(reported)) return;
    showCallPhoneWarningLabel(text(report, "statusMessage"));
    updateTheCallButtonTitle();
    validateCallButton();
}

void QNMeetingCallPhoneView::audioCallMyPhoneCallingStatus(const QVariantMap& report) {
    const QString reported = text(report, "phoneNumber");
    if (!m_call.isTestCall() || !QNPhoneCallAttempt::reportMatches(reported, getCallStringNumber())) return;
    // The call connected: the pairing's notification tells.
    if (QNPhoneCallAttempt::telephoneParticipantPresent(reported)) return;
    uninstallTestTimer();
    m_call.setTestCount(0);
    const qint64 reason = QNCoreUtility::longlongForString(report.value(QStringLiteral("errorReason")));
    showCallPhoneWarningLabel(reason == 1 || reason == 2 ? QString(QLatin1String("")) : text(report, "errorMessage"));
    setMyUserData(QString());
    forgetMyNumber();
    updateTheCallButtonTitle();
    m_call.setStatus(0);
    validateCallButton();
}

void QNMeetingCallPhoneView::didReceiveMyTelphoneNumberUser(const QVariantMap&) {
    QNMeetingCenter* c = center();
    if (!c->myTelphoneIsActivate()) return;
    showCallPhoneNormalLabel(QStringLiteral("呼叫电话连接成功"));
    receiveMyTelphoneNumberUser();
    setMyUserData(c->myTelphoneNumber());
    closeLater(kConnectedCloseMs);
    m_call.setStatus(0);
    validateCallButton();
}

void QNMeetingCallPhoneView::didLoseMyTelphoneNumberUser(const QVariantMap&) {
    if (!center()->myTelphoneIsActivate()) {
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话连接中断"));
        loseMyTelphoneNumberUser();
    }
    m_call.setStatus(0);
    validateCallButton();
}

void QNMeetingCallPhoneView::leaveBroadcastClearMySelf() {
    QNMeetingCenter* c = center();
    c->setMyTelphoneID(0);
    c->setMyTelphoneNumber(QString());
    c->setMyPhoneServiceAvailable(false);
    c->setMyTelphoneIsActivate(false);
    uninstallTestTimer();
    m_textCallPhone->setEnabled(true);
    m_buttonCallPhone->setEnabled(true);
    updateTheCallButtonTitle();
    if (parentWidget()) cancelButtonDidPressed(cancelButton());
}

void QNMeetingCallPhoneView::receiveMyTelphoneNumberUser() {
    uninstallTestTimer();
    m_textCallPhone->setEnabled(false);
    m_buttonCallPhone->setEnabled(true);
    updateTheCallButtonTitle();
    validateCallButton();
}

void QNMeetingCallPhoneView::loseMyTelphoneNumberUser() {
    uninstallTestTimer();
    m_textCallPhone->setEnabled(true);
    m_buttonCallPhone->setEnabled(true);
    updateTheCallButtonTitle();
    validateCallButton();
}

// ---- countdown ----

void QNMeetingCallPhoneView::installTestTimer(qint64 seconds) {
    m_call.startCountdown(seconds, [this] { testFunc(); });
    m_textCallPhone->setEnabled(false);
    m_buttonCallPhone->setEnabled(false);
    validateCallButton();
}

void QNMeetingCallPhoneView::uninstallTestTimer() {
    m_call.stopCountdown();
    m_textCallPhone->setEnabled(true);
    validateCallButton();
}

void QNMeetingCallPhoneView::testFunc() {
    qint64 count = m_call.testCount() - 1;
    if (count < 0) {
        // No line within 60 s: the call is given up at the service too.
        const QString dial = getCallStringNumber();
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话失败，请重试"));
        setMyUserData(QString());
        uninstallTestTimer();
        if (QNMeetingManager* manager = center()->broadcastManager()) manager->cancelCallPhoneNumber(dial);
        forgetMyNumber();
        m_call.setStatus(0);
        validateCallButton();
        count = 0;
    }
    m_call.setTestCount(count);
    if (QNPhoneCallAttempt::participantOf(center()->myTelphoneNumber())) {
        receiveMyTelphoneNumberUser();
        m_call.setTestCount(0);
    } else {
        updateTheCallButtonTitle();
    }
    validateCallButton();
}

// ---- helpers ----

void QNMeetingCallPhoneView::setMyUserData(const QString& text) {
    QNMeetingCenter* c = center();
    if (QNMeetingManager* manager = c->broadcastManager())
        manager->setStrUserDataWithUserID(c->myUserID(), text.isNull() ? QString(QLatin1String("")) : text);
}

void QNMeetingCallPhoneView::forgetMyNumber() {
    // Only while no line of mine is connected: a connected line keeps its number.
    if (!center()->myTelphoneIsActivate()) center()->setMyTelphoneNumber(QString());
}

void QNMeetingCallPhoneView::closeLater(int msec) {
    // Not withdrawn: the close runs even when the state changed meanwhile.
    nk::DefaultModeTimer::singleShot(msec, this, [this] { cancelButtonDidPressed(cancelButton()); });
}
