#pragma once
// The login window's view controller: it starts a manual join from the form
// or a launch-code join for a launch link (one helper at a time), swaps the form for the joining view and back,
// shows each state text the helper reports, abandons the join on the stop
// button, and on success closes the login window and opens the meeting
// window. Main thread.

#include "app/QNLoginEventViewDelegate.h"
#include "dispatch/LoginLauncherCalls.h"
#include "ui/QNView.h"  // QNCoreViewController.h needs it complete
#include "ui/QNCoreViewController.h"

#include <QPointer>
#include <functional>

#include "app/QNBaseLauncherHelper.h"
#include "app/QNBaseLoginHelper.h"
class QNLoginWindowController;
class QNMeetingLoginBaseView;

class QNLoginViewController : public QNCoreViewController,
                              public QNLoginEventViewDelegate,
                              public LoginLauncherCalls {
    Q_OBJECT

public:
    QNLoginViewController();
    ~QNLoginViewController() override;

    QNMeetingLoginBaseView* baseView() const;
    QNLoginWindowController* loginWindowController() const;

    void loginButtonDidPressed();
    void stopLoadingButtonDidPress();
    bool fastLoginButtonPress(const QString& userName, const QString& password);
    // A launch code that cannot start a join leaves the window as it was.
    void loginButtonDidLauncher(const QString& code) override;
    bool fastLoginWithURLLauncherCode(const QString& code);

    void showUserLoginView();
    void hideUserLoginView();
    void showUserJoiningView();
    void hideUserJoiningView();

    QNBaseLoginHelper* loginHelper() const { return m_loginHelper.data(); }
    QNBaseLauncherHelper* launcherHelper() const { return m_launcherHelper.data(); }

    // Opens the main meeting window once the join succeeded (set by start-up).
    static void setShowMeetingWindow(std::function<void()> show);

    bool showWindowStateLabel(QNBaseLoginEvent* event, const QString& text, qint64 stateType) override;
    bool failedHideJoinMeetingView(QNBaseLoginEvent* event, const QVariant& object) override;
    bool successHideJoinMeetingView(QNBaseLoginEvent* event, const QVariant& object) override;
    bool didReceiveJoinResultSuccess(QNBaseLoginEvent* event, const QVariantMap& notification) override;

protected:
    void viewDidLoad() override;

private:
    void dropHelpers();
    // False (after an alert) while the client is in a meeting.
    bool mayStartJoin();
    void closeAddressWindow();

    QPointer<QNBaseLoginHelper> m_loginHelper;
    QPointer<QNBaseLauncherHelper> m_launcherHelper;
};
