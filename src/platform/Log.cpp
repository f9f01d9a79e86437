/*
 * Sends each log line to the first of three places that applies: a sink that was set, the queue of
 * held lines, or stderr with an optional copy to the terminal. One mutex guards the sink and the
 * routing state and stays locked during the output itself, so lines from several threads do not
 * mix. Holding ends in flushHeld(), reached through logFileAttached() or, failing that, through
 * the exit handler.
 */
#include "Log.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include <unistd.h>

namespace nk::log {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

Sink& sinkSlot() {
    static Sink sink;
    return sink;
}

void messageHandler(QtMsgType, const QMessageLogContext&, const QString& msg) {
    write(msg);
}

constexpr qsizetype kHeldLimit = 1024 * 1024;

// Under sinkMutex().
struct Routing {
    bool holding = false;
    std::deque<QByteArray> held;
    qsizetype heldBytes = 0;
    int terminalFd = -1;
};

Routing& routing() {
    static Routing r;
    return r;
}

// A short write goes on from the first unwritten byte; an error or a zero result gives up the
// rest.
void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) return;
        done += n;
    }
}

// Under sinkMutex(): the held lines to stderr.
void flushHeld() {
    Routing& r = routing();
    for (const QByteArray& bytes : r.held) std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
    r.held.clear();
    r.heldBytes = 0;
    r.holding = false;
}

}  // namespace

void holdUntilLogFile() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (routing().holding) return;
    routing().holding = true;
    // routing() was first called above, before this registration, so at exit the handler runs
    // before the queue is destroyed. It does nothing once logFileAttached() has ended the holding.
    std::atexit([] {
        std::lock_guard<std::mutex> lock(sinkMutex());
        if (routing().holding) flushHeld();
    });
}

bool isHoldingForLogFile() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return routing().holding;
}

void logFileAttached(int terminalFd) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Routing& r = routing();
    r.terminalFd = terminalFd;
    // Must come before flushHeld(), which empties the queue.
    if (terminalFd >= 0)
        for (const QByteArray& bytes : r.held) writeAll(terminalFd, bytes);
    flushHeld();
}

void write(const QString& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        // Runs with the mutex held, and the mutex is not recursive: a sink must not log or call
        // setSink().
        sinkSlot()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    Routing& r = routing();
    if (r.holding) {
        r.held.push_back(bytes);
        r.heldBytes += bytes.size();
        // The newest line is spared: a single line of 2 MiB pushes out all older ones and stays,
        // though above the limit.
        while (r.heldBytes > kHeldLimit && r.held.size() > 1) {
            r.heldBytes -= r.held.front().size();
            r.held.pop_front();
        }
        return;
    }
    std::fputs(bytes.constData(), stderr);
    std::fflush(stderr);
    if (r.terminalFd >= 0) writeAll(r.terminalFd, bytes);
}

void lqsdk(const char* function, int line, const QString& message) {
    write(QString::asprintf("LqSDK: %s [Line %d] ", function ? function : "", line) + message);
}

QString mask(const QString& secret) { return QStringLiteral("<%1 chars>").arg(secret.size()); }

QString field(const QString& text, int maxChars) {
    // The limit counts UTF-16 units before escaping, so a line feed counts as one though it is
    // written as four characters. A negative limit acts as 0 and leaves only the cut mark of a
    // text that is not empty.
    qsizetype keep = std::min<qsizetype>(text.size(), std::max(maxChars, 0));
    // A cut never splits a surrogate pair.
    if (keep > 0 && keep < text.size() && text.at(keep - 1).isHighSurrogate()) --keep;
    QString out;
    out.reserve(keep + 8);
    for (qsizetype i = 0; i < keep; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
            out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else if (c == 0x2028 || c == 0x2029)
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else if (c == u'\\')
            out += QStringLiteral("\\\\");
        else
            out += QChar(c);
    }
    if (keep < text.size()) out += QChar(0x2026);
    return out;
}

void setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

void installQtMessageHandler() { qInstallMessageHandler(messageHandler); }

}  // namespace nk::log
