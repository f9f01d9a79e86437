#pragma once
// Pinyin of the CJK Unified Ideographs U+4E00..U+9FA5, for sorting and
// searching names. The tables are generated at build time from the Unihan
// readings (see tools/PinyinTableGenerator.cpp and data/pinyin_overrides.txt).
// Everything here reads constant data only and may run on any thread.

#include <cstdint>
#include <string>
#include <vector>

constexpr int kPinyinTableSize = 0x9FA5 - 0x4E00 + 1;  // 20902

// One entry per code point from U+4E00: lower-case readings joined by "|",
// never empty, at most 17 bytes.
extern const char* const pinyin_table[kPinyinTableSize];
// One lower-case letter per code point from U+4E00 (plus a terminator): a
// table of its own, not always the first letter of the pinyin_table entry.
extern const char pinyinFirstLetterText[kPinyinTableSize + 1];

// Surname readings, sorted by code point: the reading a name's first
// character is filed under where it differs from the everyday one (曾 "zeng").
struct PinyinSurname {
    char16_t codePoint;
    const char* reading;
};
extern const PinyinSurname pinyinSurnameTable[];
extern const int kPinyinSurnameCount;

// The surname reading of `c`, or nullptr when it has none of its own.
const char* pinyinSurnameReading(char16_t c);

// The readings of a name's first character `c` in the order it is filed
// under: its surname reading first (added when `readings` lacks it), then
// the others in their order; without a surname reading, `readings` as given.
std::vector<std::string> surnameReadingsFirst(char16_t c, std::vector<std::string> readings);

// Copies the zero-terminated UTF-8 `src` to `dst`, each table character
// replaced by " entry " (no space before it at the start of the output or
// after a space, CR, LF or tab). Writes no terminator: the caller zero-fills
// `dst`, sized 19 bytes per table character and one per other input byte.
// A byte that cannot start a sequence ends the walk; so does a sequence cut
// short by the terminating zero, which is never read past. Null arguments
// write nothing.
void utf8_to_pinyin(const char* src, char* dst);

// The first letter of a table character; any other code unit answers its
// low eight bits as a signed character (ASCII comes back unchanged).
signed char pinyinHeaderLetter(char16_t c);

// Makes sure the first-letter table exists; pinyinHeaderLetter calls it.
void installFirstLetterTable();

// The first-letter table once installed, else nullptr (tests).
const char* firstLetterlist();
