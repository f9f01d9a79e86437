/*
 * Limits log lines with fixed windows held in two hashes, one per place and kind, one per name.
 * write() finds the windows, then either passes the line to the sink or counts it in the place's
 * window. Pending counts come out when a window is replaced, flushed or taken for a closing line,
 * or at a stop.
 */
#include "ParticipantLog.h"

#include "platform/Log.h"

namespace nk::relay {

QString ParticipantLog::placeKey(const QString& meeting, qint64 id, Kind kind) {
    return meeting + u'\n' + QString::number(id) + (kind == Kind::Own ? u'o' : u'c');
}

QString ParticipantLog::countText(const Place& place, qint64 leftOut) {
    return QStringLiteral("%1 more %2 of participant \"%3\" (user %4)")
        .arg(leftOut)
        .arg(leftOut == 1 ? QStringLiteral("line") : QStringLiteral("lines"), nk::log::field(place.name, 64))
        .arg(place.id);
}

void ParticipantLog::writeCount(const Window& window) const {
    if (window.leftOut == 0) return;
    m_sink(QStringLiteral("%1 in meeting %2 left out (at most %3 a minute are written), the last: %4")
               .arg(countText(window.place, window.leftOut), nk::log::field(window.place.meeting, 64))
               .arg(kLinesPerWindow)
               .arg(window.lastLeftOut));
}

ParticipantLog::Window& ParticipantLog::windowAt(QHash<QString, Window>& windows, const QString& key, const Place& place, qint64 now) {
    const bool fresh = !windows.contains(key);
    Window& window = windows[key];
    // The old count must be written before the window is overwritten, or it is lost; a fresh
    // window has leftOut 0, so nothing is written for it.
    if (fresh || now - window.startMs >= kWindowMs) {
        writeCount(window);
        window = Window{place, now, 0, 0, {}};
    }
    return window;
}

void ParticipantLog::write(const Place& place, const QString& line, Kind kind) {
    const qint64 now = m_clock();
    // This reference stays valid through the next lookup because that one inserts into m_names, a
    // different hash.
    Window& own = windowAt(m_places, placeKey(place.meeting, place.id, kind), place, now);
    // Lines caused by others use up nothing the name's places share.
    Window* shared = kind == Kind::Own ? &windowAt(m_names, nameKey(place.meeting, place.name), place, now) : nullptr;
    // With 10 lines already in the shared window, a first place that has written 3 still writes
    // and raises shared to 11; a later place is refused.
    const bool room = own.written < kLinesPerWindow && (place.first || !shared || shared->written < kLinesPerWindow);
    if (!room) {
        ++own.leftOut;
        own.lastLeftOut = line;
        return;
    }
    ++own.written;
    if (shared) ++shared->written;
    m_sink(line);
}

// Zeroing leftOut keeps writeCount from reporting the same lines twice; written is kept, so a
// reconnect gains no new allowance.
QString ParticipantLog::takeLeftOut(const Place& place) {
    qint64 leftOut = 0;
    for (const Kind kind : {Kind::Own, Kind::Caused}) {
        const auto it = m_places.find(placeKey(place.meeting, place.id, kind));
        if (it == m_places.end()) continue;
        leftOut += it->leftOut;
        it->leftOut = 0;
        it->lastLeftOut.clear();
    }
    if (leftOut == 0) return {};
    // A connection's closing line names its connection: the count and whose it is are enough there.
    return countText(place, leftOut) + QStringLiteral(" left out");
}

void ParticipantLog::flush() {
    const qint64 now = m_clock();
    // Windows in m_names never count left-out lines, so they are dropped silently.
    for (QHash<QString, Window>* windows : {&m_places, &m_names}) {
        for (auto it = windows->begin(); it != windows->end();) {
            if (now - it->startMs < kWindowMs) {
                ++it;
                continue;
            }
            writeCount(*it);
            // erase() returns the next entry, so the iterator advances only in the other branch.
            it = windows->erase(it);
        }
    }
}

void ParticipantLog::writeAllLeftOut() {
    for (const Window& window : std::as_const(m_places)) writeCount(window);
    m_places.clear();
    m_names.clear();
}

}  // namespace nk::relay
