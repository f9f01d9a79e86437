/*
 * Turns a JSON media item into a MediaItem whose numbers stay in range whatever the sender wrote.
 * Two helpers, one for numbers and one for text, replace fields of the wrong kind, and the reader
 * uses the length it has stored to bound the position.
 */
#include "MediaItem.h"

#include "ProtocolOps.h"

#include <algorithm>
#include <cmath>

namespace nk::proto {

namespace {

// An integral JSON number within [low, high]; `fallback` for anything else.
std::int64_t bounded(const QJsonObject& o, const char* field, std::int64_t low, std::int64_t high, std::int64_t fallback) {
    const QJsonValue v = o.value(QLatin1String(field));
    if (!v.isDouble()) return fallback;
    // Whole numbers that fit 64 bits come exactly (ids above 2^53 do);
    // others through their floating-point value.
    const std::int64_t sentinel = INT64_MIN;
    // Numbers out of range are clamped, not replaced by the fallback: a "times" of 0 becomes 1. A
    // real INT64_MIN equals the sentinel and takes the floating-point path, which returns low.
    if (const std::int64_t exact = v.toInteger(sentinel); exact != sentinel) return std::clamp(exact, low, high);
    const double d = v.toDouble();
    if (!std::isfinite(d)) return fallback;
    if (d <= double(low)) return low;
    if (d >= double(high)) return high;
    // Both ends are excluded by now, so the cast cannot overflow; 2.7 becomes 2.
    return std::int64_t(d);
}

std::string text(const QJsonObject& o, const char* field) {
    const QJsonValue v = o.value(QLatin1String(field));
    return v.isString() ? v.toString().toStdString() : std::string();
}

}  // namespace

MediaItem MediaItem::read(const QJsonObject& o) {
    constexpr std::int64_t kMaxMs = 0xFFFFFFFFLL;
    MediaItem m;
    m.item.type = std::int32_t(bounded(o, "type", INT32_MIN, INT32_MAX, 0));
    m.item.strID = text(o, "id");
    m.item.strName = text(o, "name");
    m.item.dwTotalTime = std::uint32_t(bounded(o, "total", 0, kMaxMs, 0));
    // Needs dwTotalTime set first: with a total of 5000, a current of 9000 becomes 5000.
    m.item.dwCurrentTime = std::uint32_t(bounded(o, "current", 0, m.item.dwTotalTime > 0 ? m.item.dwTotalTime : kMaxMs, 0));
    m.item.nPlayTimes = std::int32_t(bounded(o, "times", 1, INT32_MAX, 1));
    m.owner = bounded(o, "owner", 0, INT64_MAX, 0);
    const std::int64_t stream = bounded(o, "stream", 0, INT64_MAX, 0);
    m.stream = stream > op::kLodUserId ? stream : op::kLodUserId;
    return m;
}

}  // namespace nk::proto
