#include "meeting/settings/QNPhoneCallAttempt.h"

#include "center/QNCallNumberUtility.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "records/QNUserSession.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseTextField.h"

QString QNPhoneCallAttempt::getStringIsNumber(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) kept.append(c);
    return kept;
}

void QNPhoneCallAttempt::filterNumberField(QNBaseTextField* field) {
    if (!field) return;
    const QString text = field->text();
    const QString kept = getStringIsNumber(text);
    if (kept.size() > kMaxNumberLength)
        field->setText(kept.left(kMaxNumberLength));
    else if (kept.size() < text.size())
        field->setText(kept);
}

bool QNPhoneCallAttempt::isCallable(const QString& typed) { return QNCallNumberUtility::validateCallNumber(typed); }

QString QNPhoneCallAttempt::dialString(const QString& typed) {
    // The service's own short numbers go as typed, ahead of the mobile form.
    if (QNCallNumberUtility::numberIsKorvel(typed)) return typed;
    if (QNCallNumberUtility::numberIsMobile(typed)) return QString(typed).remove(QLatin1Char('-'));
    return typed;
}

QString QNPhoneCallAttempt::digits(const QString& number) { return QNCallNumberUtility::dialableNumber(number); }

qint64 QNPhoneCallAttempt::numberID(const QString& number) {
    return QNCoreUtility::longlongForString(digits(number));
}

QString QNPhoneCallAttempt::numberKey(const QString& number) {
    return QNCoreUtility::stringForLongLong(numberID(number));
}

bool QNPhoneCallAttempt::reportMatches(const QString& reported, const QString& dial) {
    const QString dialled = digits(dial);
    return !dialled.isEmpty() && digits(reported) == dialled;
}

std::shared_ptr<QNUserSession> QNPhoneCallAttempt::participantOf(const QString& number) {
    const qint64 id = numberID(number);
    return id == 0 ? nullptr : QNMeetingCenter::sharedInstance()->getUserSessionByID(id);
}

bool QNPhoneCallAttempt::telephoneParticipantPresent(const QString& number) {
    const std::shared_ptr<QNUserSession> session = participantOf(number);
    return session && session->isUserTypeTelephone();
}

void QNPhoneCallAttempt::startCountdown(qint64 seconds, std::function<void()> tick) {
    stopCountdown();
    m_isTestCall = true;
    m_testCount = seconds < 1 ? kCountdownSeconds : seconds;
    m_timer.startRepeating(1000, std::move(tick));
}

void QNPhoneCallAttempt::stopCountdown() {
    m_timer.stop();
    m_isTestCall = false;
}

void QNPhoneCallAttempt::validateCallButton(MyStateButton* button, const QString& typed, bool connected) {
    if (!button) return;
    const bool valid = isCallable(typed);
    if (valid) {
        button->setEnabled(true);
        setBits(kNumberValid);
    } else {
        button->setEnabled(false);
        m_status = 0;
    }
    if (connected) {
        button->setEnabled(true);
        MyCommonView::configCancelPhoneButtonStyle(button);
        return;
    }
    button->setEnabled(hasBits(kHangUpRequested | kCallRequested) ? false : valid);
    if (!button->isEnabled()) return;
    if (hasBits(kRinging))
        MyCommonView::configCancelPhoneButtonStyle(button);
    else
        MyCommonView::configCallPhoneButtonStyle(button);
}

QString QNPhoneCallAttempt::countdownTitle() const {
    return m_isTestCall ? QStringLiteral("(%1)").arg(m_testCount) : QStringLiteral("呼叫");
}
