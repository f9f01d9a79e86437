#pragma once
// Escapes a text for a place between double quotes in a hand-built JSON body.
// Only escapes; nothing undoes it. Pure; safe on any thread.
//
// Both escapers write \b \t \n \f \r \" \\ and \u00XX for every other
// character below U+0020; they differ only in the solidus, which
// stringSetToJSON writes as \/. Everything else is copied as UTF-8.

#include <QString>
#include <string>

class QNJSONStringFix {
public:
    static std::string stringGetByJSON(const QString& text);  // solidus copied
    static std::string stringSetToJSON(const QString& text);  // solidus escaped
    // stringGetByJSON as a QString; "" (never null) for a null or empty text.
    static QString fixStringGetByJSON(const QString& text);
    // The same as fixStringGetByJSON: the solidus stays as it is.
    static QString fixStringSetToJSON(const QString& text);

private:
    static std::string escape(const QString& text, bool escapeSolidus);
};
