// Other processes through /proc, the checked kill of a copy and the lock of
// the running copy.

#include "TestSupport.h"
#include "platform/ProcessInfo.h"
#include "platform/SingleCopyLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using nk::process::KillResult;

TEST(ProcessInfo, ParsesTheStatusFieldsItReadsAndRefusesARecordWithoutNameOrPid) {
    const auto status = nk::process::parseStatus(
        "Name:\tnetkorvel\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t4242\nPid:\t4242\nPPid:\t17\n"
        "Uid:\t1000\t1000\t1000\t1000\nGid:\t1000\t1000\t1000\t1000\n");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->name, "netkorvel");
    EXPECT_EQ(status->pid, 4242);
    EXPECT_EQ(status->parentPid, 17);
    EXPECT_EQ(status->uid, 1000u);
    EXPECT_EQ(status->state, 'S');
    const QByteArray refused[] = {"Pid:\t12\n", "Name:\tx\n", "Name:\tx\nPid:\t-3\n", "Name:\tx\nPid:\tabc\n", ""};
    for (const QByteArray& text : refused)
        EXPECT_FALSE(nk::process::parseStatus(text)) << text.toStdString();
    // This process as /proc shows it.
    const auto own = nk::process::status(QCoreApplication::applicationPid());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->uid, uint(::getuid()));
    EXPECT_EQ(nk::process::executablePath(QCoreApplication::applicationPid()), nk::process::ownExecutablePath());
    EXPECT_TRUE(nk::process::runningPids().contains(QCoreApplication::applicationPid()));
}

// Only the lock's holder, of this user, running the given executable, is
// killed; every refusal leaves the process running.
TEST(ProcessInfo, KillsACopyOnlyWhenEveryCheckHolds) {
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted(5000));
    const qint64 pid = sleeper.processId();
    const QString sleepExe = nk::process::executablePath(pid);
    ASSERT_FALSE(sleepExe.isEmpty());
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
    ASSERT_TRUE(gone.waitForStarted(5000));
    const qint64 gonePid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(5000));

    struct Case {
        const char* what;
        qint64 pid, lockHolder;
        QString executable;
        KillResult expected;
    };
    const Case cases[] = {
        {"id 0", 0, 0, sleepExe, KillResult::BelowTwo},
        {"id 1", 1, 1, sleepExe, KillResult::BelowTwo},
        {"not the lock's holder", pid, pid + 1, sleepExe, KillResult::NotLockHolder},
        {"another executable", pid, pid, nk::process::ownExecutablePath(), KillResult::OtherExecutable},
        {"no executable to compare", pid, pid, QString(), KillResult::OtherExecutable},
        {"a process that ended", gonePid, gonePid, sleepExe, KillResult::NoSuchProcess},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nk::process::killCopy(c.pid, c.lockHolder, c.executable), c.expected) << c.what;
        EXPECT_TRUE(nk::process::isRunning(pid)) << c.what;
    }

    if (::getuid() == 0) {
        // Only root can start a process of another user.
        QProcess stranger;
        stranger.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        });
        stranger.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(stranger.waitForStarted(5000));
        ASSERT_TRUE(nk::test::waitFor([&] { return nk::process::ownerUid(stranger.processId()) == 65534u; }));
        EXPECT_EQ(nk::process::killCopy(stranger.processId(), stranger.processId(), sleepExe), KillResult::OtherUser);
        EXPECT_TRUE(nk::process::isRunning(stranger.processId()));
        stranger.kill();
        stranger.waitForFinished(5000);
    }

    EXPECT_EQ(nk::process::killCopy(pid, pid, sleepExe), KillResult::Killed);
    ASSERT_TRUE(sleeper.waitForFinished(10000));
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);
}

// A copy is asked to end first (SIGTERM), so that it can leave its meeting;
// one that does not end within the grace time is killed.
TEST(ProcessInfo, ACopyIsAskedToEndBeforeItIsKilled) {
    QProcess polite;
    polite.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(polite.waitForStarted(5000));
    const QString sleepExe = nk::process::executablePath(polite.processId());
    ASSERT_FALSE(sleepExe.isEmpty());
    EXPECT_EQ(nk::process::killCopy(polite.processId(), polite.processId(), sleepExe), KillResult::Killed);
    ASSERT_TRUE(polite.waitForFinished(10000));
    EXPECT_EQ(polite.exitCode(), SIGTERM);
    // The ignored SIGTERM stays ignored across the exec.
    QProcess deaf;
    deaf.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("trap '' TERM; exec /bin/sleep 60")});
    ASSERT_TRUE(deaf.waitForStarted(5000));
    ASSERT_TRUE(nk::test::waitFor([&] { return nk::process::executablePath(deaf.processId()) == sleepExe; }));
    EXPECT_EQ(nk::process::killCopy(deaf.processId(), deaf.processId(), sleepExe), KillResult::Killed);
    ASSERT_TRUE(deaf.waitForFinished(10000));
    EXPECT_EQ(deaf.exitCode(), SIGKILL);
}

// A copy whose program file was replaced since it started (a package
// upgrade) still runs that program: it is found and killed as a copy of it.
TEST(ProcessInfo, AProgramFileReplacedWhileItRunsStillNamesTheCopy) {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QProcess copy;
    copy.start(program, {QStringLiteral("60")});
    ASSERT_TRUE(copy.waitForStarted(5000));
    ASSERT_TRUE(QFile::remove(program));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    EXPECT_EQ(nk::process::executablePath(copy.processId()).toStdString(), program.toStdString());
    EXPECT_EQ(nk::process::killCopy(copy.processId(), copy.processId(), program), KillResult::Killed);
    ASSERT_TRUE(copy.waitForFinished(10000));
    EXPECT_EQ(copy.exitStatus(), QProcess::CrashExit);
}

TEST(SingleCopyLock, TheFirstTakesTheLockAndNamesItselfToTheNext) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("instance.lock"));
    auto first = std::make_unique<nk::SingleCopyLock>(path);
    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(first->tryLock());
    nk::SingleCopyLock second(path);
    EXPECT_FALSE(second.tryLock());
    EXPECT_EQ(second.holderPid(), QCoreApplication::applicationPid());
    // A running holder is never taken over.
    EXPECT_FALSE(second.takeOver(QCoreApplication::applicationPid(), 50));
    first.reset();
    EXPECT_TRUE(second.tryLock());
    EXPECT_TRUE(second.isLocked());
}
