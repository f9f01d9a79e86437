#pragma once
// Every full pinyin spelling and every initial-letter spelling of a name, for
// the participants search. Pure computation on constant tables: any thread.

#include <QVariantMap>
#include <cstddef>
#include <string>
#include <vector>

// At most this many spellings are built per name and per key: the count grows
// as the product of the characters' readings, and every client builds them
// for every participant. Every reading of the first character keeps at least
// one spelling; the rest are the first ones in combination order (the first
// character's choice varies slowest).
constexpr std::size_t kMaxPinyinSpellings = 64;

// {"PinyinFull": QStringList, "PinyinFirst": QStringList}; both keys always
// present. The first character leads with its surname reading where it has
// one (曾 "zeng"); an initial is taken by code point (É gives E, И gives и).
QVariantMap pinyinTransform(std::string name);

// Each UTF-16 unit of the name as its transliteration followed by one space.
std::string fullPinyinFix(const std::string& name);

// Extends every spelling of `acc` by every alternative of the next group,
// keeping at most kMaxPinyinSpellings, the first ones in order.
void listtest(std::vector<std::string>& acc, std::vector<std::string> alts);

// utf8_to_pinyin over the whole text, in pieces of at most 32 bytes that
// never split a character.
std::string fullPinyin(const std::string& text);
