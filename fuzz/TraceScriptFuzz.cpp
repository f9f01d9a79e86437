// notification_trace's script parser on arbitrary lines: it answers a step,
// nothing, or an error, and never reads past the line.

#include "TraceScript.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto step = parseTraceLine(line, &error);
    if (step && !error.isEmpty()) std::abort();
    return 0;
}
