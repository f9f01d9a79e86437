#pragma once
// Numbers to decimal text and loosely typed values (a payload entry, a
// user-defaults value) back to numbers. Pure; safe on any thread.
//
// Readers take a QVariant holding a QString or a number (bool, integer or
// floating types) and answer 0 for anything else: an invalid variant, a
// map, a list, a null (nullptr) value. A string is read as a decimal prefix
// after leading white space; the integer readers saturate at their limits.

#include <QString>
#include <QVariant>
#include <QtGlobal>

qint64 longLongValue(const QVariant& value);
qint64 integerValue(const QVariant& value);
int intValue(const QVariant& value);
double doubleValue(const QVariant& value);
// A string is true when, after white space, a sign and leading zeros, it
// starts with Y, y, T, t or a digit 1 to 9.
bool boolValue(const QVariant& value);
float floatValue(const QVariant& value);

QString longLongString(qint64 value);  // "%lld"
QString integerString(qint64 value);   // "%ld"
QString intString(int value);          // "%d"
QString doubleString(double value);    // "%lf": six decimals, 1.5 -> "1.500000"
QString floatString(float value);      // "%f"
QString boolString(bool value);        // "1" or "0"

QString nullString();   // the null QString
QString emptyString();  // "" (empty, not null)
