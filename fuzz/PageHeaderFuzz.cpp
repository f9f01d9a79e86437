// The engine's image header reader on arbitrary bytes: a size it reports is
// positive and the bytes start with a PNG or JPEG signature.

#include "engine/protocol/PageFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nk::proto::PageFormat;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto found = PageFormat::imageSize(bytes, &error);
    if (!found) {
        if (error.isEmpty()) std::abort();
        return 0;
    }
    if (found->width() <= 0 || found->height() <= 0 || PageFormat::kindOf(bytes) == PageFormat::Kind::None) std::abort();
    return 0;
}
