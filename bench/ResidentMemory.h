#pragma once
// The process's resident memory (VmRSS of /proc/self/status) in megabytes;
// 0 when it cannot be read. For the benchmarks that report memory.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace nk::bench {

inline double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

}  // namespace nk::bench
