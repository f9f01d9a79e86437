#pragma once
// Trimming of character sets from the ends of a text; never answers a null
// string. Membership is tested per UTF-16 code unit. Pure; safe on any thread.

#include <QString>
#include <functional>

class Trim {
public:
    // Membership of one UTF-16 code unit; an empty function is the empty set.
    using CharacterSet = std::function<bool(char16_t)>;

    static CharacterSet whitespaceCharacterSet();            // Zs and tab
    static CharacterSet newlineCharacterSet();               // U+000A-U+000D, U+0085, U+2028, U+2029
    static CharacterSet whitespaceAndNewlineCharacterSet();  // Z*, U+0009-U+000D, U+0085
    static CharacterSet characterSetWithCharactersInString(const QString& characters);

    static QString trim(const QString& text, const CharacterSet& set);
    static QString trimLeft(const QString& text, const CharacterSet& set);
    static QString trimRight(const QString& text, const CharacterSet& set);

    static QString trimWhitespace(const QString& text);
    static QString trimLeftWhitespace(const QString& text);
    static QString trimRightWhitespace(const QString& text);
    static QString trimNewline(const QString& text);
    static QString trimLeftNewline(const QString& text);
    static QString trimRightNewline(const QString& text);
    static QString trimWhitespaceAndNewline(const QString& text);
    static QString trimLeftWhitespaceAndNewline(const QString& text);
    static QString trimRightWhitespaceAndNewline(const QString& text);
};
