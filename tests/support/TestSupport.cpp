#include "TestSupport.h"

#include "platform/Log.h"

#include <QTest>

namespace nk::test {

LogCapture::LogCapture() {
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

bool LogCapture::contains(const QString& fragment) const { return count(fragment) > 0; }

int LogCapture::count(const QString& fragment) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const QString& line : m_lines)
        if (line.contains(fragment)) ++n;
    return n;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

}  // namespace nk::test
