/*
 * Trims in two steps: a factory builds a character set as a predicate, and trimLeft and trimRight
 * walk inward from their end while it accepts the unit. The named variants only pick a set, and
 * the results leave through nonNull.
 */
#include "Trim.h"

namespace {

// Tests isEmpty, not isNull, so a null input and a fully trimmed text both come out as "".
QString nonNull(const QString& text) { return text.isEmpty() ? QStringLiteral("") : text; }

// Calling an empty std::function would throw, so it is tested first.
bool isMember(const Trim::CharacterSet& set, QChar c) { return set && set(c.unicode()); }

}  // namespace

Trim::CharacterSet Trim::whitespaceCharacterSet() {
    // Line breaks stay out: U+000A is a control character and U+2028 a line separator, neither of
    // category Zs.
    return [](char16_t c) { return c == u'\t' || QChar::category(c) == QChar::Separator_Space; };
}

Trim::CharacterSet Trim::newlineCharacterSet() {
    return [](char16_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; };
}

// QChar::isSpace is exactly Z*, U+0009-U+000D and U+0085.
Trim::CharacterSet Trim::whitespaceAndNewlineCharacterSet() {
    return [](char16_t c) { return QChar::isSpace(c); };
}

Trim::CharacterSet Trim::characterSetWithCharactersInString(const QString& characters) {
    // The lambda holds its own QString, so the set can outlive the argument.
    return [characters](char16_t c) { return characters.contains(QChar(c)); };
}

QString Trim::trim(const QString& text, const CharacterSet& set) { return trimRight(trimLeft(text, set), set); }

QString Trim::trimLeft(const QString& text, const CharacterSet& set) {
    qsizetype start = 0;
    while (start < text.size() && isMember(set, text[start])) ++start;
    return nonNull(text.mid(start));
}

QString Trim::trimRight(const QString& text, const CharacterSet& set) {
    // Counts down to 0 at the lowest, so a text made only of members gives left(0).
    qsizetype end = text.size();
    while (end > 0 && isMember(set, text[end - 1])) --end;
    return nonNull(text.left(end));
}

QString Trim::trimWhitespace(const QString& text) { return trim(text, whitespaceCharacterSet()); }
QString Trim::trimLeftWhitespace(const QString& text) { return trimLeft(text, whitespaceCharacterSet()); }
QString Trim::trimRightWhitespace(const QString& text) { return trimRight(text, whitespaceCharacterSet()); }
QString Trim::trimNewline(const QString& text) { return trim(text, newlineCharacterSet()); }
QString Trim::trimLeftNewline(const QString& text) { return trimLeft(text, newlineCharacterSet()); }
QString Trim::trimRightNewline(const QString& text) { return trimRight(text, newlineCharacterSet()); }
QString Trim::trimWhitespaceAndNewline(const QString& text) {
    return trim(text, whitespaceAndNewlineCharacterSet());
}
QString Trim::trimLeftWhitespaceAndNewline(const QString& text) {
    return trimLeft(text, whitespaceAndNewlineCharacterSet());
}
QString Trim::trimRightWhitespaceAndNewline(const QString& text) {
    return trimRight(text, whitespaceAndNewlineCharacterSet());
}
