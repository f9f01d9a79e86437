/*
 * Filters out empty backlogs, sorts the rest by one composite key and returns their ids.
 */
#include "BacklogBound.h"

#include <algorithm>
#include <tuple>

namespace nk::relay {

std::vector<qint64> backlogsToTrim(std::vector<BacklogView> places) {
    places.erase(std::remove_if(places.begin(), places.end(), [](const BacklogView& p) { return p.bytes <= 0; }), places.end());
    std::sort(places.begin(), places.end(), [](const BacklogView& a, const BacklogView& b) {
        // The size is negated so that 900 bytes sorts before 200, and false sorts before true,
        // which puts connected places ahead of held ones.
        return std::make_tuple(a.unackedSinceMs, a.held, -a.bytes, a.id) < std::make_tuple(b.unackedSinceMs, b.held, -b.bytes, b.id);
    });
    std::vector<qint64> order;
    order.reserve(places.size());
    for (const BacklogView& p : places) order.push_back(p.id);
    return order;
}

}  // namespace nk::relay
