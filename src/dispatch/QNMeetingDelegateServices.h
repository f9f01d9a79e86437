#pragma once
// What the crash feedback flow and the URL-scheme handler use of the rest of
// QNMeetingDelegate: its alerts, its warning banner, the window registry's
// login and meeting windows, the launch-flow state and the callback queue.
// The alert, banner, registry and queue operations carry QNMeetingDelegate's
// own names and signatures, so the delegate serves them by deriving from
// this class; the three launch-flow accessors read and write its fields.
// Tests give a fake. Main thread.

#include <QString>
#include <QStringList>
#include <functional>

class QNDismissAlertView;
class QNDispatchQueue;
class QObject;
class QWidget;

class QNMeetingDelegateServices {
public:
    using Completion = std::function<void(qint64)>;

    virtual ~QNMeetingDelegateServices() = default;

    // Alerts: application-modal (the call returns after the answer) unless
    // `isSheet`; a null window is the default parent window.
    virtual void showWindowAlertSheetMessage(const QString& message, const QString& informative,
                                             const QStringList& buttons, Completion completion, QWidget* window,
                                             bool isSheet) = 0;
    virtual void showWindowAlertSheetWarning(const QString& message, const QString& informative,
                                             const QStringList& buttons, Completion completion, QWidget* window,
                                             bool isSheet) = 0;
    virtual void showWindowAlertModelMessage(const QString& message, const QString& informative,
                                             const QStringList& buttons, Completion completion, QWidget* window) = 0;
    // The plain warning banner over the main meeting window's central pane.
    virtual QNDismissAlertView* showMainWindowAlertWarning(const QString& text) = 0;

    // The registry: the login window (shown and brought to the front), its
    // content view and view controller, and any window by its key.
    virtual void showLoginWindowViewController(bool flag) = 0;
    virtual QWidget* loginBaseView() = 0;
    virtual QObject* loginBaseViewController() = 0;
    virtual QWidget* windowForKey(const QString& key) = 0;

    // The callback queue bound to the main queue.
    virtual QNDispatchQueue* delegateQueue() = 0;

    // The launch-flow state: launcherState, URLSchemesUserCode, and whether
    // start-up has stored meetingWindowController yet.
    virtual qint64 launcherStateValue() const = 0;
    virtual void setLauncherStateValue(qint64 state) = 0;
    virtual QString schemesUserCodeValue() const = 0;
    virtual bool isMeetingWindowControllerSet() const = 0;
};
