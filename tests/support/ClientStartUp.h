#pragma once
// The client as its start-up leaves it, for join tests that go through the
// application delegate: the launch steps have run and the login window
// exists. Start-up points stderr at the run's log file, so the log lines are
// captured here.

#include "TestSupport.h"
#include "app/QNAppDelegate.h"
#include "app/QNLoginWindowController.h"
#include "ui/QNEventWindow.h"

#include <QPointer>

struct ClientStartUp {
    nk::test::LogCapture log;
    QNAppDelegate delegate;
    QPointer<QNEventWindow> loginWindow;

    // False when start-up failed or made no login window.
    bool start() {
        if (!delegate.applicationDidFinishLaunching()) return false;
        QNLoginWindowController* login = delegate.loginWindowController();
        if (!login) return false;
        loginWindow = login->window();
        return true;
    }
    bool meetingWindowShown() { return delegate.meetingWindow() && delegate.meetingWindow()->isVisible(); }
};
