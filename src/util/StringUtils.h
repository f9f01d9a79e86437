#pragma once
// Operations on byte strings: positions, lengths and counts are in bytes, so
// a UTF-8 character can be cut. Case folding and white space are ASCII only
// (A-Z, a-z; space, \t, \n, \v, \f, \r), whatever the process locale.
//
// "Text form": the operations marked so read their input only up to its first
// NUL byte. Pure apart from ToEmpty; safe on any thread.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace StringUtils {

using StringList = std::vector<std::string>;

void ToEmpty(std::string& text);
bool IsEmpty(const std::string& text);

// "" for a null format, and for a text that would need a buffer above 1 MiB.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

std::string Upper(const std::string& text);  // text form
std::string Lower(const std::string& text);  // text form
bool Equal(const std::string& a, const std::string& b);
bool EqualCase(const std::string& a, const std::string& b);  // Lower(a) == Lower(b)

std::string TrimLeft(const std::string& text);   // text form
std::string TrimRight(const std::string& text);  // text form
std::string Trim(const std::string& text);       // text form

// -1 when there is none, for an empty needle, and for a start that is
// negative or beyond the length.
int Find(const std::string& text, const std::string& needle);
int Find(const std::string& text, const std::string& needle, int start);

std::string Left(const std::string& text, std::uint64_t n);
std::string Right(const std::string& text, std::uint64_t n);
bool StartWith(const std::string& text, const std::string& prefix);
bool EndWith(const std::string& text, const std::string& suffix);
bool StartCase(const std::string& text, const std::string& prefix);
bool EndCase(const std::string& text, const std::string& suffix);

// "" when the position is at or past the end; the count is cut at the end.
std::string Substr(const std::string& text, std::uint64_t position);
std::string Substr(const std::string& text, std::uint64_t position, std::uint64_t count);

// Text form; a negative position counts as 0.
std::string Delete(const std::string& text, int position);  // keeps the first `position` bytes
std::string Delete(const std::string& text, int position, int count);
std::string Insert(const std::string& text, int position, const std::string& insertion);

// Text form. Occurrences are replaced left to right and a replacement is
// never searched again; an empty `from` changes nothing.
std::string Replace(const std::string& text, char a, char b);
std::string Replace(const std::string& text, const std::string& from, const std::string& to);

// Text form: the non-empty runs between delimiter bytes, in order.
StringList Split(const std::string& text, const std::string& delimiters);
// Elements joined by the separator (empty elements keep their separators);
// the result is in text form.
std::string JoinString(const StringList& list, const std::string& separator);

}  // namespace StringUtils
