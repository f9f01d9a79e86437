#pragma once
// Helpers shared by the tests.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

namespace nk::test {

// Captures every log line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString& fragment) const;
    int count(const QString& fragment) const;

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// Qt's warnings of a broken call or object tree fail the running test: a
// call by a method name that does not exist ("No such method"), a connect
// that failed ("QObject::connect: ...", "... invalid nullptr parameter"),
// and "QObject: Cannot create children" (a parent on another thread). Other
// messages pass on to the handler that was there before. The test main
// installs the watch; code that installs a handler of its own (the
// client's start-up routes Qt's messages into its log) calls this again
// after it, and each test starts with the watch in place.
void watchQtWarnings();
// Set by such a warning while no test ran (set-up of a suite, exit): the
// test binary then fails.
std::atomic<bool>& brokenOutsideTests();

// Spins the main loop until `done` or the time-out; answers `done()`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// Whether the engine's trace (its log at level 3) shows a pong of the relay
// that says it handled the last request the engine sent in its place.
bool traceSaysAllHandled(const QString& engineLog);

}  // namespace nk::test
