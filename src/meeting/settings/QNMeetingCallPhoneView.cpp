/*
 * Runs the dialog in which a participant has the meeting's telephone service ring their own phone.
 * One button carries the whole flow: invokeRealCallTouchUpInside reads the state kept in
 * QNMeetingCenter and in m_call, then hangs up, refuses, takes over a line or dials. The outcome
 * arrives later, by notification or by the countdown step in testFunc, and both routes refresh the
 * field, the button and its title. The number counted as mine is kept twice, in the center and in
 * my participant's user data; an accepted call writes both, and the end of a failed attempt clears
 * the user data and, unless a line is connected, the center's number.
 */
#include "meeting/settings/QNMeetingCallPhoneView.h"

#include "bridge/QNMeetingManager.h"
#include "center/CenterNotificationNames.h"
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

// A notification posted without an object reads as an empty map, so the handlers need no test of
// their own.
QVariantMap objectOf(const nk::Notification& n) { return n.object.value_or(QVariantMap()); }

// A participant's name as the busy message shows it: ten characters at most.
QString shortName(const QString& name) {
    // The length is counted in UTF-16 units, so an emoji can count as two. A name of 10 units
    // comes back unchanged; one of 11 is cut and gets the three dots.
    constexpr qsizetype kShown = 10;
    if (name.size() <= kShown) return name;
    return QStringLiteral("%1...").arg(nk::leftWholeCharacters(name, kShown));
}

}  // namespace

QNMeetingCallPhoneView::QNMeetingCallPhoneView(const QRectF& frame, QWidget* parent) : QNDialogBaseView(frame, parent) {
    // The controls must exist before the saved number is filled in and the button is judged,
    // because installAllSubviews also hands them to m_call.
    initAllVariable();
    installAllSubviews();
    installNotification();
    m_buttonCallPhone->show();
    // The saved number as stored; the next edit filters it.
    const QString saved = nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::settingskeys::kCallMyPhoneNumber));
    if (!saved.isEmpty()) {
        // Without its delegate the field cannot reach textFieldDidChange, whose filter would
        // rewrite the stored text. The delegate has to go back on afterwards, or typing would
        // neither be filtered nor refresh the button.
        m_textCallPhone->setCallDelegate(nullptr);
        m_textCallPhone->setText(saved);
        m_textCallPhone->setCallDelegate(this);
    }
    // The detached delegate brought no refresh, so the button is judged here, for a filled field
    // and an empty one alike.
    validateCallButton();
}

// The observers registered here capture a bare this, so they must be gone before the object is.
QNMeetingCallPhoneView::~QNMeetingCallPhoneView() { uninstallNotification(); }

void QNMeetingCallPhoneView::initAllVariable() {
    QNMeetingBaseView::initAllVariable();
    // Return, Enter and Escape do nothing here.
    isActionKeyDownEvent = false;
}

void QNMeetingCallPhoneView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    // Both buttons are hidden but stay in use: the layout takes the call button's row and height
    // from OK, and the delayed close passes Cancel as the sender.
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
    // Attached only after the text is set, so that no change callback can run before m_call has
    // been given its controls further down.
    m_textCallPhone->setCallDelegate(this);
    m_textCallPhone->show();

    m_buttonCallPhone = MyCommonView::callPhoneButtonWithRect(QRectF(0, 0, 168, 26), QStringLiteral("呼叫"));
    m_buttonCallPhone->setParent(toolsContainer());
    m_buttonCallPhone->setTarget(this, [this](QNBaseButton* b) { callPhoneButtonDidPressed(b); });
    m_buttonCallPhone->show();
    // m_call works on the same three controls; through the two callbacks it asks this pane whether
    // my line is connected and which title the button should show.
    m_call.setControls(m_textCallPhone, m_buttonCallPhone, m_labelCallState,
                       [] { return center()->myTelphoneIsActivate(); }, [this] { return getCallButtonTitle(); });
    layoutAllSubviews();
}

void QNMeetingCallPhoneView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    // The button is the last of the three controls to be created, so once it is set the label and
    // the field are too. An earlier layout pass ends here.
    if (!m_buttonCallPhone) return;
    const QRectF title = labelTitle()->frame();
    m_labelCallState->setFrame(QRectF(title.x(), title.y(), title.width(), 24));
    m_textCallPhone->setFrame(QRectF(0, 0, containerView()->frame().width(), 26));
    const QRectF ok = enterButton()->frame();
    // Centred in the tools row: with a container 408 wide, x is (408 - 168) / 2 = 120.
    m_buttonCallPhone->setFrame(QRectF((toolsContainer()->frame().width() - 168) / 2, ok.y(), 168, ok.height()));
}

