// The media item record of the relay's "lod.*" messages on arbitrary JSON:
// whatever comes in, the item read stays within its bounds.

#include "engine/protocol/MediaItem.h"
#include "engine/protocol/ProtocolOps.h"

#include <QJsonDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!doc.isObject()) return 0;
    const nk::proto::MediaItem m = nk::proto::MediaItem::read(doc.object());
    if (m.item.nPlayTimes < 1 || m.stream < nk::proto::op::kLodUserId || m.owner < 0) std::abort();
    if (m.item.dwTotalTime > 0 && m.item.dwCurrentTime > m.item.dwTotalTime) std::abort();
    return 0;
}
