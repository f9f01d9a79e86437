#pragma once
// One telephone call attempt, as the two telephone panes run it (call my
// phone, and the host's call-out in the invite dialog): the number field's
// filter, whether a number may be called and what is dialled for it, the
// attempt's state bits, the 59 s setup countdown, the call button's state
// and which call-progress reports belong to the attempt. Each pane keeps
// its own texts and what the end of an attempt does.
//
// A report belongs to the attempt when its digits (dashes removed) equal
// those of the dial string: two numbers that share only an area code are
// different calls. A participant is the called telephone when its user id
// is those digits read as an integer, which is how the telephone service
// numbers the lines it calls.
//
// The countdown is an nk::ClockTimer, so it keeps running in a modal loop
// and a test's nk::ManualClock moves it. Main thread.

#include "platform/Clock.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class MyStateButton;
class QNBaseTextField;
class QNUserSession;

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

    // The characters "-" and '0' to '9' of `text`, in order; "" for none.
    static QString getStringIsNumber(const QString& text);
    // Keeps only those characters in `field`, at most kMaxNumberLength of
    // them; a text that needs neither is not set again.
    static void filterNumberField(QNBaseTextField* field);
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

    qint64 status() const { return m_status; }
    void setStatus(qint64 status) { m_status = status; }
    void setBits(qint64 bits) { m_status |= bits; }
    void clearBits(qint64 bits) { m_status &= ~bits; }
    bool hasBits(qint64 bits) const { return (m_status & bits) != 0; }

    // The countdown: running from an accepted call request to the end of
    // the attempt; `tick` runs every second.
    bool isTestCall() const { return m_isTestCall; }
    qint64 testCount() const { return m_testCount; }
    void setTestCount(qint64 count) { m_testCount = count; }
    // Starts it from `seconds` (59 below 1), stopping a running one first.
    void startCountdown(qint64 seconds, std::function<void()> tick);
    void stopCountdown();

    // The call button after a change (the first three steps of its rule):
    // a valid number sets kNumberValid, an invalid one clears every bit;
    // while my line is `connected` the button hangs it up (enabled, red);
    // otherwise a pending request disables it, and an enabled button is red
    // while the telephone rings and blue otherwise. A disabled button keeps
    // its last look.
    void validateCallButton(MyStateButton* button, const QString& typed, bool connected);
    // "(59)" while the countdown runs, else "呼叫".
    QString countdownTitle() const;

private:
    qint64 m_status = 0;
    bool m_isTestCall = false;
    qint64 m_testCount = 0;
    nk::ClockTimer m_timer;
};
