#pragma once
// One ordered list of "who(what)" entries shared by the recording delegates,
// observers and fakes of a test, so that the order between them shows. Safe
// to write from any thread; it keeps the thread of the latest entry.

#include <QString>
#include <QStringList>
#include <QThread>
#include <mutex>
#include <string>

class Journal {
public:
    void add(const QString& entry);
    QStringList entries() const;
    QStringList matching(const QString& prefix) const;
    int count() const;
    void clear();
    QThread* lastThread() const;

private:
    mutable std::mutex m_mutex;
    QStringList m_entries;
    QThread* m_lastThread = nullptr;
};

// One entry a line, for readable test failures.
std::string lines(const QStringList& entries);
std::string lines(const Journal& journal);
