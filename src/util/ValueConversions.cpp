/*
 * Converts between QVariant values and numbers, and numbers and text. Each reader first sorts the
 * variant into a Kind: strings go to the hand-written prefix parsers, numbers to the narrowing
 * helpers, and the rest falls through to 0 or false. The two routes differ on overflow, since
 * integer text saturates while stored integers wrap. In the other direction the integer writers
 * share nk::decimalText. The one piece of shared state is the C locale object that parseCDouble
 * creates on first use.
 */
#include "ValueConversions.h"

#include "util/IdKeyedMap.h"

#include <QByteArray>
#include <QStringView>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <locale.h>

namespace {

// Signed and unsigned are kept apart so that each is read through its own 64-bit accessor; an
// unsigned value above the signed maximum would not fit the other one.
enum class Kind { Other, String, Integer, Unsigned, Floating, Boolean };

Kind kindOf(const QVariant& value) {
    if (!value.isValid()) return Kind::Other;
    switch (value.typeId()) {
    case QMetaType::QString: return Kind::String;
    case QMetaType::Bool: return Kind::Boolean;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: return Kind::Integer;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: return Kind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float: return Kind::Floating;
    default: return Kind::Other;
    }
}

// Answers text.size() when nothing but white space is left, so callers must check the index before
// reading.
qsizetype skipSpace(QStringView text, qsizetype i) {
    while (i < text.size() && text[i].isSpace()) ++i;
    return i;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The leading decimal integer of `text`, saturated to [minimum, maximum].
qint64 readInteger(QStringView text, qint64 minimum, qint64 maximum) {
    qsizetype i = skipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // The largest magnitude allowed for the sign. Negating minimum itself would overflow, so 1 is
    // added before the negation and again after it, unsigned: for int, 2147483647 + 1 =
    // 2147483648.
    const quint64 limit = negative ? quint64(-(minimum + 1)) + 1 : quint64(maximum);
    quint64 magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const unsigned digit = unsigned(text[i].unicode() - u'0');
        // Tests before multiplying, so magnitude never passes limit. With limit 2147483647 and
        // magnitude 214748364, digit 7 passes (214748364 is not above 214748364) and digit 8
        // saturates (it is above 214748363).
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!negative) return qint64(magnitude);
    // For the 64-bit minimum the magnitude is 2^63, which has no positive qint64 to negate, so the
    // limit is answered directly.
    return magnitude == limit ? minimum : -qint64(magnitude);
}

// strtod in the C locale: Qt sets the process locale from the environment,
// and a decimal comma must not change how "1.5" reads.
double parseCDouble(const QByteArray& number) {
    // Initialised once, even when threads arrive together, and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(number.constData(), nullptr, cLocale);
}

// The leading decimal number (sign, digits, fraction, exponent) of `text`.
double readDouble(QStringView text) {
    qsizetype i = skipSpace(text, 0);
    QByteArray number;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number += char(text[i++].unicode());
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" and "."
    // give 0.
    int digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) number += char(text[i].unicode());
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        number += '.';
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits) number += char(text[i].unicode());
    }
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // Looks ahead with its own index and buffer; the exponent joins the number only if a digit
        // follows, so "2em" reads as 2.
        qsizetype j = i + 1;
        QByteArray exponent("e");
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exponent += char(text[j++].unicode());
        if (j < text.size() && isDigit(text[j])) {
            for (; j < text.size() && isDigit(text[j]); ++j) exponent += char(text[j].unicode());
            number += exponent;
        }
    }
    return parseCDouble(number);
}

