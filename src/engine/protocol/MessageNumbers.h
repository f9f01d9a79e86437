#pragma once
// The relay's message numbers ("n"): which messages carry one, and what a
// number may be. The relay numbers every message of the meeting but the
// join's answer and what a returning join restates (the roster, the room's
// state, documents, annotations and media); the number is the relay's own,
// growing by one with each such message over the relay's life. A number a
// participant wrote into a request it passes on reaches nobody, and an
// engine counts "n" only on the messages the relay numbers, so that no
// participant can make the others take later messages for ones handled
// already.
//
// The other way, an engine numbers the requests of its place ("req", from 1
// at each new place; engine/OwnRequests.h) and the relay names the highest
// it handled of that place ("handled") in its pongs and in a resumed
// place's "joined", under the same rule for what a number may be.
//
// Pure functions; any thread.

#include <QJsonValue>
#include <QString>

namespace nk::proto {

// The largest number the relay gives: JSON's exact integers end at 2^53.
inline constexpr qint64 kMaxMessageNumber = (qint64(1) << 53) - 1;

// The fields of a request's number and of the highest one the relay handled.
inline constexpr char kRequestNumber[] = "req";
inline constexpr char kHandledNumber[] = "handled";

// Whether the relay numbers its messages of `op`.
bool relayNumbers(const QString& op);

// The message number `n` holds: an integer from 1 to kMaxMessageNumber; 0
// for anything else (none, a fraction, a string, 0, a negative or a larger
// number), which no relay gives.
qint64 messageNumber(const QJsonValue& n);

}  // namespace nk::proto
