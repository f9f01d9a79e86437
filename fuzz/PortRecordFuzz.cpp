// The meeting service's port record reader on arbitrary bytes; whatever it
// accepts must write back to a record that reads the same.

#include "PortRecord.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto record = nk::relay::PortRecord::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!record) return 0;
    const auto back = nk::relay::PortRecord::parse(record->serialize());
    if (!back || back->pid != record->pid || back->host != record->host || back->ports != record->ports) std::abort();
    return 0;
}