bool readBool(QStringView text) {
    qsizetype i = skipSpace(text, 0);
    // After the sign and zeros a single character decides: "007" is true by its 7, but "0.5" is
    // false because the point stops the scan.
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    while (i < text.size() && text[i] == QLatin1Char('0')) ++i;
    if (i >= text.size()) return false;
    const char16_t c = text[i].unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// A floating value cut toward zero; out of range saturates and NaN is 0, where
// a plain cast would be undefined.
template <typename Int>
Int truncateDouble(double value) {
    if (std::isnan(value)) return 0;
    if (value <= double(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    // For qint64, double(max) rounds up to 2^63, one above the real maximum. The comparison must
    // therefore include equality, or a value of exactly 2^63 would reach the cast.
    if (value >= double(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// Integer number objects narrow as C narrows them (two's complement).
template <typename Int>
Int integerFromNumber(const QVariant& value, Kind kind) {
    switch (kind) {
    case Kind::Floating: return truncateDouble<Int>(value.toDouble());
    case Kind::Unsigned: return static_cast<Int>(value.toULongLong());
    case Kind::Integer:
    // A bool arrives here as 0 or 1.
    case Kind::Boolean: return static_cast<Int>(value.toLongLong());
    default: return 0;
    }
}

double doubleFromNumber(const QVariant& value, Kind kind) {
    switch (kind) {
    case Kind::Floating: return value.toDouble();
    case Kind::Unsigned: return double(value.toULongLong());
    case Kind::Integer:
    case Kind::Boolean: return double(value.toLongLong());
    default: return 0.0;
    }
}

}  // namespace

qint64 longLongValue(const QVariant& value) {
    const Kind kind = kindOf(value);
    if (kind == Kind::String)
        return readInteger(value.toString(), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    return integerFromNumber<qint64>(value, kind);
}

qint64 integerValue(const QVariant& value) { return longLongValue(value); }

// Text is limited to the int range while parsing, but a stored integer is cut to its low 32 bits:
// the string "4294967297" gives 2147483647, the number 4294967297 gives 1.
int intValue(const QVariant& value) {
    const Kind kind = kindOf(value);
    if (kind == Kind::String)
        return int(readInteger(value.toString(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return integerFromNumber<int>(value, kind);
}

double doubleValue(const QVariant& value) {
    const Kind kind = kindOf(value);
    if (kind == Kind::String) return readDouble(value.toString());
    return doubleFromNumber(value, kind);
}

float floatValue(const QVariant& value) { return float(doubleValue(value)); }

bool boolValue(const QVariant& value) {
    const Kind kind = kindOf(value);
    switch (kind) {
    case Kind::String: return readBool(value.toString());
    case Kind::Boolean: return value.toBool();
    // Any fraction counts, so 0.5 is true here although the string "0.5" is false; NaN also
    // compares unequal to 0 and is true.
    case Kind::Floating: return value.toDouble() != 0.0;
    case Kind::Integer:
    // A negative integer wraps to a large unsigned value, which leaves the test against zero
    // correct.
    case Kind::Unsigned: return value.toULongLong() != 0;
    default: return false;
    }
}

// The digits "%lld" and "%d" write, made without reading a format or asking
// the locale: ids and numbers become text on every event.
QString nk::decimalText(qint64 value) {
    // Exactly fits the longest result, "-9223372036854775808", which is 20 characters; no
    // terminator is stored because the length is passed on.
    char16_t digits[20];
    char16_t* const end = digits + std::size(digits);
    char16_t* p = end;
    // Negates in unsigned arithmetic, since -value would overflow for the smallest qint64.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // Fills the buffer from its end, lowest digit first; the body runs at least once, so 0 gives
    // "0".
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = u'-';
    // This constructor copies the characters, so the local buffer may go out of scope.
    return QString(reinterpret_cast<const QChar*>(p), qsizetype(end - p));
}
QString longLongString(qint64 value) { return nk::decimalText(value); }
QString integerString(qint64 value) { return nk::decimalText(value); }
QString intString(int value) { return nk::decimalText(value); }
QString doubleString(double value) { return QString::asprintf("%lf", value); }
QString floatString(float value) { return QString::asprintf("%f", double(value)); }
QString boolString(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

QString nullString() { return QString(); }
QString emptyString() { return QStringLiteral(""); }