void QNMeetingCallPhoneView::installNotification() {
    // A final report forgets my user data and my number.
    m_call.installReportObservers(this, [this] {
        setMyUserData(QString());
        forgetMyNumber();
    });
    nk::NotificationCenter& notifications = nk::NotificationCenter::defaultCenter();
    notifications.addObserver(QString::fromLatin1(CenterNotificationName::didReceiveMyTelphoneNumberUser), this,
                              [this](const nk::Notification& n) { didReceiveMyTelphoneNumberUser(objectOf(n)); });
    notifications.addObserver(QString::fromLatin1(CenterNotificationName::didLoseMyTelphoneNumberUser), this,
                              [this](const nk::Notification& n) { didLoseMyTelphoneNumberUser(objectOf(n)); });
    notifications.addObserver(QString::fromLatin1(CenterNotificationName::clearMyselfBroadcastLeave), this,
                              [this](const nk::Notification&) { leaveBroadcastClearMySelf(); });
}

// Removal goes by the observer pointer, so one call covers every name that was registered under
// this.
void QNMeetingCallPhoneView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

// ---- number and button ----

void QNMeetingCallPhoneView::textFieldDidChange(QNBaseTextField* field) {
    if (field != m_textCallPhone) return;
    // The filter runs first so that the button is judged by the cleaned text.
    m_call.filterNumberField();
    validateCallButton();
}

QString QNMeetingCallPhoneView::getCallButtonTitle() const {
    // The connected line is asked first, so a countdown that is still running cannot hide the
    // hang-up title.
    if (center()->myTelphoneIsActivate()) return QStringLiteral("挂断");
    return m_call.countdownTitle();
}

// ---- actions ----

void QNMeetingCallPhoneView::callPhoneButtonDidPressed(QObject* sender) {
    // Both checks guard every use of the button: hanging up is refused as well when one of them
    // fails.
    if (!checkNetworkReachable()) return;
    if (!checkInMeeting()) return;
    invokeRealCallTouchUpInside(sender);
}

// The first case that fits ends the press, so the order matters. My connected line comes before
// the service test and can be hung up even when the service is no longer available. The
// present-line test comes before the setup test, so a press after my number has joined takes the
// line over instead of cancelling the call.
void QNMeetingCallPhoneView::invokeRealCallTouchUpInside(QObject*) {
    QNMeetingCenter* c = center();
    QNMeetingManager* manager = c->broadcastManager();
    const QString number = QNPhoneCallAttempt::digits(m_textCallPhone->text());
    const qint64 numberID = QNPhoneCallAttempt::numberID(number);

    // My line is connected: the button hangs it up.
    if (c->myTelphoneIsActivate() && c->myTelphoneID() != 0) {
        // This only asks for the removal. The center's flag is left alone, and the controls change
        // when the loss is announced.
        if (manager) manager->ejectUser(c->myTelphoneID());
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话断开中，请稍后。。。"));
        closeLater(kHangUpCloseMs);
        return;
    }
    if (!c->myPhoneServiceAvailable()) {
        const QString message = QStringLiteral("电话呼叫服务未注册");
        showCallPhoneWarningLabel(message);
        showDismissWarningMessage(message);
        return;
    }
    // The number is on a line of the meeting already.
    if (numberID != 0 && c->activeUserSessions().contains(QNCoreUtility::stringForLongLong(numberID))) {
        // This text stays only when the line is nobody's or mine; for another participant's line
        // the next message replaces it.
        showCallPhoneWarningLabel(QStringLiteral("该电话号码已在会议中"));
        const qint64 parent = c->getTelPhoneParentUserID(numberID);
        if (parent != 0 && parent != c->myUserID()) {
            const std::shared_ptr<QNUserSession> owner = c->getUserSessionByID(parent);
            // An owner whose session is not found leaves the name empty, but the press is refused
            // all the same.
            const QString name = owner ? owner->userName() : QString();
            showCallPhoneWarningLabel(QStringLiteral("该电话号码已被%1使用").arg(shortName(name)));
            return;
        }
        // Nobody's line, or mine: it becomes my line. The state center pairs
        // it when the line is announced again, and posts the pairing.
        c->setMyTelphoneNumber(number);
        // The number is in place before the line is announced, since the pairing takes place
        // during that announcement.
        setMyUserData(number);
        QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
        if (const std::shared_ptr<QNUserSession> line = c->getUserSessionByID(numberID); line && line->userInfo())
            dispatch->didReceiveOtherUser(manager, line->userInfo());
        setMyUserData(number);
        // The session is looked up again, not reused from the first announcement. If there is
        // none, the manager's own record of the participant is announced instead.
        if (const std::shared_ptr<QNUserSession> line = c->getUserSessionByID(numberID)) {
            if (line->userInfo()) dispatch->didReceiveOtherUser(manager, line->userInfo());
        } else if (manager) {
            if (const std::shared_ptr<VLUserInfo> info = manager->getUserInfoByID(numberID))
                dispatch->didReceiveOtherUser(manager, info);
        }
        return;
    }
    // A call being set up: the button hangs it up.
    if (m_call.isSettingUp()) {
        m_call.hangUpCallBeingSetUp();
        return;
    }
    // A new call; the telephone takes my audio over only with a host present.
    if (c->getCurrentUserRoleOrganizer() == 0) {
        uninstallTestTimer();
        showCallPhoneWarningLabel(QStringLiteral("主持人不在会中，不能将语音切换为电话"));
        return;
    }
    // A missing manager is treated like a refused request. The title is refreshed last, after the
    // ringing bit, the timer and the number have been taken back.
    if (!manager || !manager->callPhoneNumber(getCallStringNumber())) {
        m_call.clearBits(QNPhoneCallAttempt::kRinging);
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话失败，请检查"));
        uninstallTestTimer();
        setMyUserData(QString());
        forgetMyNumber();
        updateTheCallButtonTitle();
        return;
    }
    // Recorded only once the request is accepted, so a refused call never names a line as mine.
    // testFunc is handed over as the countdown's step.
    c->setMyTelphoneNumber(number);
    setMyUserData(number);
    m_call.callAccepted([this] { testFunc(); });
}

