// A device-tree entry's uevent text on arbitrary bytes (a device chooses
// some of its values, its name among them): every key read is a non-empty
// name without '=' or a line break.

#include "platform/DeviceTree.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QVariantMap keys = nk::DeviceTree::parseUevent(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (it.key().isEmpty() || it.key().contains(QLatin1Char('=')) || it.key().contains(QLatin1Char('\n')))
            std::abort();
    return 0;
}
