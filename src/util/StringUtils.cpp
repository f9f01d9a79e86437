/*
 * String helpers that count in bytes and change case for ASCII letters only. Functions that build
 * an edited copy start from textForm, which ends the text at its first NUL, while Find, Left,
 * Right and Substr see the full length. Positions and counts out of range are clamped or answered
 * with "" or -1, so the std::string calls below them do not throw out_of_range. Apart from
 * ToEmpty, the functions leave their arguments unchanged.
 */
#include "StringUtils.h"

#include "util/FormatBuffer.h"

#include <algorithm>

namespace StringUtils {
namespace {

// Going through c_str() drops everything from the first NUL on: the five bytes "ab\0cd" become
// "ab".
std::string textForm(const std::string& text) { return std::string(text.c_str()); }

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return,
// whatever the locale.
bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Bytes from 0x80 up pass through unchanged, so multi-byte UTF-8 characters survive both case
// mappings.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

int positionOrNone(std::size_t position) {
    return position == std::string::npos || position > std::size_t(INT32_MAX) ? -1 : int(position);
}

}  // namespace

void ToEmpty(std::string& text) { text.clear(); }
bool IsEmpty(const std::string& text) { return text.empty(); }

std::string FormatV(const char* format, va_list args) { return nk::formatToString(format, args); }

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = nk::formatToString(format, args);
    va_end(args);
    return result;
}

std::string Upper(const std::string& text) {
    std::string result = textForm(text);
    std::transform(result.begin(), result.end(), result.begin(), upperAscii);
    return result;
}

std::string Lower(const std::string& text) {
    std::string result = textForm(text);
    std::transform(result.begin(), result.end(), result.begin(), lowerAscii);
    return result;
}

bool Equal(const std::string& a, const std::string& b) { return a == b; }
// Lower() cuts both sides at their first NUL, so unlike Equal this ignores whatever follows one.
bool EqualCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string TrimLeft(const std::string& text) {
    const std::string form = textForm(text);
    std::size_t start = 0;
    while (start < form.size() && isAsciiSpace(form[start])) ++start;
    return form.substr(start);
}

std::string TrimRight(const std::string& text) {
    std::string form = textForm(text);
    std::size_t end = form.size();
    while (end > 0 && isAsciiSpace(form[end - 1])) --end;
    form.resize(end);
    return form;
}

std::string Trim(const std::string& text) { return TrimRight(TrimLeft(text)); }

int Find(const std::string& text, const std::string& needle) {
    if (needle.empty()) return -1;
    return positionOrNone(text.find(needle));
}

int Find(const std::string& text, const std::string& needle, int start) {
    // A start equal to the size is accepted and simply finds nothing. The sign is tested before
    // the cast, which would turn -1 into a huge position.
    if (needle.empty() || start < 0 || std::size_t(start) > text.size()) return -1;
    return positionOrNone(text.find(needle, std::size_t(start)));
}

std::string Left(const std::string& text, std::uint64_t n) {
    // The minimum is taken in 64 bits before narrowing, so a huge n means the whole text.
    return text.substr(0, std::size_t(std::min<std::uint64_t>(n, text.size())));
}

std::string Right(const std::string& text, std::uint64_t n) {
    const std::size_t count = std::size_t(std::min<std::uint64_t>(n, text.size()));
    return text.substr(text.size() - count);
}

bool StartWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix yields fewer bytes from Left and so compares unequal; an
    // empty prefix matches every text.
    return Equal(prefix, Left(text, prefix.size()));
}

bool EndWith(const std::string& text, const std::string& suffix) { return Equal(suffix, Right(text, suffix.size())); }

bool StartCase(const std::string& text, const std::string& prefix) {
    return EqualCase(prefix, Left(text, prefix.size()));
}

bool EndCase(const std::string& text, const std::string& suffix) {
    return EqualCase(suffix, Right(text, suffix.size()));
}

std::string Substr(const std::string& text, std::uint64_t position) {
    // std::string::substr throws for a position past the end, so that case is answered here.
    if (position >= text.size()) return {};
    return text.substr(std::size_t(position));
}

std::string Substr(const std::string& text, std::uint64_t position, std::uint64_t count) {
    if (position >= text.size()) return {};
    // Comparing the count with what is left avoids position + count, which could overflow for a
    // count meaning "to the end".
    const std::uint64_t available = text.size() - position;
    return text.substr(std::size_t(position), std::size_t(std::min(count, available)));
}

// Keeps what lies before the position: Delete("hello", 2) gives "he". A negative position counts
// as 0 and leaves nothing.
std::string Delete(const std::string& text, int position) {
    std::string form = textForm(text);
    const std::size_t at = position < 0 ? 0 : std::size_t(position);
    if (at >= form.size()) return form;
    form.resize(at);
    return form;
}

std::string Delete(const std::string& text, int position, int count) {
    std::string form = textForm(text);
    const std::size_t at = position < 0 ? 0 : std::size_t(position);
    if (count <= 0 || at >= form.size()) return form;
    // The count is held to the rest of the text: Delete("abcdef", 1, 3) gives "aef", and a count
    // of 100 there gives "a".
    form.erase(at, std::min(std::size_t(count), form.size() - at));
    return form;
}

std::string Insert(const std::string& text, int position, const std::string& insertion) {
    std::string form = textForm(text);
    if (insertion.empty()) return form;
    const std::size_t at = position < 0 ? 0 : std::size_t(position);
    // A position at or past the end appends, where std::string::insert would throw for one past
    // it.
    if (at >= form.size()) form += insertion;
    else form.insert(at, insertion);
    return form;
}

std::string Replace(const std::string& text, char a, char b) {
    std::string form = textForm(text);
    std::replace(form.begin(), form.end(), a, b);
    return form;
}

std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
    std::string result = textForm(text);
    if (from.empty()) return result;
    std::size_t at = result.find(from);
    while (at != std::string::npos) {
        result.replace(at, from.size(), to);
        // The search resumes behind the inserted text, so a `to` that contains `from` cannot loop
        // for ever: replacing "a" by "aa" in "aa" ends with "aaaa".
        at = result.find(from, at + to.size());
    }
    return result;
}

// Each byte of `delimiters` separates on its own, and empty pieces are dropped: ",a,,b" split at
// "," gives "a" and "b". Without delimiters the whole text is the single element; an empty text
// gives an empty list.
StringList Split(const std::string& text, const std::string& delimiters) {
    StringList list;
    std::string rest = textForm(text);
    for (;;) {
        const std::size_t at = delimiters.empty() ? std::string::npos : rest.find_first_of(delimiters);
        if (at == std::string::npos) break;
        if (at > 0) list.push_back(rest.substr(0, at));
        rest.erase(0, at + 1);
    }
    if (!rest.empty()) list.push_back(rest);
    return list;
}

std::string JoinString(const StringList& list, const std::string& separator) {
    std::string result;
    if (list.empty()) return result;
    for (const std::string& element : list) {
        result += element;
        result += separator;
    }
    // The loop leaves a separator after the last element, which is cut here: "a" and "b" with ", "
    // build "a, b, " of 6 bytes, and cutting at 6 - 2 = 4 leaves "a, b".
    if (!result.empty()) result = Delete(result, int(result.size() - separator.size()));
    return result;
}

}  // namespace StringUtils
