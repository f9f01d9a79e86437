// The service-wide backlog bound's order, on backlogs as the relay sees them
// at a moment of the test's choosing: which connected places lose their
// oldest messages first, and when held places are given up.

#include "BacklogBound.h"

#include <gtest/gtest.h>
#include <vector>

using nk::relay::BacklogView;
using nk::relay::backlogsToTrim;

namespace {

constexpr qint64 kKiB = 1024;

// A place, connected or held, whose oldest unacknowledged message was kept at `sinceMs`.
BacklogView connected(qint64 id, qint64 kib, qint64 sinceMs) { return {id, kib * kKiB, false, sinceMs}; }
BacklogView held(qint64 id, qint64 kib, qint64 sinceMs) { return {id, kib * kKiB, true, sinceMs}; }

}  // namespace

// The times are a meeting's: places that never acknowledge joined at 1 s,
// an engine that acknowledges once a second (9) last did so at 20 s and
// stalled, its connection lost at 25 s, and it is 35 s now.
TEST(BacklogBound, ThePlaceThatWentLongestWithoutAcknowledgingGivesWayFirst) {
    struct Case {
        const char* label;
        std::vector<BacklogView> places;
        std::vector<qint64> expected;
    };
    const Case cases[] = {
        {"a place that never acknowledged goes before the stalled one, though that one holds more",
         {connected(9, 900, 20000), connected(1, 40, 1000)},
         {1, 9}},
        // Its oldest kept message is newer than the stalled one's: what made way still counts.
        {"a never-acknowledging place trimmed to little stays the oldest",
         {connected(1, 2, 1000), connected(9, 1024, 20000), connected(3, 50, 34000)},
         {1, 9, 3}},
        {"places that never acknowledged, held with their connections dropped, go before the stalled one, connected or held",
         {connected(3, 20, 34000), connected(9, 140, 20000), held(2, 60, 1001), held(1, 600, 1000)},
         {1, 2, 9, 3}},
        {"the stalled one, held, before those that acknowledged since",
         {connected(3, 20, 34000), held(9, 700, 20000), held(1, 60, 1000), connected(5, 10, 1000), held(4, 30, 30000)},
         {5, 1, 9, 4, 3}},
        {"held places alone: the one that stopped acknowledging first, whatever it holds",
         {held(3, 900, 3000), held(1, 10, 1000), held(2, 1024, 2000)},
         {1, 2, 3}},
        {"among equals, a connected place before a held one, then the one holding the most, then the lowest id",
         {connected(3, 10, 100), held(6, 5, 100), connected(2, 20, 100), held(5, 8, 100), connected(1, 10, 100), held(4, 5, 100)},
         {2, 1, 3, 5, 4, 6}},
        {"an empty backlog frees nothing and is not named",
         {connected(1, 0, -1), held(2, 0, 100), connected(3, 1, 800)},
         {3}},
    };
    for (const Case& c : cases) EXPECT_EQ(backlogsToTrim(c.places), c.expected) << c.label;
}
