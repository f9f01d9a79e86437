/*
 * Takes a telephone call from typed text to its end. The text is filtered, checked and turned into
 * a dial string; callAccepted starts the countdown, and a final report or the countdown's expiry
 * ends the attempt. The bits in m_status drive the button, while m_isTestCall decides whether
 * reports are taken. Reports are matched against the field's present text, so the field stays
 * disabled while the countdown runs. Call setControls first: without controls the display steps
 * are skipped and typed() is empty.
 */
#include "meeting/settings/QNPhoneCallAttempt.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNCallNumberUtility.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"

namespace {

// Turns a null string into a non-null empty one, so the title and state setters below are not
// handed null.
QString orEmpty(const QString& text) { return text.isNull() ? QString(QLatin1String("")) : text; }

QString text(const QVariantMap& map, const char* key) { return map.value(QString::fromLatin1(key)).toString(); }

QNMeetingManager* manager() { return QNMeetingCenter::sharedInstance()->broadcastManager(); }

}  // namespace

// ---- numbers ----

QString QNPhoneCallAttempt::getStringIsNumber(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) kept.append(c);
    return kept;
}

bool QNPhoneCallAttempt::isCallable(const QString& typed) { return QNCallNumberUtility::validateCallNumber(typed); }

QString QNPhoneCallAttempt::dialString(const QString& typed) {
    // The service's own short numbers go as typed, ahead of the mobile form.
    if (QNCallNumberUtility::numberIsKorvel(typed)) return typed;
    if (QNCallNumberUtility::numberIsMobile(typed)) return QString(typed).remove(QLatin1Char('-'));
    return typed;
}

QString QNPhoneCallAttempt::digits(const QString& number) { return QNCallNumberUtility::dialableNumber(number); }

// Reading the digits as an integer drops leading zeros: 010 and 10 give the same id and the same
// numberKey. reportMatches therefore compares digit text instead.
qint64 QNPhoneCallAttempt::numberID(const QString& number) {
    return QNCoreUtility::longlongForString(digits(number));
}

QString QNPhoneCallAttempt::numberKey(const QString& number) {
    return QNCoreUtility::stringForLongLong(numberID(number));
}

bool QNPhoneCallAttempt::reportMatches(const QString& reported, const QString& dial) {
    const QString dialled = digits(dial);
    // An empty dial string matches nothing; otherwise a report without a number would match an
    // empty field.
    return !dialled.isEmpty() && digits(reported) == dialled;
}

std::shared_ptr<QNUserSession> QNPhoneCallAttempt::participantOf(const QString& number) {
    const qint64 id = numberID(number);
    // Id 0 stands for no digits and is never looked up.
    return id == 0 ? nullptr : QNMeetingCenter::sharedInstance()->getUserSessionByID(id);
}

bool QNPhoneCallAttempt::telephoneParticipantPresent(const QString& number) {
    const std::shared_ptr<QNUserSession> session = participantOf(number);
    return session && session->isUserTypeTelephone();
}

// ---- the pane's controls ----

void QNPhoneCallAttempt::setControls(QNBaseTextField* field, MyStateButton* button, QNBaseLabel* state,
                                     std::function<bool()> connected, std::function<QString()> title) {
    // The controls are kept as plain pointers and not owned here, so they must outlive their use
    // by this object.
    m_field = field;
    m_button = button;
    m_state = state;
    m_connected = std::move(connected);
    m_title = std::move(title);
}

void QNPhoneCallAttempt::installReportObservers(QObject* context, std::function<void()> onEnded) {
    nk::NotificationCenter& notifications = nk::NotificationCenter::defaultCenter();
    // Both observers capture this, so the attempt must stay alive for as long as they can fire. A
    // notification without an object becomes an empty map, which names no number and is ignored.
    notifications.addObserver(QString::fromLatin1(QNNotificationName::callMyPhoneCallingWait), context,
                              [this](const nk::Notification& n) {
                                  audioCallMyPhoneCallingWait(n.object.value_or(QVariantMap()));
                              });
    notifications.addObserver(QString::fromLatin1(QNNotificationName::callMyPhoneCallingStatus), context,
                              [this, onEnded](const nk::Notification& n) {
                                  audioCallMyPhoneCallingStatus(n.object.value_or(QVariantMap()), onEnded);
                              });
}

QString QNPhoneCallAttempt::typed() const { return m_field ? m_field->text() : QString(); }

void QNPhoneCallAttempt::validateCallButton() {
    if (!m_button) return;
    const bool valid = isCallable(typed());
    if (valid) {
        m_button->setEnabled(true);
        setBits(kNumberValid);
    } else {
        m_button->setEnabled(false);
        // Drops the pending and ringing bits too, not just kNumberValid.
        m_status = 0;
    }
    // A connected line wins over the checks above: the button must be able to hang up even when
    // the field holds no valid number.
    if (m_connected && m_connected()) {
        m_button->setEnabled(true);
        MyCommonView::configCancelPhoneButtonStyle(m_button);
        return;
    }
    // Status 3 (valid, requested) shares bit 2 with the mask 10, so the button is disabled. Status
    // 5 (valid, ringing) shares none, so it is enabled and takes the cancel style.
    m_button->setEnabled(hasBits(kHangUpRequested | kCallRequested) ? false : valid);
    if (!m_button->isEnabled()) return;
    if (hasBits(kRinging))
        MyCommonView::configCancelPhoneButtonStyle(m_button);
    else
        MyCommonView::configCallPhoneButtonStyle(m_button);
}

QString QNPhoneCallAttempt::countdownTitle() const {
    return m_isTestCall ? QStringLiteral("(%1)").arg(m_testCount) : QStringLiteral("呼叫");
}

