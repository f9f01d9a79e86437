#pragma once
// Helpers shared by the tests.

#include <QString>
#include <QStringList>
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

// Spins the main loop until `done` or the time-out; answers `done()`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace nk::test
