#pragma once
// The application delegate: starts the long-lived services in their fixed
// order, shows the login window, decides what closing the last window and a
// quit request do, and carries the local data store. One instance, reached
// through NSAppDelegate once start-up has begun. Main thread.

#include "meeting/window/MeetingAppCalls.h"
#include "app/QNLocalDataStore.h"
#include "dispatch/DispatchShellCalls.h"
#include "meeting/dialogs/HandUpNoticeCalls.h"
#include "platform/UserNotifications.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/QNLoginWindowController.h"

namespace nk {
class SingleCopyLock;
}

class QNAppDelegate : public QObject, public ApplicationQuitCalls, public MeetingAppCalls, public HandUpNoticeCalls {
    Q_OBJECT

public:
    // Installs itself as the dispatch's ApplicationQuitCalls (and, at
    // start-up, as the meeting window's MeetingAppCalls).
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

    // What the main meeting window asks of the application (MeetingAppCalls,
    // installed at start-up): end the run (forwarded to
    // QNMeetingDelegate::invokeTerminateApplictaion), the user guide, the
    // about window; also the application menu's entries.
    void invokeTerminateApplictaion() override;
    // The user guide (the setting "help.guideURL") in the browser; nothing
    // without one.
    // Opens the user guide in the browser; where none can be opened, says so.
    void showHelp() override;
    // The guide 帮助 opens: the setting's address, else the shipped guide
    // page; invalid when there is neither.
    static QUrl userGuideURL();
    // Queues the About window's show; it comes to the front once built.
    void orderFrontStandardAboutPanel() override;

    // The UTF-8 text of an environment variable; null when empty or unset.
    static QString stringWithEnvironmentKey(const QString& key);

    QNLocalDataStore& dataStore() { return m_dataStore; }

    // The raised-hands notice (HandUpNoticeCalls, installed at launch):
    // replaces the one shown; nothing only removes it.
    void deliverNotification(const std::optional<QString>& title, const QString& subtitle = QString()) override;
    // A click on the notice: the meeting window in a meeting, else the login window.
    void userNotificationActivated();

    // Called for lastWindowClosed: quits when the decisions allow it.
    void lastWindowClosed();

    // The quit request: quits when the quit decision answers "now".
    bool terminateApplication(QObject* sender) override;
    // A request to end by signal (SIGTERM, SIGINT, SIGHUP): in a meeting I
    // leave it through the center's leave, whose watchdog bounds it, and
    // quit once the leave is done; otherwise, and on a second request, the
    // client quits at once.
    void terminationRequested(int signal);
    // What quitting does: QCoreApplication::exit(0), queued, which no window
    // can refuse. Tests replace it.
    void setQuitApplication(std::function<void()> quit) { m_quit = std::move(quit); }

    // ---- menu actions ----
    void aboutDockAction();
    // The message notice settings and the server address dialogs, to the front.
    void meetingOpenMessageSetting();
    void meetingOpenAddressSetting();

    // ---- single copy ----
    // One copy runs: the first takes the single-copy lock and keeps it. A
    // later copy hands its launch link to the running one, or brings it to
    // the front when it shows a window; otherwise it asks over the login
    // window whether to kill the running copy ("关闭运行程序": killed, this
    // copy takes the lock and goes on) or not ("取消": this copy ends);
    // Escape lets both run. True: start-up goes on; false: this copy ends.
    // The argument is not read.
    bool killRunningZombiesProcessIfExistsAtBefore(QObject* unused = nullptr);
    static QString bundleIdentifier();
    static QString bundleVersion();
    // From /proc: "pid", "ParentPID", "UserID", "CFBundleName" (the process
    // name), "BundlePath" and "CFBundleExecutable" (the executable's path and
    // file name, when readable), "CFBundleIdentifier" (for a process of this
    // executable); empty for id 0 and a process that is gone.
    static QVariantMap GetProcessInformationFromPID(qint32 pid);
    // This process: any window shown. Another: the running copy's answer
    // over the local link, when that copy is `pid`. False below 1.
    bool hasVisibleWindowFromPID(qint32 pid);
    // -1 for id 0; -2 when there is no such process or the running copy,
    // when it is `pid`, did not take the request; 0 once it took it (for
    // this process: once its window came to the front).
    qint16 SetFrontProcessFrontWindowFromPID(qint32 pid);
    // Kills the running copy `pid` (the lock's holder, of this user, running
    // this executable; ids below 1 are ignored), then pauses 5 ms.
    void killProcessByProcessNumber(qint32 pid);
    // Every process's information, keyed by its "pid" as text; empty when
    // /proc shows none.
    static QVariantMap launchProcessInformations();
    // The summary records ("NSApplicationName", "NSApplicationPath",
    // "NSApplicationBundleIdentifier", "NSApplicationProcessIdentifier") of
    // the processes with `identifier`, keyed the same way; empty for an empty
    // identifier.
    static QVariantMap launchProcessInformations(const QString& identifier);

private:
    // The prompt's answer code: -1000 kill, -1001 quit, anything else both run.
    qint64 askToCloseRunningCopy(const QString& name);
    void listenForLaterCopies();

    void quitApplication();

    QNLocalDataStore m_dataStore;
    nk::UserNotifications m_notifications;
    std::function<void()> m_quit;
    bool m_endingOnSignal = false;
    std::unique_ptr<nk::SingleCopyLock> m_singleCopy;
};

// The application delegate once start-up has begun; null before.
extern QNAppDelegate* NSAppDelegate;
