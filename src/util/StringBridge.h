#pragma once
// Text between QString and the UTF-8 byte strings that the engine, the
// pinyin, JSON and quick-login code exchange. Pure; safe on any thread.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdarg>
#include <list>
#include <string>

// The UTF-8 bytes of a non-empty QString; "" for a missing or empty value, for
// anything that is not a QString and for text with an unpaired surrogate
// (it has no UTF-8 form).
std::string stdString(const QVariant& object);
std::string stdString(const QString& text);

// Never null: "" for an empty input. The bytes up to the first NUL are read as
// UTF-8, or as Latin-1 when they are not valid UTF-8, so every non-empty byte
// string gives some text.
QString platformString(const std::string& bytes);

// printf-style formatting; "" for a null format, and for a text that would
// need a buffer above 1 MiB.
std::string stdFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string stdFormatV(const char* format, va_list args);

// One element per element, in order; an element that is not a QString becomes
// "" so that positions stay aligned.
std::list<std::string> listFromArray(const QVariantList& array);
QVariantList arrayFromList(const std::list<std::string>& list);
