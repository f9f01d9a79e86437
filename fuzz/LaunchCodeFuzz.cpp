// The launch-code decoder on arbitrary text; whatever it accepts must
// encode back to a code that decodes to the same fields.

#include "engine/protocol/LaunchCode.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto code = nk::proto::LaunchCode::decode(text, &error);
    if (!code) return 0;
    const QString again = code->encode();
    const auto back = nk::proto::LaunchCode::decode(again);
    if (again.isEmpty() || !back || back->name != code->name || back->meeting != code->meeting || back->host != code->host ||
        back->port != code->port || back->token != code->token)
        std::abort();
    return 0;
}
