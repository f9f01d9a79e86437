#pragma once
// What one participant makes the service log, bounded: its refusals, bad
// joins and the other lines its own requests and streams cause. A
// participant is its place in a meeting (its user id in this run, which a
// resume keeps), over all the place's connections, never its address nor
// its name alone: where many share an address (all of loopback is one) each
// keeps its own lines, and so does a participant while another logs in
// under its name (the quick login gives a launch code under any name).
//
// Of each place's lines, kLinesPerWindow a minute are written in full; the
// rest are counted, and one line names the place, says how many were left
// out and the last of them when the minute ends, or earlier, at the close
// of one of its connections, the count in that connection's closing line.
// A name's places share one more bound of the same size for what cycling
// connections write: every line a place of the name writes counts in it,
// and a place that is not its name's first in this run writes a line only
// when its own bound and the shared one both have room (what is left out
// counts in the place's own count). So a launch code that opens connection
// after connection writes no more lines a minute than one place, and the
// name's first place keeps its own lines whatever the others write.
// Lines about a place that another participant's stream causes (Kind::Caused:
// a receiver that falls behind a sender's video) have a bound of their own
// per place, of the same form, and never use up the place's own bound.
// At a stop, writeAllLeftOut writes every pending count, of minutes still
// running too. The service's own lines and each participant's join and
// leave do not pass through here.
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

    // A participant's place: the meeting, its user id there, the name its
    // launch code was issued for, and whether it is that name's first place
    // in this run of the service.
    struct Place {
        QString meeting;
        qint64 id = 0;
        QString name;
        bool first = true;
    };
    // Whose doing a line is: the place's own requests and streams, or
    // another participant's (written about the place, bounded apart).
    enum class Kind { Own, Caused };

    ParticipantLog(Clock clock, Sink sink) : m_clock(std::move(clock)), m_sink(std::move(sink)) {}

    // `place` made the service write `line`, or another's doing made it
    // write `line` about `place`.
    void write(const Place& place, const QString& line, Kind kind = Kind::Own);
    // What of the place's lines (of both kinds) was left out since the last
    // such count, for the closing line of one of its connections (empty for
    // none); counted from now on afresh within the same minutes.
    QString takeLeftOut(const Place& place);
    // Writes the count of each place whose minute has ended with lines left
    // out, and forgets the minutes that ended.
    void flush();
    // Writes every count still pending, of minutes still running too, and
    // forgets every minute: for a stop of the service.
    void writeAllLeftOut();

private:
    struct Window {
        Place place;
        qint64 startMs = 0;
        int written = 0;
        qint64 leftOut = 0;
        QString lastLeftOut;
    };
    // A place's bound of one kind, and the bound a name's places share.
    static QString placeKey(const QString& meeting, qint64 id, Kind kind);
    static QString nameKey(const QString& meeting, const QString& name) { return meeting + u'\n' + name; }
    // The window of `key`, a new one when there was none or its minute ended
    // (whose count is written first).
    Window& windowAt(QHash<QString, Window>& windows, const QString& key, const Place& place, qint64 now);
    // "N more lines of participant "NAME" (user U)": the count and whose it is.
    static QString countText(const Place& place, qint64 leftOut);
    // The count's own line, when the window left lines out.
    void writeCount(const Window& window) const;

    Clock m_clock;
    Sink m_sink;
    QHash<QString, Window> m_places;  // by meeting, id and kind
    QHash<QString, Window> m_names;   // by meeting and name: what the name's places wrote
};

}  // namespace nk::relay
