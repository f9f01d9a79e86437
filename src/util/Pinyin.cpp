#include "Pinyin.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

const char* g_firstLetters = nullptr;

// Length of the sequence that `lead` starts, or 0 for a byte that starts none.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    if ((lead & 0xFC) == 0xF8) return 5;
    if ((lead & 0xFE) == 0xFC) return 6;
    return 0;
}

bool isBreak(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

}  // namespace

void utf8_to_pinyin(const char* src, char* dst) {
    if (!src || !dst) return;
    const auto* in = reinterpret_cast<const unsigned char*>(src);
    char* out = dst;
    while (*in) {
        const int length = sequenceLength(*in);
        if (length == 0) return;
        // Never read past the terminator, whatever the lead byte promised.
        for (int k = 1; k < length; ++k)
            if (in[k] == 0) return;
        if (length == 3) {
            const unsigned cp = ((in[0] & 0x0Fu) << 12) | ((in[1] & 0x3Fu) << 6) | (in[2] & 0x3Fu);
            if (cp >= 0x4E00 && cp <= 0x9FA5) {
                if (out != dst && !isBreak(out[-1])) *out++ = ' ';
                const char* entry = pinyin_table[cp - 0x4E00];
                const std::size_t n = std::strlen(entry);
                std::memcpy(out, entry, n);
                out += n;
                *out++ = ' ';
                in += 3;
                continue;
            }
        }
        std::memcpy(out, in, static_cast<std::size_t>(length));
        out += length;
        in += length;
    }
}

void installFirstLetterTable() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto* table = new char[kPinyinTableSize];  // kept for the life of the process
        std::memcpy(table, pinyinFirstLetterText, kPinyinTableSize);
        g_firstLetters = table;
    });
}

const char* firstLetterlist() { return g_firstLetters; }

signed char pinyinHeaderLetter(char16_t c) {
    installFirstLetterTable();
    const unsigned index = static_cast<unsigned>(c) - 0x4E00u;
    if (index < static_cast<unsigned>(kPinyinTableSize)) return static_cast<signed char>(g_firstLetters[index]);
    return static_cast<signed char>(static_cast<unsigned char>(c & 0xFF));
}

const char* pinyinSurnameReading(char16_t c) {
    const PinyinSurname* end = pinyinSurnameTable + kPinyinSurnameCount;
    const PinyinSurname* it =
        std::lower_bound(pinyinSurnameTable, end, c, [](const PinyinSurname& s, char16_t v) { return s.codePoint < v; });
    return it != end && it->codePoint == c ? it->reading : nullptr;
}

std::vector<std::string> surnameReadingsFirst(char16_t c, std::vector<std::string> readings) {
    const char* surname = pinyinSurnameReading(c);
    if (!surname) return readings;
    const auto it = std::find(readings.begin(), readings.end(), surname);
    if (it != readings.end()) readings.erase(it);
    readings.insert(readings.begin(), surname);
    return readings;
}
