#pragma once
// The requests of my place, each numbered ("req": 1, 2, ... from the start
// of each new place) and kept until the relay says it handled it. The relay
// keeps per place the highest number it handled, refused or not, ignores a
// request at or below it, and names that number ("handled") in every pong
// and in the "joined" of a resumed place. Back in my place after a lost
// link, what is kept past the relay's number goes again, in order and before
// anything new: each request is handled once, whether the link went dark
// (nothing read either way until the engine gave up on it) or was cut right
// after a frame was written, and however much of it the relay had read.
//
// Not numbered: the hello, the join and the leave (they make and end a
// place), the pings (the keep-alive, the network meter's probes, the
// acknowledgements) and what belongs to the pictures' real time (media
// frames, a request for a key frame), which would be stale when sent again.
//
// What a person writes (chat) while my place is being resumed waits here
// unsent and goes first thing after the rejoin's join, into my place or, the
// relay having lost or given up my place, into the new one, numbered afresh
// there. What went out and was not confirmed goes back only into my place:
// a new place is no place the relay counted it in (RoomSession says what
// becomes of it there).
//
// The bound (kMaxKeptRequests requests and kMaxKeptBytes bytes of frames)
// holds a minute of a presenter's drawing with a document of the frame
// limit beside it; while it is reached, take() answers false at once and
// the request goes nowhere. Tests lower the count with the environment
// variable NK_KEPT_REQUESTS_MAX, read at each new place.
//
// A relay whose "joined" names no "handled" counts nothing: what goes to it
// is not kept.
//
// The engine's trace names each request with its number, to be read beside
// the relay's pongs and their "handled".
//
// Heartbeat-thread object (the IRoutine calls run on that thread too); no locking.

#include "RelayLink.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <deque>
#include <functional>
#include <map>

namespace nk::engine {

class OwnRequests {
public:
    static constexpr std::size_t kMaxKeptRequests = 8192;
    static constexpr qsizetype kMaxKeptBytes = 24 * 1024 * 1024;

    explicit OwnRequests(RelayLink& link) : m_link(link) {}
    // kMaxKeptRequests, or a lower count from NK_KEPT_REQUESTS_MAX (tests).
    static std::size_t maxKeptRequests();

    enum class Taken { Sent, Waiting, TooLarge, Full };
    // Numbers `fields` (its "op" among them) as my place's next request and
    // sends it, or, with `wait`, keeps it unsent for the rejoin.
    Taken take(QJsonObject fields, bool wait = false);
    // Whether a request of `bytes` more would pass the bound.
    bool full(qsizetype bytes = 0) const;

    // The relay handled my place's requests up to `number`.
    void handled(qint64 number);
    // Back in the place kept for me, whose relay handled up to `handled`:
    // what is kept past it goes again, in order. `counted`: the relay's
    // "joined" named its number.
    void resumed(qint64 handled, bool counted);
    // A new place (a first join, or a relay that lost or gave up mine): what
    // waited unsent goes, numbered afresh; what went out and was not
    // confirmed is dropped with a log line naming it by kind, `why` saying why.
    // With `fate`, it says of each kept request (its fields, whether it had
    // gone out) whether it goes now (it may change the fields), is dropped,
    // or was taken by the caller for later.
    enum class Fate { Send, Drop, Later };
    using FateOf = std::function<Fate(QJsonObject& fields, bool sent)>;
    void newPlace(bool counted, const QString& why, const FateOf& fate = {});
    // The meeting is left or refused: everything kept goes, what waited
    // unsent with a log line.
    void clear(const QString& why);

    std::size_t size() const { return m_kept.size(); }
    qsizetype bytes() const { return m_bytes; }
    qint64 lastNumber() const { return m_next - 1; }

private:
    struct Kept {
        qint64 number = 0;
        QString op;
        QByteArray frame;
        bool sent = false;
    };
    void popFront();
    // A ping whose pong names how far the relay got, once what went before it is handled.
    void askHandled();
    // Full: says why, once while the bound holds.
    Taken refuse(const QString& why);
    static QString byKind(const std::map<QString, int>& counts);

    RelayLink& m_link;
    std::deque<Kept> m_kept;  // by number
    qsizetype m_bytes = 0;
    qint64 m_next = 1;
    bool m_counted = false;
    bool m_toldFull = false;
    std::size_t m_maxKept = maxKeptRequests();
};

}  // namespace nk::engine