// Also the way out for the delayed closes and for leaving the meeting, so those save the number
// too. The field's text is stored as it stands, and an empty field leaves the earlier saved number
// in place.
void QNMeetingCallPhoneView::cancelButtonDidPressed(QObject*) {
    closeWindow();
    const QString number = m_textCallPhone->text();
    if (!number.isEmpty())
        nk::UserDefaults::standard().setString(QString::fromLatin1(nk::settingskeys::kCallMyPhoneNumber), number);
}

// Unlike the cancel path, this closes without saving the number.
void QNMeetingCallPhoneView::enterButtonDidPressed(QObject*) {
    if (!checkNetworkReachable()) return;
    if (!checkInMeeting()) return;
    closeWindow();
}

// ---- the call's events ----

void QNMeetingCallPhoneView::didReceiveMyTelphoneNumberUser(const QVariantMap&) {
    QNMeetingCenter* c = center();
    // The payload is not read; the center's flag decides, and a notice that comes while no line of
    // mine is active changes nothing.
    if (!c->myTelphoneIsActivate()) return;
    showCallPhoneNormalLabel(QStringLiteral("呼叫电话连接成功"));
    receiveMyTelphoneNumberUser();
    setMyUserData(c->myTelphoneNumber());
    closeLater(kConnectedCloseMs);
    // The button was already judged inside receiveMyTelphoneNumberUser, but with the old status,
    // so it is judged again once the status is 0.
    m_call.setStatus(0);
    validateCallButton();
}

void QNMeetingCallPhoneView::didLoseMyTelphoneNumberUser(const QVariantMap&) {
    // If a line of mine is active when the loss is reported, the text and the field stay as they
    // are and only the attempt's status is reset.
    if (!center()->myTelphoneIsActivate()) {
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话连接中断"));
        loseMyTelphoneNumberUser();
    }
    m_call.setStatus(0);
    validateCallButton();
}

void QNMeetingCallPhoneView::leaveBroadcastClearMySelf() {
    QNMeetingCenter* c = center();
    // The center is reset first, because the button title refreshed below depends on whether my
    // line is active.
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
    // The number is locked while its line is connected, and the button stays usable for hanging
    // up. loseMyTelphoneNumberUser unlocks the field again.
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

void QNMeetingCallPhoneView::testFunc() {
    // The callback is the clean-up for an attempt whose countdown runs out.
    m_call.countDown([this] {
        setMyUserData(QString());
        forgetMyNumber();
    });
    // Each step also looks for my number among the participants, so a line that has joined ends
    // the countdown without waiting for the pairing notice.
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
    // A null text becomes an empty, non-null one, so callers can clear the data with QString().
    // Without a manager nothing is written.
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
