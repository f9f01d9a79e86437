#pragma once
// Formatted messages to standard error, each after a header line with the
// local date and time, the program's name, the process id and the kernel
// thread id. Any thread; each message is one write to stderr.

#include <QString>
#include <cstdarg>
#include <cstdio>

class QNDebugLog {
public:
    QNDebugLog() = default;
    ~QNDebugLog();  // closes the stream when one is set
    QNDebugLog(const QNDebugLog&) = delete;
    QNDebugLog& operator=(const QNDebugLog&) = delete;

    // Created on the first call, once also under concurrent first calls.
    static QNDebugLog& sharedInstance();

    // printf-style formats (QString::vasprintf: "%s" is UTF-8, "%ls" UTF-16);
    // 0 and nothing written for no format.
    int debugLogV(const char* format, va_list arguments);
    // Writes the header line and the text, each ending in "\r\n", and answers
    // the length of both in UTF-16 code units; 0 and nothing written for an
    // empty text. Characters outside ASCII (and NUL) are written as '?', so
    // one character of the text is one byte written.
    int debugLog(const QString& text);
    // Writes a non-empty string as one message, as it stands (no format is
    // applied to it); false for an empty string.
    bool writeLogString(const QString& string);

    // Prepares a log path: creates its folder with missing parents and, when
    // `append` is false, removes a file or link already there. False, and
    // nothing done, for an empty path, a path without a folder part or
    // without a file name, a path that names a folder, and a folder that
    // cannot be made. Opens nothing and stores nothing.
    bool openLog(const QString& path, bool append);
    void closeLogFile();

    FILE* file() const { return m_file; }
    void setFile(FILE* file) { m_file = file; }
    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // The header of a message: "%04d-%02d-%02d %02d:%02d:%06.3f %s[%d:%x]"
    // with the seconds (and their fraction) plus 0.0005, at most 59.999.
    static QString headerLine(int year, int month, int day, int hour, int minute, double seconds,
                              const QString& program, int pid, quint64 threadId);

private:
    FILE* m_file = nullptr;
    QString m_path;
};

// Formats through the shared instance's debugLogV and answers its result.
int MyDebugLog(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
