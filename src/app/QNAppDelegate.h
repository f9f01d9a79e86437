#pragma once
// The application delegate: starts the long-lived services in their fixed
// order, shows the login window, decides what closing the last window and a
// quit request do, and carries the local data store. One instance, reached
// through NSAppDelegate once start-up has begun. Main thread.

#include "app/QNLocalDataStore.h"
#include "platform/UserNotifications.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "app/QNLoginWindowController.h"

class QNAppDelegate : public QObject {
    Q_OBJECT

public:
    QNAppDelegate();
    ~QNAppDelegate() override;

    // Sets "CG_CONTEXT_SHOW_BACKTRACE" to "YES", before the application exists.
    static void prepareProcessEnvironment();

    // Start-up in order; false when the process must end (a second copy).
    bool applicationDidFinishLaunching();
    // True only while I am in no meeting.
    bool applicationShouldTerminateAfterLastWindowClosed() const;
    QNLocalDataStore::TerminateReply applicationShouldTerminate();
    void applicationWillTerminate();
    // Reopen: the meeting window in a meeting, otherwise the login window.
    bool applicationShouldHandleReopen();

    // The login window, created on first use and brought to the front.
    void showLoginWindowViewController();
    QNLoginWindowController* loginWindowController() const;
    // The login window's row of the window registry.
    static void registerLoginWindowController();
    // The meeting window, titled with the meeting, once a join succeeded.
    void showMeetingWindowViewController();
    QWidget* meetingWindow() const;

    // The UTF-8 text of an environment variable; null when empty or unset.
    static QString stringWithEnvironmentKey(const QString& key);

    QNLocalDataStore& dataStore() { return m_dataStore; }

    // The raised-hands notice: replaces the one shown; nothing only removes it.
    void deliverNotification(const std::optional<QString>& title, const QString& subtitle = QString());
    // A click on the notice: the meeting window in a meeting, else the login window.
    void userNotificationActivated();

    // Called for lastWindowClosed: quits when the decisions allow it.
    void lastWindowClosed();

private:
    QNLocalDataStore m_dataStore;
    nk::UserNotifications m_notifications;
};

// The application delegate once start-up has begun; null before.
extern QNAppDelegate* NSAppDelegate;
