#pragma once
// Which places' backlogs give way when all of them together hold more than
// the service's bound (RelayServer::kMaxHeldBytesInAll): the order alone,
// on the backlogs as they stand, so that it can be judged apart from the
// sockets and the shared frames.
//
// The place that has gone longest without acknowledging goes first: judged
// by when the oldest message was kept for it that its engine has not
// acknowledged, one that already made way included, so that a place that
// never acknowledges stays the oldest however much of it was trimmed, while
// an engine that acknowledged a second before it stalled is young. A held
// place (its connection lost, or a new one not joined yet) is judged the
// same way, as it acknowledges nothing while held: of engines that
// acknowledged until they lost their connections, the one held longest
// goes first. A connected place loses its oldest messages, down to none
// before the next place loses any; a held place is given up whole, as a
// held place that lost its oldest message could not be made whole on its
// return anyway. Among equals a connected place goes before a held one,
// then the one holding the most, then the lowest id.

#include <QtGlobal>
#include <vector>

namespace nk::relay {

struct BacklogView {
    qint64 id = 0;
    qint64 bytes = 0;  // what its backlog holds, each of its messages in full
    bool held = false;
    qint64 unackedSinceMs = 0;  // when its oldest unacknowledged message was kept
};

// The places with anything in their backlogs, in the order they give way.
std::vector<qint64> backlogsToTrim(std::vector<BacklogView> places);

}  // namespace nk::relay
