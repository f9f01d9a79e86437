#pragma once
// The texts a name's sort lists hold for one UTF-16 unit, shared instead of
// made: for a table character (U+4E00..U+9FA5) its readings as
// utf8_to_pinyin writes the character alone ("zhong|chong "), and the
// character itself; for a unit below 128 other than 0, the unit itself for
// both. The texts live in buffers made once for the process, so a copy
// allocates nothing. Any thread.

#include <QString>

// False for every other unit: the caller makes those texts itself.
bool pinyinUnitShared(char16_t unit);
// The unit's reading text; empty when pinyinUnitShared(unit) is false.
QString pinyinUnitReading(char16_t unit);
// The unit as a one-unit text; empty when pinyinUnitShared(unit) is false.
QString pinyinUnitCharacter(char16_t unit);
