#pragma once
// printf-style formatting into a byte string, shared by stdFormat and
// StringUtils::Format. Pure; safe on any thread.

#include <cstdarg>
#include <cstddef>
#include <string>

namespace nk {

// The buffer never grows past this size: a text that needs more, or a format
// that keeps failing, answers the empty string instead of looping.
constexpr std::size_t kMaxFormatBuffer = 1024 * 1024;

// Starts with 256 bytes; grows to the size the formatter reports, or doubles
// when the formatter fails. A null format or no memory gives "".
std::string formatToString(const char* format, va_list args);

}  // namespace nk