void QNPhoneCallAttempt::updateTheCallButtonTitle() {
    if (m_button) m_button->setTitle(orEmpty(m_title ? m_title() : countdownTitle()));
}

void QNPhoneCallAttempt::filterNumberField() {
    if (!m_field) return;
    const QString text = m_field->text();
    // Text that already fits is not set again. Of 35 kept characters the first 30 remain.
    const QString kept = getStringIsNumber(text);
    if (kept.size() > kMaxNumberLength)
        m_field->setText(kept.left(kMaxNumberLength));
    else if (kept.size() < text.size())
        m_field->setText(kept);
}

void QNPhoneCallAttempt::showCallPhoneNormalLabel(const QString& text) {
    if (!m_state) return;
    m_state->setTextColor(normalColor());
    m_state->setText(orEmpty(text));
}

void QNPhoneCallAttempt::showCallPhoneWarningLabel(const QString& text) {
    if (!m_state) return;
    m_state->setTextColor(warningColor());
    m_state->setText(orEmpty(text));
}

// ---- the attempt ----

void QNPhoneCallAttempt::callAccepted(std::function<void()> tick) {
    // Must precede installTestTimer, whose validateCallButton would otherwise enable the button
    // again for a valid number.
    setBits(kCallRequested);
    showCallPhoneNormalLabel(QStringLiteral("呼叫服务连接中，请稍后。。。"));
    installTestTimer(kCountdownSeconds, std::move(tick));
    updateTheCallButtonTitle();
    validateCallButton();
}

void QNPhoneCallAttempt::hangUpCallBeingSetUp() {
    QNMeetingManager* engine = manager();
    // A missing engine counts as a failed hang-up. Only kHangUpRequested is cleared, so a ringing
    // call keeps its enabled button for another try.
    if (!engine || !engine->cancelCallPhoneNumber(dialString())) {
        clearBits(kHangUpRequested);
        showCallPhoneWarningLabel(QStringLiteral("挂断电话失败，请检查"));
        validateCallButton();
        return;
    }
    if (m_button) m_button->setEnabled(false);
    setBits(kHangUpRequested);
    showCallPhoneWarningLabel(QStringLiteral("呼叫电话挂断中，请稍后。。。"));
    validateCallButton();
}

void QNPhoneCallAttempt::installTestTimer(qint64 seconds, std::function<void()> tick) {
    // Ends a countdown still running first; this also clears m_isTestCall, so the flag has to be
    // set afterwards.
    uninstallTestTimer();
    m_isTestCall = true;
    m_testCount = seconds < 1 ? kCountdownSeconds : seconds;
    m_timer.startRepeating(1000, std::move(tick));
    if (m_field) m_field->setEnabled(false);
    if (m_button) m_button->setEnabled(false);
    validateCallButton();
}

void QNPhoneCallAttempt::uninstallTestTimer() {
    m_timer.stop();
    if (m_field) m_field->setEnabled(true);
    validateCallButton();
    // The default title depends on this flag, so callers refresh the title after this method, not
    // before.
    m_isTestCall = false;
}

void QNPhoneCallAttempt::countDown(const std::function<void()>& onExpired) {
    // Starting from 59, the 59th tick leaves 0 and the 60th gives -1, which ends the attempt.
    qint64 count = m_testCount - 1;
    if (count < 0) {
        // No line within 60 s: the call is given up at the service too.
        const QString dial = dialString();
        showCallPhoneWarningLabel(QStringLiteral("呼叫电话失败，请重试"));
        uninstallTestTimer();
        if (onExpired) onExpired();
        if (QNMeetingManager* engine = manager()) engine->cancelCallPhoneNumber(dial);
        // Clears the request bits so the next line can enable the button; that call sets
        // kNumberValid again if the text is still callable.
        m_status = 0;
        validateCallButton();
        count = 0;
    }
    m_testCount = count;
}

void QNPhoneCallAttempt::audioCallMyPhoneCallingWait(const QVariantMap& report) {
    const QString reported = text(report, "phoneNumber");
    if (!m_isTestCall || !reportMatches(reported, dialString())) return;
    if (m_button) m_button->setEnabled(true);
    // Moves status 3 to 5, which turns the disabled call button into one that hangs up. This
    // happens even if the telephone has already joined; only the text and title are then left
    // alone.
    clearBits(kCallRequested);
    setBits(kRinging);
    if (telephoneParticipantPresent(reported)) return;
    showCallPhoneWarningLabel(text(report, "statusMessage"));
    updateTheCallButtonTitle();
    validateCallButton();
}

bool QNPhoneCallAttempt::audioCallMyPhoneCallingStatus(const QVariantMap& report, const std::function<void()>& onEnded) {
    const QString reported = text(report, "phoneNumber");
    if (!m_isTestCall || !reportMatches(reported, dialString())) return false;
    // The call connected: the line's join tells.
    if (telephoneParticipantPresent(reported)) return false;
    // Comes before the title update so that the default title is the call label again and not a
    // count.
    uninstallTestTimer();
    m_testCount = 0;
    const qint64 reason = QNCoreUtility::longlongForString(report.value(QStringLiteral("errorReason")));
    // Reasons 1 and 2 clear the state text; for others the report's own message is shown.
    showCallPhoneWarningLabel(reason == 1 || reason == 2 ? QString(QLatin1String("")) : text(report, "errorMessage"));
    // Runs while m_status still holds the attempt's bits, and after the state text is set, so the
    // pane can read the former and replace the latter.
    if (onEnded) onEnded();
    updateTheCallButtonTitle();
    m_status = 0;
    validateCallButton();
    return true;
}
