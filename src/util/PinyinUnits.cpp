#include "PinyinUnits.h"

#include "Pinyin.h"

#include <cstring>
#include <vector>

namespace {

struct SharedTexts {
    // Every table entry followed by one space, end to end; kept for the
    // life of the process, since the texts handed out point into it.
    const char16_t* readings = nullptr;
    std::vector<std::pair<int, int>> spans;  // start, length per table entry
    // Units 0..127, then the table characters.
    const char16_t* characters = nullptr;
};

const SharedTexts& shared() {
    static const SharedTexts texts = [] {
        SharedTexts t;
        size_t total = 0;
        for (int i = 0; i < kPinyinTableSize; ++i) total += std::strlen(pinyin_table[i]) + 1;
        auto* readings = new char16_t[total];
        t.spans.reserve(size_t(kPinyinTableSize));
        size_t at = 0;
        for (int i = 0; i < kPinyinTableSize; ++i) {
            const char* entry = pinyin_table[i];
            const size_t start = at;
            for (const char* c = entry; *c; ++c) readings[at++] = char16_t(static_cast<unsigned char>(*c));
            readings[at++] = u' ';
            t.spans.emplace_back(int(start), int(at - start));
        }
        auto* characters = new char16_t[128 + size_t(kPinyinTableSize)];
        for (int i = 0; i < 128; ++i) characters[i] = char16_t(i);
        for (int i = 0; i < kPinyinTableSize; ++i) characters[128 + i] = char16_t(0x4E00 + i);
        t.readings = readings;
        t.characters = characters;
        return t;
    }();
    return texts;
}

bool isTableCharacter(char16_t unit) { return unit >= 0x4E00 && unit < 0x4E00 + kPinyinTableSize; }

QString raw(const char16_t* at, qsizetype length) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(at), length);
}

}  // namespace

bool pinyinUnitShared(char16_t unit) { return (unit > 0 && unit < 128) || isTableCharacter(unit); }

QString pinyinUnitReading(char16_t unit) {
    if (isTableCharacter(unit)) {
        const SharedTexts& t = shared();
        const auto& span = t.spans[size_t(unit - 0x4E00)];
        return raw(t.readings + span.first, span.second);
    }
    return pinyinUnitCharacter(unit);
}

QString pinyinUnitCharacter(char16_t unit) {
    if (!pinyinUnitShared(unit)) return QString();
    const SharedTexts& t = shared();
    return raw(t.characters + (unit < 128 ? unit : 128 + (unit - 0x4E00)), 1);
}
