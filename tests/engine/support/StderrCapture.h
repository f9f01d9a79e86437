#pragma once
// Sends this process's standard error into a file while alive, for the
// engine library's own log lines.

#include <QString>
#include <QTemporaryFile>

namespace nk::test {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    QString text();

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

}  // namespace nk::test
