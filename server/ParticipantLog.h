#pragma once
// What one participant makes the service log, bounded: its refusals, bad
// joins and the other lines its own requests and streams cause. A
// participant is its identity in a meeting (the name its launch code was
// issued for), over all its connections and resumes, never its address:
// where many share one (all of loopback is one) each keeps its own lines.
// Of each participant's lines, kLinesPerWindow a minute are written in
// full; the rest are counted, and one line says how many were left out and
// the last of them when the minute ends, or earlier, at the close of one of
// its connections, the count in that connection's closing line. The service's own
// lines and each participant's join and leave do not pass through here.
//
// Main-thread object of the relay; no locking.

#include <QHash>
#include <QString>
#include <functional>

namespace nk::relay {

class ParticipantLog {
public:
    using Clock = std::function<qint64()>;  // monotonic milliseconds
    using Sink = std::function<void(const QString&)>;

    static constexpr int kLinesPerWindow = 10;
    static constexpr qint64 kWindowMs = 60000;

    ParticipantLog(Clock clock, Sink sink) : m_clock(std::move(clock)), m_sink(std::move(sink)) {}

    // Participant `identity` of `meeting` made the service write `line`.
    void write(const QString& meeting, const QString& identity, const QString& line);
    // What of the participant's lines was left out since the last such
    // count, for the closing line of one of its connections (empty for
    // none); counted from now on afresh within the same minute.
    QString takeLeftOut(const QString& meeting, const QString& identity);
    // Writes the count of each participant whose minute has ended with
    // lines left out, and forgets the minutes that ended.
    void flush();

private:
    struct Window {
        QString meeting;
        QString identity;
        qint64 startMs = 0;
        int written = 0;
        qint64 leftOut = 0;
        QString lastLeftOut;
    };
    static QString key(const QString& meeting, const QString& identity) { return meeting + u'\n' + identity; }
    // The count; `withLast`: and the last line left out, for a line of its own.
    static QString leftOutText(const Window& window, bool withLast);

    Clock m_clock;
    Sink m_sink;
    QHash<QString, Window> m_windows;
};

}  // namespace nk::relay
