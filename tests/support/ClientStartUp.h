#pragma once
// The client as its start-up leaves it, for join tests that go through the
// application delegate: the client's start-up has run as main() runs it
// (every upward interface of the lower layers installed: the document
// manager among them, without which no document reaches the client), the
// launch steps have run and the login window exists. A test that ran the
// start-up itself keeps what it installed since. Start-up points stdout and
// stderr at the run's log file, so the log lines are captured here; when
// the client goes, the test's own output goes back where it went before,
// and a test that failed meanwhile shows the run's log there (its failure
// messages went into it).

#include "TestSupport.h"
#include "app/QNAppDelegate.h"
#include "app/QNLoginWindowController.h"
#include "app/Startup.h"
#include "diagnosis/FileUtil.h"
#include "ui/QNEventWindow.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

struct ClientStartUp {
    ClientStartUp() : m_savedOut(::dup(STDOUT_FILENO)), m_savedErr(::dup(STDERR_FILENO)) {}
    ~ClientStartUp() { restoreOutput(); }
    ClientStartUp(const ClientStartUp&) = delete;
    ClientStartUp& operator=(const ClientStartUp&) = delete;

    nk::test::LogCapture log;
    QNAppDelegate delegate;
    QPointer<QNEventWindow> loginWindow;

    // False when start-up failed or made no login window.
    bool start() {
        if (!nk::app::hasStarted()) nk::app::start();
        nk::test::watchQtWarnings();
        if (!delegate.applicationDidFinishLaunching()) return false;
        QNLoginWindowController* login = delegate.loginWindowController();
        if (!login) return false;
        loginWindow = login->window();
        return true;
    }
    bool meetingWindowShown() { return delegate.meetingWindow() && delegate.meetingWindow()->isVisible(); }

private:
    void restoreOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        if (m_savedErr >= 0 && ::testing::Test::HasFailure()) {
            const QFileInfoList logs = QDir(FileUtil::getDiagnosisRootFilePath())
                                           .entryInfoList({QStringLiteral("app-*.log")}, QDir::Files, QDir::Time);
            if (!logs.isEmpty()) {
                QFile file(logs.first().absoluteFilePath());
                if (file.open(QIODevice::ReadOnly)) {
                    const QByteArray text = "---- the client's log " + QFile::encodeName(file.fileName()) + " ----\n" +
                                            file.readAll() + "---- end of the client's log ----\n";
                    for (qsizetype done = 0; done < text.size();) {
                        const ssize_t n = ::write(m_savedErr, text.constData() + done, size_t(text.size() - done));
                        if (n <= 0) break;
                        done += n;
                    }
                }
            }
        }
        for (auto [saved, target] : {std::pair{m_savedOut, STDOUT_FILENO}, std::pair{m_savedErr, STDERR_FILENO}}) {
            if (saved < 0) continue;
            ::dup2(saved, target);
            ::close(saved);
        }
        m_savedOut = m_savedErr = -1;
    }

    int m_savedOut;
    int m_savedErr;
};
