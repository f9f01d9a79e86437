/*
 * Runs a separate probe program that dies in a chosen way, then checks its exit status and the
 * stack log it left. The crash needs a process of its own, as it would otherwise end the test
 * runner. runProbe gives each run a fresh state folder, so the logs it counts come from that run
 * alone. The stamp test starts no process and calls the formatter directly.
 */
#include "diagnosis/VLUncaughtExceptionHandler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Holds copies of all results, because the temporary state folder is deleted when runProbe
// returns.
struct ProbeRun {
    QProcess::ExitStatus status;
    int exitCode;
    QStringList logs;  // names of the stack logs left
    QByteArray content;  // of the first one
};

ProbeRun runProbe(const QString& mode) {
    QTemporaryDir state;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_STATE_HOME", state.path());
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(NK_CRASH_PROBE_PATH), {mode});
    // A gtest ASSERT cannot be used in a function that returns a value, so a timeout is recorded
    // here and the run goes on.
    EXPECT_TRUE(probe.waitForFinished(20000));
    ProbeRun run{probe.exitStatus(), probe.exitCode(), {}, {}};
    const QDir logs(state.filePath("netkorvel/logs"));
    run.logs = logs.entryList(QDir::Files);
    if (!run.logs.isEmpty()) {
        QFile file(logs.filePath(run.logs.first()));
        if (file.open(QIODevice::ReadOnly)) run.content = file.readAll();
    }
    return run;
}

}  // namespace

TEST(CrashCapture, ARealCrashLeavesItsStackLog) {
    struct Case {
        const char* mode;
        const char* kind;
        // Also the baseline for the frame check: the runtime_error head has five "\r", so its log
        // needs at least a sixth.
        QByteArray head;
    };
    const Case cases[] = {
        {"segv", "signal", "StackInfo:\r"},
        {"abort", "signal", "StackInfo:\r"},
        {"throw", "exception", "ExceptionName: std::runtime_error\r\rExceptionReason: probe reason\r\rStackInfo:\r"},
        {"throw-int", "exception", "ExceptionName: int\r\rExceptionReason: \r\rStackInfo:\r"},
    };
    for (const Case& c : cases) {
        const ProbeRun run = runProbe(c.mode);
        EXPECT_EQ(run.status, QProcess::CrashExit) << c.mode;
        // Stops the test on an empty list, since first() below needs an entry. One log also means
        // that a throw leaves no second, signal-named one.
        ASSERT_EQ(run.logs.size(), 1) << c.mode << " " << run.logs.join(' ').toStdString();
        const QRegularExpression name(QStringLiteral("^%1-[0-9]{14}-stackInfo\\.log$").arg(c.kind));
        EXPECT_TRUE(name.match(run.logs.first()).hasMatch()) << run.logs.first().toStdString();
        EXPECT_TRUE(run.content.startsWith(c.head)) << c.mode << ": " << run.content.left(200).toStdString();
        EXPECT_FALSE(run.content.contains('\n')) << c.mode;
        // Frame lines follow, each ended by "\r".
        EXPECT_GT(run.content.count('\r'), c.head.count('\r')) << c.mode;
    }
}

// A write to a closed pipe is no crash: the process goes on and leaves no
// stack log.
TEST(CrashCapture, SigpipeIsIgnored) {
    const ProbeRun run = runProbe("pipe");
    EXPECT_EQ(run.status, QProcess::NormalExit);
    // In this mode the probe returns 0 when write() answers a negative count, and 4 when the write
    // succeeds.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.logs.isEmpty());
}

TEST(CrashCapture, StampsAreLocalDigits) {
    struct Case {
        long long time;
        long offset;
        const char* stamp;
    };
    // The offset is added before the digits are taken: 1704081600 is 04:00 UTC, and 8 * 3600 more
    // gives 12:00. With -3600, midnight of 1 January falls back into the previous year. The last
    // time does not fit into 32 signed bits.
    const Case cases[] = {
        {1704110400, 0, "20240101120000"},        {1704081600, 8 * 3600, "20240101120000"},
        {1709208000, 0, "20240229120000"},        {0, 0, "19700101000000"},
        {951868799, 0, "20000229235959"},         {1704067200, -3600, "20231231230000"},
        {4102444800LL, 0, "21000101000000"},
    };
    for (const Case& c : cases) {
        // Fourteen digits and the ending zero that EXPECT_STREQ relies on.
        char out[15] = {};
        VLUncaughtExceptionHandler::formatStamp(c.time, c.offset, out);
        EXPECT_STREQ(out, c.stamp) << c.time;
    }
}
