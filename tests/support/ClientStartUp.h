#pragma once
// The client as its start-up leaves it, for join tests that go through the
// application delegate: the client's start-up has run as main() runs it
// (every upward interface of the lower layers installed: the document
// manager among them, without which no document reaches the client), the
// launch steps have run and the login window exists. A test that ran the
// start-up itself keeps what it installed since. Start-up points stderr at
// the run's log file, so the log lines are captured here.

#include "TestSupport.h"
#include "app/QNAppDelegate.h"
#include "app/QNLoginWindowController.h"
#include "app/Startup.h"
#include "ui/QNEventWindow.h"

#include <QPointer>

struct ClientStartUp {
    nk::test::LogCapture log;
    QNAppDelegate delegate;
    QPointer<QNEventWindow> loginWindow;

    // False when start-up failed or made no login window.
    bool start() {
        if (!nk::app::hasStarted()) nk::app::start();
        if (!delegate.applicationDidFinishLaunching()) return false;
        QNLoginWindowController* login = delegate.loginWindowController();
        if (!login) return false;
        loginWindow = login->window();
        return true;
    }
    bool meetingWindowShown() { return delegate.meetingWindow() && delegate.meetingWindow()->isVisible(); }
};
