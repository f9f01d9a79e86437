/*
 * Guards the list and the last writer's thread with one mutex. Readers get copies, so a test can
 * walk them while other threads keep adding.
 */
#include "Journal.h"

void Journal::add(const QString& entry) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries << entry;
    m_lastThread = QThread::currentThread();
}

QStringList Journal::entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

// Takes no lock itself: entries() locks the non-recursive mutex, so holding it here would
// deadlock.
QStringList Journal::matching(const QString& prefix) const {
    QStringList out;
    for (const QString& e : entries())
        if (e.startsWith(prefix)) out << e;
    return out;
}

int Journal::count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_entries.size());
}

// Leaves m_lastThread as it was.
void Journal::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

QThread* Journal::lastThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastThread;
}

std::string lines(const QStringList& entries) { return entries.join(QLatin1Char('\n')).toStdString(); }
std::string lines(const Journal& journal) { return lines(journal.entries()); }
