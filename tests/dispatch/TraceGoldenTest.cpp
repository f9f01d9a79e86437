// notification_trace's golden runs, and its script parser.

#include "TraceScript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened is recorded as a failure and read as empty, because a function with
// a return value cannot use ASSERT_TRUE.
QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

}  // namespace

TEST(NotificationTrace, GoldenRuns) {
    const QDir traces(QStringLiteral(TRACES_DIR));
    const QStringList scripts = traces.entryList({QStringLiteral("*.trace")}, QDir::Files, QDir::Name);
    // Without this an empty or wrong directory would pass with not a single script run.
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& script : scripts) {
        QProcess trace;
        trace.start(QStringLiteral(TRACE_PROGRAM), {traces.filePath(script)});
        // Also false when the program could not be started at all, so the exit code below belongs
        // to a real run.
        ASSERT_TRUE(trace.waitForFinished(60000)) << script.toStdString();
        EXPECT_EQ(trace.exitCode(), 0) << trace.readAllStandardError().toStdString();
        QString golden = traces.filePath(script);
        // The expected output lies beside its script: a.trace is compared with a.golden.
        golden.replace(QStringLiteral(".trace"), QStringLiteral(".golden"));
        EXPECT_EQ(trace.readAllStandardOutput().toStdString(), readFile(golden).toStdString()) << script.toStdString();
    }
}

TEST(NotificationTrace, ScriptLinesAreCheckedBeforeAnythingRuns) {
    // A blank line or a comment gives neither a step nor an error, so callers cannot take a
    // missing step for a mistake. The others give exactly one of the two. The twenty-digit number
    // is refused because it does not fit 64 bits.
    struct Case {
        const char* line;
        bool step;
        bool error;
    } cases[] = {
        {"", false, false},
        {"   # a comment", false, false},
        {"OnRoomPublish 1", true, false},
        {"@worker OnRoomData \"a \\\"b\\\"\" -3", true, false},
        {"install", true, false},
        {"install now", false, true},
        {"@worker turn", false, true},
        {"@worker", false, true},
        {"OnRoomPublish", false, true},
        {"OnRoomPublish one", false, true},
        {"OnRoomPublish 1 2", false, true},
        {"OnRoomData \"open", false, true},
        {"OnRoomData key 99999999999999999999", false, true},
        {"OnSomethingElse 1", false, true},
    };
    for (const Case& c : cases) {
        QString error;
        const auto step = parseTraceLine(QString::fromUtf8(c.line), &error);
        EXPECT_EQ(step.has_value(), c.step) << c.line;
        EXPECT_EQ(!error.isEmpty(), c.error) << c.line;
    }
    QString error;
    // The script text "a \"b\"" loses its outer quotes and its backslashes and becomes a "b". The
    // thread prefix is not an argument, and -3 stays text.
    const auto quoted = parseTraceLine(QStringLiteral("@worker OnRoomData \"a \\\"b\\\"\" -3"), &error);
    ASSERT_TRUE(quoted);
    EXPECT_TRUE(quoted->onWorker);
    EXPECT_EQ(quoted->arguments, (QStringList{"a \"b\"", "-3"}));
}
