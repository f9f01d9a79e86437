#include "ParticipantLog.h"

#include "platform/Log.h"

namespace nk::relay {

QString ParticipantLog::leftOutText(const Window& window, bool withLast) {
    const QString lines = window.leftOut == 1 ? QStringLiteral("line") : QStringLiteral("lines");
    // A connection's closing line names its connection: the count and whose it is are enough there.
    if (!withLast)
        return QStringLiteral("%1 more %2 of participant \"%3\" left out").arg(window.leftOut).arg(lines, nk::log::field(window.identity, 64));
    return QStringLiteral("%1 more %2 of participant \"%3\" in meeting %4 left out (at most %5 a minute are written), the last: %6")
        .arg(window.leftOut)
        .arg(lines, nk::log::field(window.identity, 64), nk::log::field(window.meeting, 64))
        .arg(kLinesPerWindow)
        .arg(window.lastLeftOut);
}

void ParticipantLog::write(const QString& meeting, const QString& identity, const QString& line) {
    const qint64 now = m_clock();
    const QString k = key(meeting, identity);
    const bool fresh = !m_windows.contains(k);
    Window& window = m_windows[k];
    if (fresh || now - window.startMs >= kWindowMs) {
        if (window.leftOut > 0) m_sink(leftOutText(window, true));
        window = Window{meeting, identity, now, 0, 0, {}};
    }
    if (window.written < kLinesPerWindow) {
        ++window.written;
        m_sink(line);
        return;
    }
    ++window.leftOut;
    window.lastLeftOut = line;
}

QString ParticipantLog::takeLeftOut(const QString& meeting, const QString& identity) {
    const auto it = m_windows.find(key(meeting, identity));
    if (it == m_windows.end() || it->leftOut == 0) return {};
    const QString text = leftOutText(*it, false);
    it->leftOut = 0;
    it->lastLeftOut.clear();
    return text;
}

void ParticipantLog::flush() {
    const qint64 now = m_clock();
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (now - it->startMs < kWindowMs) {
            ++it;
            continue;
        }
        if (it->leftOut > 0) m_sink(leftOutText(*it, true));
        it = m_windows.erase(it);
    }
}

}  // namespace nk::relay
