#pragma once
// The application delegate: starts the long-lived services in their fixed
// order, shows the login window, decides what closing the last window and a
// quit request do, and carries the local data store. One instance, reached
// through NSAppDelegate once start-up has begun. Main thread.

#include "app/QNLocalDataStore.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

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
    QNLoginWindowController* loginWindowController() const { return m_loginWindowController.data(); }
    // The meeting window once a join succeeded.
    void showMeetingWindowViewController();
    QWidget* meetingWindow() const { return m_meetingWindow.data(); }
    // "会议名称：%1  会议密码：%2" with the meeting's name and "gPcode".
    static QString mainWindowTitle();

    // The UTF-8 text of an environment variable; null when empty or unset.
    static QString stringWithEnvironmentKey(const QString& key);

    QNLocalDataStore& dataStore() { return m_dataStore; }

    // Called for lastWindowClosed: quits when the decisions allow it.
    void lastWindowClosed();

private:
    QNLocalDataStore m_dataStore;
    QPointer<QNLoginWindowController> m_loginWindowController;
    QPointer<QWidget> m_meetingWindow;
};

// The application delegate once start-up has begun; null before.
extern QNAppDelegate* NSAppDelegate;
