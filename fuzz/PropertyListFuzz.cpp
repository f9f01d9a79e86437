// The updater's property list as read back from the caches folder.
#include "util/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (const auto dictionary = nk::plist::readStrings(bytes)) nk::plist::writeStrings(*dictionary);
    return 0;
}
