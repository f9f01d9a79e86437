#include "FormatBuffer.h"

#include <cstdio>
#include <memory>
#include <new>

namespace nk {

std::string formatToString(const char* format, va_list args) {
    if (!format) return {};
    std::size_t size = 256;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (!buffer) return {};
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int needed = std::vsnprintf(buffer.get(), size, format, copy);
        va_end(copy);
        if (needed >= 0 && static_cast<std::size_t>(needed) < size)
            return std::string(buffer.get(), static_cast<std::size_t>(needed));
        const std::size_t next = needed >= 0 ? static_cast<std::size_t>(needed) + 1 : size * 2;
        if (next > kMaxFormatBuffer) return {};
        buffer.reset(new (std::nothrow) char[next]);
        if (!buffer) return {};
        size = next;
    }
}

}  // namespace nk
