#pragma once
// One telephone call attempt, as the two telephone panes run it (call my
// phone, and the host's call-out in the invite dialog): the number field's
// filter, whether a number may be called and what is dialled for it, the
// attempt's state bits, the 59 s setup countdown, the call button's state
// and title, the one-line state text, the hang-up of a call being set up
// and the service's call-progress reports. Each pane keeps its own checks
// and texts and what the start and the end of an attempt do beyond this.
//
// A report belongs to the attempt when its digits (dashes removed) equal
// those of the dial string: two numbers that share only an area code are
// different calls. Reports are taken only while the attempt runs, so a
// late report (the cancel's, after the countdown ran out) changes nothing.
// A participant is the called telephone when its user id is those digits
// read as an integer, which is how the telephone service numbers its lines.
//
// The countdown is an nk::ClockTimer, so it keeps running in a modal loop
// and a test's nk::ManualClock moves it. Main thread.

#include "platform/Clock.h"

#include <QColor>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>
#include <memory>

class MyStateButton;
class QNBaseLabel;
class QNBaseTextField;
class QNUserSession;
class QObject;

class QNPhoneCallAttempt {
public:
    // Bits of status().
    enum Bit : qint64 {
        kNumberValid = 1,      // the field holds a number that may be called
        kCallRequested = 2,    // the engine accepted the call request
        kRinging = 4,          // the service reported that it connects the telephone
        kHangUpRequested = 8,  // the engine accepted the hang-up request
    };
    static constexpr int kMaxNumberLength = 30;
    static constexpr qint64 kCountdownSeconds = 59;
    // The state text's colours.
    static QColor normalColor() { return QColor(3, 100, 189, 239); }
    static QColor warningColor() { return QColor(237, 2, 2, 239); }

    // ---- numbers ----
    // The characters "-" and '0' to '9' of `text`, in order; "" for none.
    static QString getStringIsNumber(const QString& text);
    // Whether the typed text, dashes included, is a number of a known form.
    static bool isCallable(const QString& typed);
    // What is dialled for the typed text: a mobile number without its
    // dashes, every other form as typed (the service's own short number
    // also as typed).
    static QString dialString(const QString& typed);
    // The number's digits, dashes removed.
    static QString digits(const QString& number);
    // The digits read as an integer (0 when there are none): the user id of
    // the line the service calls at the number.
    static qint64 numberID(const QString& number);
    // numberID as decimal text: the number's key in the center's tables.
    static QString numberKey(const QString& number);
    // Whether a report's "phoneNumber" names the call dialled as `dial`.
    static bool reportMatches(const QString& reported, const QString& dial);
    // The participant whose user id is numberID(number), or null.
    static std::shared_ptr<QNUserSession> participantOf(const QString& number);
    // That participant, when it is a telephone participant.
    static bool telephoneParticipantPresent(const QString& number);

    // ---- the pane's controls ----
    // `connected`: my line is connected (the button then hangs it up);
    // `title`: the button's title. Both may be empty (not connected; the
    // countdown's title).
    void setControls(QNBaseTextField* field, MyStateButton* button, QNBaseLabel* state,
                     std::function<bool()> connected = {}, std::function<QString()> title = {});
    // Observes the service's two reports for `context`; `onEnded` adds the
    // pane's own steps to the end of an attempt by a final report.
    void installReportObservers(QObject* context, std::function<void()> onEnded);
    QString typed() const;
    QString dialString() const { return dialString(typed()); }

    // The call button after a change: a valid number sets kNumberValid, an
    // invalid one clears every bit; while my line is connected the button
    // hangs it up (enabled, red); otherwise a pending request disables it,
    // and an enabled button is red while the telephone rings and blue
    // otherwise. A disabled button keeps its last look.
    void validateCallButton();
    // "(59)" while the countdown runs, else "呼叫".
    QString countdownTitle() const;
    void updateTheCallButtonTitle();
    void filterNumberField();
    void showCallPhoneNormalLabel(const QString& text);
    void showCallPhoneWarningLabel(const QString& text);

    // ---- the attempt ----
    qint64 status() const { return m_status; }
    void setStatus(qint64 status) { m_status = status; }
    void setBits(qint64 bits) { m_status |= bits; }
    void clearBits(qint64 bits) { m_status &= ~bits; }
    bool hasBits(qint64 bits) const { return (m_status & bits) != 0; }
    // A call is being set up (requested or ringing).
    bool isSettingUp() const { return hasBits(kCallRequested | kRinging); }
    // The engine accepted the call: kCallRequested, the normal text, the countdown.
    void callAccepted(std::function<void()> tick);
    // Asks the service to stop calling; the countdown goes on until a
    // report or its end.
    void hangUpCallBeingSetUp();

    // The countdown: running from an accepted call request to the end of
    // the attempt; `tick` runs every second. Starting it disables the field
    // and the button; stopping it enables the field.
    bool isTestCall() const { return m_isTestCall; }
    qint64 testCount() const { return m_testCount; }
    void setTestCount(qint64 count) { m_testCount = count; }
    void installTestTimer(qint64 seconds, std::function<void()> tick);
    void uninstallTestTimer();
    // One second passes: false once the 60 s ran out, after the attempt
    // ended ("呼叫电话失败，请重试", the call cancelled at the service,
    // every bit cleared), with `onExpired` run before the cancel.
    void countDown(const std::function<void()>& onExpired);

    // The service's reports ("notification.callmyphone.calling.event.wait"
    // and "...status"), for the running attempt only.
    void audioCallMyPhoneCallingWait(const QVariantMap& report);
    // True when the report ended the attempt.
    bool audioCallMyPhoneCallingStatus(const QVariantMap& report, const std::function<void()>& onEnded);

private:
    qint64 m_status = 0;
    bool m_isTestCall = false;
    qint64 m_testCount = 0;
    nk::ClockTimer m_timer;
    QNBaseTextField* m_field = nullptr;
    MyStateButton* m_button = nullptr;
    QNBaseLabel* m_state = nullptr;
    std::function<bool()> m_connected;
    std::function<QString()> m_title;
};
