/*
 * Leaves a stack log in the diagnosis folder when the process dies from a signal or an uncaught
 * exception. Installation prepares what the handlers read: the folder, the offset from UTC, a pipe
 * and a separate stack. Both handlers open a temporary file, write the stack and rename the file
 * to its final name; the process then ends through the signal's default action or abort(). Log
 * lines end with "\r" instead of "\n".
 */
#include "VLUncaughtExceptionHandler.h"

#include "FileUtil.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <typeinfo>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS};
constexpr int kMaxFrames = 128;
// Frames 0 to 3 are dropped and at most five follow: with 20 frames captured, 4 to 8 are shown;
// with 7, only 4 to 6.
constexpr int kFirstFrame = 4;
constexpr int kFrameCount = 5;

// Prepared at installation, read by the handlers.
char g_folder[4096];
// Fixed at installation, so the handlers need no time zone lookup; a later change of the local
// offset does not show in the stamps.
long g_utcOffset = 0;
int g_pipe[2] = {-1, -1};
std::atomic<int> VLUncaughtExceptionCount{0};
// Must hold the signal handler's buffers: on a 64-bit system 1024 bytes of frame pointers, two
// paths of 4200 and the 512 of copyFrames() make about 10 KB, plus what the library calls use.
char g_altStack[64 * 1024];

void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A write may take only part of the data or be interrupted; both cases continue. Any other
        // failure drops the rest silently, as a dying process has nowhere to report it.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= size_t(n);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// "<folder>/<kind>-<stamp>-stackInfo.log" (and a ".tmp" beside it).
bool stackLogPath(const char* kind, const char stamp[14], char* path, size_t size, bool temporary) {
    const size_t folder = std::strlen(g_folder);
    const size_t kindLength = std::strlen(kind);
    const char tail[] = "-stackInfo.log";
    // sizeof counts the closing zero of the tail, hence the -1; the last 1 is the path's own zero.
    // For "signal" this is the folder's length plus 37, or plus 41 with ".tmp". The longest
    // folder, 4095 bytes, therefore fits the callers' 4200.
    const size_t need = folder + 1 + kindLength + 1 + 14 + sizeof tail - 1 + (temporary ? 4 : 0) + 1;
    // An empty folder means that installation has not stored one; no log is written then.
    if (folder == 0 || need > size) return false;
    char* p = path;
    std::memcpy(p, g_folder, folder);
    p += folder;
    *p++ = '/';
    std::memcpy(p, kind, kindLength);
    p += kindLength;
    *p++ = '-';
    // The stamp has no closing zero, so it is copied by length.
    std::memcpy(p, stamp, 14);
    p += 14;
    std::memcpy(p, tail, sizeof tail - 1);
    p += sizeof tail - 1;
    if (temporary) {
        std::memcpy(p, ".tmp", 4);
        p += 4;
    }
    *p = '\0';
    return true;
}

// Opens the temporary file of a stack log; -1 when it cannot be made.
int openStackLog(const char* kind, char stamp[14], char* finalPath, char* temporaryPath, size_t size) {
    VLUncaughtExceptionHandler::formatStamp(static_cast<long long>(::time(nullptr)), g_utcOffset, stamp);
    if (!stackLogPath(kind, stamp, finalPath, size, false) || !stackLogPath(kind, stamp, temporaryPath, size, true))
        return -1;
    return ::open(temporaryPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void closeStackLog(int fd, const char* finalPath, const char* temporaryPath) {
    ::fsync(fd);
    ::close(fd);
    ::rename(temporaryPath, finalPath);
}

// Copies the frame lines that backtrace_symbols_fd wrote into the pipe,
// each ended by "\r" instead of "\n".
void copyFrames(int fd) {
    char buffer[512];
    for (;;) {
        // The pipe's write end stays open in this process, so end of file never comes. The read
        // end is non-blocking: once the pipe is empty the read fails and ends the loop instead of
        // hanging.
        const ssize_t n = ::read(g_pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i)
            if (buffer[i] == '\n') buffer[i] = '\r';
        writeAll(fd, buffer, size_t(n));
    }
}

// Kept out of line so that it stays a frame of its own; inlining it would shift the frames that
// kFirstFrame skips.
[[gnu::noinline]] int captureFrames(void** frames) { return ::backtrace(frames, kMaxFrames); }

extern "C" void VLSignalHandler(int signal) {
    const int savedErrno = errno;
    // The counter is atomic because several threads can fail at once. Past the limit no log is
    // written, and the signal goes straight to its default action.
    if (VLUncaughtExceptionCount.fetch_add(1) + 1 <= VLUncaughtExceptionHandler::kMaxSignalLogs) {
        void* frames[kMaxFrames];
        const int count = captureFrames(frames);
        char stamp[14];
        char finalPath[4200];
        char temporaryPath[4200];
        const int fd = openStackLog("signal", stamp, finalPath, temporaryPath, sizeof finalPath);
        if (fd >= 0) {
            writeText(fd, "StackInfo:\r");
            if (count > kFirstFrame && g_pipe[1] >= 0) {
                const int shown = count - kFirstFrame < kFrameCount ? count - kFirstFrame : kFrameCount;
                ::backtrace_symbols_fd(frames + kFirstFrame, shown, g_pipe[1]);
                copyFrames(fd);
            }
            closeStackLog(fd, finalPath, temporaryPath);
        }
    }
    // The default action ends the process as the signal would have.
    struct sigaction fallback {};
    // The signal is blocked while its handler runs, so the raise() below stays pending until the
    // handler returns. By then the default action is in place and ends the process.
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    errno = savedErrno;
    ::raise(signal);
}

QString demangled(const char* name) {
    int status = 0;
    // The demangler allocates its result, which is freed here; when it fails, the raw name is
    // used.
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromUtf8(status == 0 && text ? text : name);
    std::free(text);
    return result;
}

// The uncaught exception: not signal context, but the heap may be damaged,
// so the log is written with the same plain calls as the signal's.
[[noreturn]] void VLHandleException() {
    // These values remain when the process is terminated without a current exception. Rethrowing
    // is the way to get at the type: a std::exception gives its dynamic type and text, anything
    // else only its type name.
    QString name = QStringLiteral("unknown");
    QString reason;
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            name = demangled(typeid(e).name());
            reason = QString::fromUtf8(e.what());
        } catch (...) {
            if (const std::type_info* type = abi::__cxa_current_exception_type()) name = demangled(type->name());
        }
    }
    char stamp[14];
    char finalPath[4200];
    char temporaryPath[4200];
    const int fd = openStackLog("exception", stamp, finalPath, temporaryPath, sizeof finalPath);
    if (fd >= 0) {
        const QByteArray head = "ExceptionName: " + name.toUtf8() + "\r\rExceptionReason: " + reason.toUtf8() +
                                "\r\rStackInfo:\r";
        writeAll(fd, head.constData(), size_t(head.size()));
        void* frames[kMaxFrames];
        // Writes up to 128 frames and skips none, unlike the signal's log. If the symbols cannot
        // be allocated, the log still holds the name and the reason.
        const int count = ::backtrace(frames, kMaxFrames);
        if (char** symbols = ::backtrace_symbols(frames, count)) {
            for (int i = 0; i < count; ++i) {
                writeText(fd, symbols[i]);
                writeText(fd, "\r");
            }
            std::free(symbols);
        }
        closeStackLog(fd, finalPath, temporaryPath);
    }
    // abort() must not leave a second, signal stack log.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

long localUtcOffset() {
    const time_t now = ::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    // Seconds east of UTC with summer time included, so one hour ahead gives 3600.
    return local.tm_gmtoff;
}

}  // namespace

