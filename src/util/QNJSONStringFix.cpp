/*
 * Walks a UTF-16 text one code point at a time and writes it as UTF-8 with the JSON escapes
 * applied. The public forms all end in escape, whose flag decides only about the solidus. The
 * surrounding quotes are not written.
 */
#include "QNJSONStringFix.h"

#include "util/StringBridge.h"

#include <cstdio>

namespace {

// Expects a code point that is not a surrogate; escape replaces those beforehand. U+20AC, for
// example, takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Two-byte escapes; 0 when the character has none.
char shortEscape(char32_t c, bool escapeSolidus) {
    switch (c) {
    case 0x08: return 'b';
    case 0x09: return 't';
    case 0x0A: return 'n';
    case 0x0C: return 'f';
    case 0x0D: return 'r';
    case u'"': return '"';
    case u'\\': return '\\';
    case u'/': return escapeSolidus ? '/' : 0;
    default: return 0;
    }
}

}  // namespace

std::string QNJSONStringFix::escape(const QString& text, bool escapeSolidus) {
    std::string out;
    out.reserve(std::size_t(text.size()) + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        // A pair is joined into one code point, D83D DE00 into U+1F600, and the extra step of i
        // skips its second half. The bound check comes first so that a high half at the end never
        // reads past the text.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD;  // an unpaired half has no UTF-8 form
        }
        // Tested before the control range, so a line feed gets its two-byte form and not the
        // six-character one.
        if (const char escaped = shortEscape(c, escapeSolidus)) {
            out += '\\';
            out += escaped;
        } else if (c < 0x20) {
            // Raw control characters would make the body invalid JSON.
            char code[8];
            // The output is six characters plus the terminator, which fits the eight bytes because
            // c is below 0x20 here.
            std::snprintf(code, sizeof code, "\\u%04x", unsigned(c));
            out += code;
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string QNJSONStringFix::stringGetByJSON(const QString& text) { return escape(text, false); }
std::string QNJSONStringFix::stringSetToJSON(const QString& text) { return escape(text, true); }
QString QNJSONStringFix::fixStringGetByJSON(const QString& text) { return platformString(stringGetByJSON(text)); }
QString QNJSONStringFix::fixStringSetToJSON(const QString& text) { return fixStringGetByJSON(text); }
