#include "QNDebugLog.h"

#include "platform/TestReset.h"
#include "util/QNFileUtility.h"

#include <QFileInfo>

#include <cerrno>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

QNDebugLog::~QNDebugLog() { closeLogFile(); }

QNDebugLog& QNDebugLog::sharedInstance() {
    static QNDebugLog instance;  // thread-safe initialisation
    static const bool registered = (nk::addTestReset("QNDebugLog", nk::TestResetKind::Singleton,
                                                     [] {
                                                         instance.closeLogFile();
                                                         instance.setPath(QString());
                                                     }),
                                    true);
    (void)registered;
    return instance;
}

int MyDebugLog(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = QNDebugLog::sharedInstance().debugLogV(format, arguments);
    va_end(arguments);
    return written;
}

int QNDebugLog::debugLogV(const char* format, va_list arguments) {
    if (!format) return 0;
    return debugLog(QString::vasprintf(format, arguments));
}

QString QNDebugLog::headerLine(int year, int month, int day, int hour, int minute, double seconds,
                               const QString& program, int pid, quint64 threadId) {
    // The fraction is printed with three decimals; a value that would round
    // up to 60 stays within the minute.
    const double shown = qMin(seconds + 0.0005, 59.999);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%06.3f %s[%d:%llx]", year, month, day, hour, minute, shown,
                             program.toUtf8().constData(), pid, static_cast<unsigned long long>(threadId));
}

int QNDebugLog::debugLog(const QString& text) {
    if (text.isEmpty()) return 0;
    // One byte per character of the text: ASCII stays, the rest (a surrogate
    // pair counts as one character) becomes '?'.
    QByteArray ascii;
    ascii.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        ascii.append(unit > 0 && unit < 0x80 ? char(unit) : '?');
    }

    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    localtime_r(&now.tv_sec, &local);
    const QString header = headerLine(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                      local.tm_min, local.tm_sec + now.tv_nsec / 1e9,
                                      QString::fromLocal8Bit(program_invocation_short_name), int(getpid()),
                                      quint64(syscall(SYS_gettid)));

    QByteArray message = header.toUtf8();
    message.append("\r\n").append(ascii).append("\r\n");
    qsizetype done = 0;
    while (done < message.size()) {
        const ssize_t written = ::write(STDERR_FILENO, message.constData() + done, size_t(message.size() - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += written;
    }
    return int(header.size() + 2 + ascii.size() + 2);
}

bool QNDebugLog::writeLogString(const QString& string) {
    if (string.isEmpty()) return false;
    debugLog(string);
    return true;
}

bool QNDebugLog::openLog(const QString& path, bool append) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (path.isEmpty() || slash < 0 || slash == path.size() - 1) return false;
    const QFileInfo target(path);
    if (target.isDir()) return false;
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    if (!QNFileUtility::createDirectoryAtPath(folder)) return false;
    if (!append) QNFileUtility::removeDirectoryAtPath(path);
    return true;
}

void QNDebugLog::closeLogFile() {
    if (!m_file) return;
    fclose(m_file);
    m_file = nullptr;
}
