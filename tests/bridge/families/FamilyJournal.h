#pragma once
// One ordered list of "who(what)" entries shared by the recording delegates,
// observers and fakes of a test, so that the order between them shows.

#include <QString>
#include <QStringList>
#include <string>

class FamilyJournal {
public:
    void add(const QString& entry) { m_entries << entry; }
    QStringList entries() const { return m_entries; }
    QStringList matching(const QString& prefix) const {
        QStringList found;
        for (const QString& e : m_entries)
            if (e.startsWith(prefix)) found << e;
        return found;
    }
    void clear() { m_entries.clear(); }

private:
    QStringList m_entries;
};

// One entry a line, for readable test failures.
inline std::string lines(const QStringList& entries) { return entries.join(QLatin1Char('\n')).toStdString(); }
inline std::string lines(const FamilyJournal& journal) { return lines(journal.entries()); }