// Uses plain integer arithmetic, without locale, heap or time zone data, so the signal handler can
// call it. It fills exactly 14 characters and adds no closing zero.
void VLUncaughtExceptionHandler::formatStamp(long long unixTime, long offsetSeconds, char out[14]) {
    long long t = unixTime + offsetSeconds;
    long long days = t / 86400;
    long long seconds = t % 86400;
    // Division truncates toward zero, so times before the epoch need a step back: -1 gives day 0
    // and second -1, corrected to day -1 and second 86399, which is 23:59:59.
    if (seconds < 0) {
        seconds += 86400;
        days -= 1;
    }
    // Civil date of a day count (proleptic Gregorian calendar).
    const long long z = days + 719468;
    // Counts in eras of 400 years, rounding down for negative z as well. Day 0 gives z 719468, era
    // 4, doe 135080, yoe 369, doy 306 and mp 10, hence day 1, month 1 and year 369 + 1600 + 1 =
    // 1970.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    // Years are counted from March, which puts a leap day at the end. mp 0 to 9 are March to
    // December; 10 and 11 are January and February, which belong to the next calendar year.
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const long long fields[] = {year, month, day, seconds / 3600, (seconds / 60) % 60, seconds % 60};
    const int widths[] = {4, 2, 2, 2, 2, 2};
    char* p = out;
    for (int i = 0; i < 6; ++i) {
        long long v = fields[i] < 0 ? 0 : fields[i];
        // Digits are filled from the right with leading zeros, so month 3 becomes "03".
        for (int w = widths[i] - 1; w >= 0; --w) {
            p[w] = char('0' + v % 10);
            v /= 10;
        }
        p += widths[i];
    }
}

QStringList VLUncaughtExceptionHandler::backtrace() {
    void* frames[kMaxFrames];
    const int count = captureFrames(frames);
    QStringList lines;
    // With no frame beyond the skipped ones the list is empty. This variant builds Qt strings on
    // the heap and is not called from the signal handler.
    if (count <= kFirstFrame) return lines;
    const int shown = qMin(count - kFirstFrame, kFrameCount);
    if (char** symbols = ::backtrace_symbols(frames + kFirstFrame, shown)) {
        for (int i = 0; i < shown; ++i) lines << QString::fromUtf8(symbols[i]);
        std::free(symbols);
    }
    return lines;
}

void VLUncaughtExceptionHandler::InstallUncaughtExceptionHandler() {
    const QByteArray folder = FileUtil::getDiagnosisRootFilePath().toUtf8();
    // The copy takes the closing zero along, hence the strict comparison and the + 1. A folder
    // that is too long is not stored, and g_folder keeps what it had.
    if (folder.size() < qsizetype(sizeof g_folder)) std::memcpy(g_folder, folder.constData(), size_t(folder.size()) + 1);
    g_utcOffset = localUtcOffset();
    // backtrace() may load its unwinder and allocate on its first call:
    // that happens here, not in the handler.
    void* frames[4];
    ::backtrace(frames, 4);
    // A repeated installation keeps the existing pipe. If it cannot be made, both ends are -1 and
    // the signal log holds its heading without frames.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;

    std::set_terminate(VLHandleException);

    // A stack overflow leaves no stack for the handler: it runs on its own.
    stack_t alternate {};
    // An alternate stack belongs to the thread that sets it, here the installing one, and is used
    // only because SA_ONSTACK is set below.
    alternate.ss_sp = g_altStack;
    alternate.ss_size = sizeof g_altStack;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_handler = VLSignalHandler;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
    struct sigaction ignore {};
    // Writing to a closed pipe or socket then fails with EPIPE instead of ending the process.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}
