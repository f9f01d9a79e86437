/*
 * Gives tests two views of what the program reports, its own log through a sink and Qt's messages
 * through a chained handler, along with a wait and a check of the engine's trace. The Qt watch
 * keeps its state in process-wide atomics, because messages may come from any thread.
 */
#include "TestSupport.h"

#include "platform/Log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>

namespace nk::test {

LogCapture::LogCapture() {
    // The sink holds a bare `this`, so the destructor has to remove it. There is one sink: a
    // second capture replaces the first, and whichever ends first clears it.
    nk::log::setSink([this](const QString& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines << line;
    });
}

LogCapture::~LogCapture() { nk::log::setSink(nullptr); }

QStringList LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

// Takes no lock itself: count() does, and the mutex is not recursive.
bool LogCapture::contains(const QString& fragment) const { return count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::count(const QString& fragment) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const QString& line : m_lines)
        if (line.contains(fragment)) ++n;
    return n;
}

namespace {

// The warnings that mean a broken call, connection or object tree.
constexpr const char* kBroken[] = {
    "No such method",
    "QObject::connect",
    "invalid nullptr parameter",
    "QObject: Cannot create children",
};

std::atomic<QtMessageHandler> s_next{nullptr};

bool isBroken(const QString& message) {
    for (const char* fragment : kBroken)
        if (message.contains(QLatin1String(fragment))) return true;
    return false;
}

void watch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && isBroken(message)) {
        // Without a running test there is none to blame, so the flag is set and main turns it into
        // a failing exit code.
        if (::testing::UnitTest::GetInstance()->current_test_info()) {
            ADD_FAILURE() << "Qt warned: " << message.toStdString();
        } else {
            std::fprintf(stderr, "Qt warned outside a test: %s\n", qPrintable(message));
            brokenOutsideTests().store(true);
        }
    }
    if (QtMessageHandler next = s_next.load()) next(type, context, message);
}

}  // namespace

std::atomic<bool>& brokenOutsideTests() {
    static std::atomic<bool> seen{false};
    return seen;
}

void watchQtWarnings() {
    const QtMessageHandler previous = qInstallMessageHandler(watch);
    // When the watch is already installed, previous is watch itself; storing it would make watch
    // call itself without end.
    if (previous != watch) s_next.store(previous);
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

// Later lines overwrite earlier values. If the last request is 7, a last "handled" of 7 gives true
// and 6 gives false. A log with no such pong leaves -1 against at least 0, so even an empty log
// gives false.
bool traceSaysAllHandled(const QString& engineLog) {
    static const QRegularExpression request(QStringLiteral("^LqRoutine: -> \\S+ \\(request (\\d+)\\)"));
    static const QString received = QStringLiteral("LqRoutine: <- ");
    qint64 sent = 0;
    qint64 handled = -1;
    for (const QString& line : engineLog.split(u'\n')) {
        if (const QRegularExpressionMatch m = request.match(line); m.hasMatch()) sent = m.captured(1).toLongLong();
        if (!line.startsWith(received)) continue;
        const QJsonObject message = QJsonDocument::fromJson(line.mid(received.size()).toUtf8()).object();
        if (message.value(QLatin1String("op")) == QLatin1String("pong") && message.contains(QLatin1String("handled")))
            handled = message.value(QLatin1String("handled")).toInteger();
    }
    return handled >= sent;
}

}  // namespace nk::test
