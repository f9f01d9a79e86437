#pragma once
// The media item record the relay sends in its "lod.*" messages ("item":
// id, name, type, total, current, owner, times, stream), read into the
// engine's LiveodItem. Another participant's engine wrote most of it, so
// every field is bounded: times are 0 to 2^32 - 1 ms and the position never
// past the length, the play count (the passes left) at least 1, the stream an id above
// op::kLodUserId (kLodUserId itself when missing or out of range); a field
// of the wrong kind reads as missing.
//
// Pure function; any thread.

#include "LqRoutine/LiveodItem.h"

#include <QJsonObject>
#include <cstdint>

namespace nk::proto {

struct MediaItem {
    LiveodItem item;
    std::int64_t owner = 0;
    std::int64_t stream = 0;

    static MediaItem read(const QJsonObject& o);
};

}  // namespace nk::proto
