#pragma once
// The raised-hands notice: after every raised hand the event dispatch asks
// for it (HandUpListCalls), and a desktop notice "举手信息" names the most
// recent raisers, newest first, at most five, then "等N人" with the count of
// all raised hands. The notice replaces the one before it; an empty hand-up
// table takes it away; with "save.msg.notif.user.handup" at "0" nothing is
// shown and an earlier notice stays. The notice shows the hands as they
// were at the last raised hand, 0.5 s after it.
//
// Notification servers read markup in a notice's body, so names arrive
// with &, < and > escaped. Main thread.

#include "dispatch/DispatchShellCalls.h"

#include <QObject>
#include <QString>
#include <optional>

class QNHandUpViewController : public QObject, public HandUpListCalls {
    Q_OBJECT
public:
    static constexpr int kDeliveryDelayMs = 500;

    static QNHandUpViewController* sharedInstance();

    void updateHandUpInfoWithDictionary(const QMap<QString, std::shared_ptr<QNHandUpInfo>>& hands) override;
    // The names as the notice shows them (escaped), from the state center's list.
    static QString handUpNamesText();

    struct Notice {
        QString title, subtitle, informativeText;
    };
    static Notice notificationWithTitle(const QString& title, const QString& subtitle, const QString& informativeText);
    // Hands the notice to the application (none only removes the last one).
    static void deliverNotification(const std::optional<Notice>& notice);
};
