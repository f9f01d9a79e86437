// The debug log's messages on standard error (captured through a file put in
// place of descriptor 2) and its log-path preparation.

#include "app/QNDebugLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs `write` with standard error sent to a file and answers what it wrote.
QByteArray capturedStderr(const std::function<void()>& write) {
    QTemporaryFile file;
    if (!file.open()) return QByteArray("<no capture file>");
    // Whatever stdio still holds for standard error has to leave before the swap, or it would land
    // in the capture.
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    // Descriptor 2 now refers to the temporary file, so even writes that bypass stdio are caught;
    // `saved` keeps the real target for the way back.
    dup2(file.handle(), STDERR_FILENO);
    write();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares its offset with the file's own handle, which therefore
    // stands after the written bytes; without the rewind the read would come back empty.
    file.seek(0);
    return file.readAll();
}

// Turns variadic arguments into the va_list that debugLogV takes, which also lets a test pass a
// null format.
int logV(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int answer = QNDebugLog::sharedInstance().debugLogV(format, arguments);
    va_end(arguments);
    return answer;
}

// The program name is escaped because it may hold characters with a meaning in a pattern; the hex
// field after the process id is matched by form alone.
QString headerPattern() {
    return QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} %1\\[%2:[0-9a-f]+\\]\r\n")
        .arg(QRegularExpression::escape(QString::fromLocal8Bit(program_invocation_short_name)))
        .arg(getpid());
}

// The \A and \z anchors make the match cover the whole capture, so stray bytes before the header
// or after the last CRLF fail it.
TEST(DebugLog, MessageIsAHeaderLineAndTheTextEachEndingInCrLf) {
    int answer = 0;
    const QByteArray out = capturedStderr([&] { answer = MyDebugLog("%d items", 3); });
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A%1%2\\z").arg(headerPattern(), QStringLiteral("3 items\r\n")))
                    .match(QString::fromUtf8(out))
                    .hasMatch())
        << out.toStdString();
    // The answer counts header, text and both line ends: "3 items" adds 9 bytes to the header
    // line's length.
    EXPECT_EQ(answer, out.size());
}

TEST(DebugLog, TextIsWrittenAsItStandsWithOneByteForEachCharacter) {
    const struct {
        QString text;
        const char* written;
        bool answered;
    } cases[] = {
        {QStringLiteral("100%d %s %n"), "100%d %s %n", true},  // no format is applied to a log string
        {QString::fromUtf8("a\xc3\xb1\xf0\x9f\x98\x80" "b"), "a??b", true},
        {QStringLiteral("nul\u0000end"), "nul?end", true},
        {QString(), "", false},
    };
    for (const auto& c : cases) {
        bool answered = false;
        const QByteArray out =
            capturedStderr([&] { answered = QNDebugLog::sharedInstance().writeLogString(c.text); });
        EXPECT_EQ(answered, c.answered) << c.written;
        if (!c.answered) {
            EXPECT_TRUE(out.isEmpty());
            continue;
        }
        // The leading CRLF is the header's end, so this also proves that nothing stands between
        // header and text.
        EXPECT_TRUE(out.endsWith(QByteArray("\r\n") + c.written + "\r\n")) << out.toStdString();
    }
    EXPECT_EQ(QNDebugLog::sharedInstance().debugLog(QString()), 0);
    EXPECT_EQ(logV(nullptr), 0);
}

// 2.4168 + 0.0005 is 2.4173, cut to 02.417; 59.9999 would pass 60 the same way and is held at
// 59.999.
TEST(DebugLog, HeaderRoundsTheSecondsUpByHalfAMillisecondWithinTheMinute) {
    EXPECT_EQ(QNDebugLog::headerLine(2016, 3, 7, 9, 5, 2.4168, QStringLiteral("prog"), 812, 0x1c03),
              QStringLiteral("2016-03-07 09:05:02.417 prog[812:1c03]"));
    EXPECT_EQ(QNDebugLog::headerLine(2026, 12, 31, 23, 59, 59.9999, QStringLiteral("p"), 1, 0xff),
              QStringLiteral("2026-12-31 23:59:59.999 p[1:ff]"));
}

TEST(DebugLog, OpenLogPreparesTheFolderAndRemovesOnlyAFileOnRequest) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("old.log"));
    const QString folder = dir.filePath(QStringLiteral("kept"));
    const struct {
        QString path;
        bool append;
        bool answer;
        bool fileStays;    // old.log still there afterwards
        bool folderStays;  // kept/ still there afterwards
    } cases[] = {
        {QStringLiteral("bare.log"), false, false, true, true},
        {QString(), false, false, true, true},
        {existing, true, true, true, true},
        {existing, false, true, false, true},
        {folder, false, false, true, true},
        {folder + QLatin1Char('/'), false, false, true, true},
        {dir.filePath(QStringLiteral("a/b/c/new.log")), false, true, true, true},
    };
    // Each round rebuilds old.log and kept/inner, so a case that removes the file leaves the next
    // one unaffected.
    for (const auto& c : cases) {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
        EXPECT_EQ(QNDebugLog::sharedInstance().openLog(c.path, c.append), c.answer) << c.path.toStdString();
        EXPECT_EQ(QFile::exists(existing), c.fileStays) << c.path.toStdString();
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("/inner")), c.folderStays) << c.path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b/c"))).isDir());
    // A true answer means the parent folders exist; the log file itself is not created, and no
    // file or path is kept.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a/b/c/new.log"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("bare.log")));
    EXPECT_EQ(QNDebugLog::sharedInstance().file(), nullptr);
    EXPECT_TRUE(QNDebugLog::sharedInstance().path().isEmpty());
}

}  // namespace
