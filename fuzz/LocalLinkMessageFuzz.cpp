// The lines of the local link between copies on arbitrary bytes: what parses
// encodes back to the same line.

#include "platform/LocalLinkMessage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray line(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto message = nk::LocalLinkMessage::parse(line);
    if (message && message->encode() != line + '\n') std::abort();
    return 0;
}
