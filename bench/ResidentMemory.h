#pragma once
// The process's resident memory (VmRSS of /proc/self/status) in megabytes;
// 0 when it cannot be read. For the benchmarks that report memory.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <algorithm>
#include <QString>

namespace nk::bench {

inline double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The resident megabytes of each mapping name in /proc/self/smaps (a file,
// "[heap]", "[stack]", or "[anon]" for unnamed ones), largest first.
inline QList<QPair<QString, double>> residentByMapping() {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {};
    QMap<QString, double> sums;
    QString current;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !line.startsWith("Rss")) {
            current = fields.size() >= 6 ? QString::fromUtf8(fields.mid(5).join(' ')) : QStringLiteral("[anon]");
        } else if (line.startsWith("Rss:") && fields.size() >= 2) {
            sums[current] += fields[1].toDouble() / 1024.0;
        }
    }
    QList<QPair<QString, double>> sorted;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) sorted << qMakePair(it.key(), it.value());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}

}  // namespace nk::bench
