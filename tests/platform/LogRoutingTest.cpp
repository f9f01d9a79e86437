#include "TestSupport.h"
#include "platform/Log.h"

#include <QByteArray>
#include <QObject>
#include <QTemporaryFile>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray readAllOf(int fd) {
    QByteArray out;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    return out;
}

int scratchFile() {
    char name[] = "/tmp/nk-log-XXXXXX";
    const int fd = ::mkstemp(name);
    ::unlink(name);
    return fd;
}

}  // namespace

// The lines of a start wait for the log file: none reaches the terminal's
// stderr first; attached, they go to the file in order, and to the terminal
// too only when asked.
TEST(LogRouting, HoldsLinesUntilTheLogFileAndEchoesOnlyWhenAsked) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int terminal = scratchFile(), logFile = scratchFile(), echo = scratchFile();
    ASSERT_TRUE(saved >= 0 && terminal >= 0 && logFile >= 0 && echo >= 0);
    ::dup2(terminal, STDERR_FILENO);

    nk::log::holdUntilLogFile();
    nk::log::write(QStringLiteral("first"));
    nk::log::write(QStringLiteral("second"));
    const QByteArray onTerminalWhileHeld = readAllOf(terminal);

    ::dup2(logFile, STDERR_FILENO);
    nk::log::logFileAttached(echo);
    nk::log::write(QStringLiteral("third"));
    nk::log::logFileAttached(-1);  // echo off again
    nk::log::write(QStringLiteral("fourth"));
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);

    EXPECT_EQ(onTerminalWhileHeld, QByteArray());
    EXPECT_EQ(readAllOf(logFile), QByteArray("first\nsecond\nthird\nfourth\n"));
    EXPECT_EQ(readAllOf(echo), QByteArray("first\nsecond\nthird\n"));
    for (int fd : {saved, terminal, logFile, echo}) ::close(fd);
}

// The test main's watch: Qt's warnings of a call by a name that does not
// exist, of a failed connect and of a child made for a parent in another
// thread fail the test that caused them (from whichever thread); other
// warnings pass on to the handler before it.
TEST(QtWarningWatch, ABrokenCallOrConnectFailsTheRunningTest) {
    static QObject object;
    nk::test::watchQtWarnings();
    EXPECT_NONFATAL_FAILURE(QMetaObject::invokeMethod(&object, "noSuchMethod"), "No such method");
    EXPECT_NONFATAL_FAILURE(QObject::connect(&object, SIGNAL(noSuchSignal()), &object, SLOT(deleteLater())), "QObject::connect");
    EXPECT_NONFATAL_FAILURE(QObject::connect(&object, &QObject::destroyed, static_cast<QObject*>(nullptr), [] {}),
                            "invalid nullptr parameter");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([] { delete new QObject(&object); }).join(),
                                           "Cannot create children");
    qWarning("an ordinary warning");
}
