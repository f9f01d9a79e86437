#include "StderrCapture.h"

#include <cstdio>
#include <unistd.h>

namespace nk::test {

StderrCapture::StderrCapture() {
    if (!m_file.open()) return;
    std::fflush(stderr);
    m_saved = ::dup(2);
    ::dup2(m_file.handle(), 2);
}

StderrCapture::~StderrCapture() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    // Pass on what was caught, so a failing test still shows it.
    const QByteArray caught = text().toUtf8();
    std::fwrite(caught.constData(), 1, size_t(caught.size()), stderr);
}

QString StderrCapture::text() {
    std::fflush(stderr);
    QFile file(m_file.fileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace nk::test
