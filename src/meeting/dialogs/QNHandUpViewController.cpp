/*
 * Turns the current raised hands into one desktop notice, or withdraws it when there are none. The
 * caller's map only tells whether any hand is up; the names come from the meeting center's own
 * list. The text is composed at once and delivered after a delay through the application shell's
 * call slot.
 */
#include "meeting/dialogs/QNHandUpViewController.h"

#include "center/QNMeetingCenter.h"
#include "meeting/dialogs/HandUpNoticeCalls.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "platform/Clock.h"
#include "platform/TestReset.h"
#include "records/QNContactHandUpItem.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "util/ValueConversions.h"

namespace {

constexpr int kNamesShown = 5;

// Markup characters as entities: the notice body is read as markup.
QString escaped(const QString& text) {
    // One pass over the input keeps the entities it writes from being escaped again: "a<b" becomes
    // "a&lt;b", and a typed "&lt;" becomes "&amp;lt;".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&')) out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<')) out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>')) out += QLatin1String("&gt;");
        else out += c;
    }
    return out;
}

}  // namespace

QNHandUpViewController* QNHandUpViewController::sharedInstance() {
    static QNHandUpViewController instance;
    // It reads the state center's list at each call and keeps nothing.
    static const bool resettable =
        (nk::addTestReset("QNHandUpViewController", nk::TestResetKind::Singleton, [] {}), true);
    (void)resettable;
    return &instance;
}

QString QNHandUpViewController::handUpNamesText() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const QNMeetingCenter::HandUpItems& list = center->activeHandUpUserList();
    QString text;
    int shown = 0;
    // Walks from the end of the list towards its start. Entries without a session or user info are
    // skipped and do not use up one of the five places.
    for (qsizetype index = list.size() - 1; index >= 0 && shown < kNamesShown; --index) {
        const std::shared_ptr<QNContactHandUpItem>& item = list.at(index);
        const std::shared_ptr<QNUserSession> session = item ? center->getUserSessionByID(item->userID()) : nullptr;
        if (!session || !session->userInfo()) continue;
        text += escaped(session->userInfo()->userName());
        // The comma depends on the list position, not on the count shown. With seven resolvable
        // entries, those at 6 to 2 are named, each followed by a comma, and "等7人" then gives the
        // full list size.
        if (index != 0) text += QLatin1String(", ");
        ++shown;
    }
    if (list.size() > kNamesShown) text += QStringLiteral("等%1人").arg(list.size());
    return text;
}

void QNHandUpViewController::updateHandUpInfoWithDictionary(const QMap<QString, std::shared_ptr<QNHandUpInfo>>& hands) {
    // Withdrawal comes before the setting is read, so a notice is taken away even when the user
    // has turned these notices off.
    if (hands.isEmpty()) {
        deliverNotification(std::nullopt);
        return;
    }
    const QString names = handUpNamesText();
    const bool wanted =
        integerValue(QNMeetingCenter::userDefaults(QString::fromLatin1(nk::settingskeys::kNotifUserHandup))) != 0;
    if (!wanted || QNMeetingCenter::sharedInstance()->activeHandUpUserList().isEmpty()) return;
    const Notice notice = notificationWithTitle(QStringLiteral("举手信息"), names, QString());
    // The notice is captured by value, so what appears later is the text composed now, even if the
    // list changes during the delay.
    nk::Clock::current().after(kDeliveryDelayMs, this, [notice] { deliverNotification(notice); });
}

QNHandUpViewController::Notice QNHandUpViewController::notificationWithTitle(const QString& title,
                                                                             const QString& subtitle,
                                                                             const QString& informativeText) {
    // Null strings become empty ones, so the notice's fields are never null; withdrawal is
    // expressed by the absent notice instead.
    const auto orEmpty = [](const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; };
    return Notice{orEmpty(title), orEmpty(subtitle), orEmpty(informativeText)};
}

void QNHandUpViewController::deliverNotification(const std::optional<Notice>& notice) {
    if (!notice) {
        HandUpNoticeCalls::current().deliverNotification(std::nullopt, QString());
        return;
    }
    HandUpNoticeCalls::current().deliverNotification(notice->title, notice->subtitle);
}
