// Another process's status record (/proc/<pid>/status, whose name its owner
// chose) on arbitrary bytes: what parses has a name and a valid id.

#include "platform/ProcessInfo.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto status = nk::process::parseStatus(text);
    if (status && (status->name.isEmpty() || status->pid < 0 || status->parentPid < 0)) std::abort();
    return 0;
}
