#pragma once
// One manual join by nickname and meeting password: checks the inputs,
// records them and the server address, then runs the quick login and the
// engine connect of QNBaseLoginEvent with them. Main thread.

#include "app/QNBaseLoginEvent.h"

class QNProgressIndicator;

class QNBaseLoginHelper : public QNBaseLoginEvent {
    Q_OBJECT

public:
    QNBaseLoginHelper();
    ~QNBaseLoginHelper() override;

    // False when an input check failed (an alert was shown, nothing started).
    bool fastLoginButtonPress(QAbstractButton* sender, const QString& userName, const QString& password);
    // Records the inputs and starts the request; always true.
    bool callfastLoginButtonOnClick(QAbstractButton* sender);

    // Puts the default server address back; nothing in the client calls it.
    void resetToCachedNetworkInfo(const QVariant& unused = QVariant());

    void failedHideJoinMeetingView(const QVariant& object) override;
    void successHideJoinMeetingView(const QVariant& object) override;

    QPointer<QAbstractButton> loginButton;
    QPointer<QWidget> progressIndicator;

protected:
    void showProgress(bool visible) override;
};
