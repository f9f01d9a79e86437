// Page data as it arrives in a document: base64 text from another
// participant. What decodes must encode back to the same text.

#include "engine/protocol/PageFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nk::proto::PageFormat;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto decoded = PageFormat::decodeData(text, &error);
    if (!decoded) {
        if (error.isEmpty()) std::abort();
        return 0;
    }
    if (decoded->size() > PageFormat::kMaxPageDataBytes) std::abort();
    if (PageFormat::decodeData(PageFormat::encodeData(*decoded)) != *decoded) std::abort();
    return 0;
}
