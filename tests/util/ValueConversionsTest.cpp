/*
 * Checks the conversions between QVariant values, numbers and text, and the bridge between QString
 * and std::string. The readers run over one shared table, so a value must give matching answers as
 * a 64-bit integer, an int, a double, a float and a bool. The writers are checked against fixed
 * texts and, for 64-bit ids, by reading back what was written. The bridge tests cover the choice
 * of encoding, NUL bytes and the order of list entries.
 */
#include "util/StringBridge.h"
#include "util/ValueConversions.h"

#include <QVariantList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();
constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();
constexpr int kMax32 = std::numeric_limits<int>::max();
constexpr int kMin32 = std::numeric_limits<int>::min();

// One input with the answer of each reader. The 64-bit field serves both longLongValue and
// integerValue, and the double is narrowed for floatValue.
struct ReaderCase {
    const char* label;
    QVariant value;
    qint64 longLong;
    int int32;
    double number;
    bool flag;
};

// Text is read as far as it forms a number, after leading blanks: "  -42abc" gives -42. The
// integer readers stop at the point, so "1.5e3x" is 1 for them but 1500 as a double. Values out of
// range are clamped to the limit of the type asked for: "2147483648" fits the 64-bit readers and
// becomes kMax32 as an int. Fractions are cut toward zero, and anything that is neither text nor a
// number reads as zero and false.
const ReaderCase kReaderCases[] = {
    {"text", QStringLiteral("123"), 123, 123, 123.0, true},
    {"number", QVariant(123), 123, 123, 123.0, true},
    {"missing", QVariant(), 0, 0, 0.0, false},
    {"map", QVariantMap{{"a", 1}}, 0, 0, 0.0, false},
    {"list", QVariantList{1, 2}, 0, 0, 0.0, false},
    {"null object", QVariant::fromValue(nullptr), 0, 0, 0.0, false},
    {"bytes are not text", QVariant(QByteArray("12")), 0, 0, 0.0, false},
    {"blanks then sign", QStringLiteral("  -42abc"), -42, -42, -42.0, true},
    {"newline and plus", QStringLiteral("\n\t+7 "), 7, 7, 7.0, true},
    {"not a number", QStringLiteral("abc"), 0, 0, 0.0, false},
    {"empty", QStringLiteral(""), 0, 0, 0.0, false},
    {"lone sign", QStringLiteral("-"), 0, 0, 0.0, false},
    {"fraction text", QStringLiteral("3.9"), 3, 3, 3.9, true},
    {"fraction number", QVariant(3.9), 3, 3, 3.9, true},
    {"negative fraction number", QVariant(-3.9), -3, -3, -3.9, true},
    {"exponent", QStringLiteral("1.5e3x"), 1, 1, 1500.0, true},
    {"dangling exponent", QStringLiteral("2e+"), 2, 2, 2.0, true},
    {"leading point", QStringLiteral(".5"), 0, 0, 0.5, false},
    {"above 64 bits", QStringLiteral("99999999999999999999"), kMax64, kMax32, 1e20, true},
    {"below 64 bits", QStringLiteral("-99999999999999999999"), kMin64, kMin32, -1e20, true},
    {"64-bit limit", QStringLiteral("9223372036854775807"), kMax64, kMax32, 9223372036854775807.0, true},
    {"64-bit minimum", QStringLiteral("-9223372036854775808"), kMin64, kMin32, -9223372036854775808.0, true},
    {"above 32 bits", QStringLiteral("2147483648"), 2147483648LL, kMax32, 2147483648.0, true},
    {"32-bit minimum", QStringLiteral("-2147483648"), -2147483648LL, kMin32, -2147483648.0, true},
    {"huge double number", QVariant(1e30), kMax64, kMax32, 1e30, true},
    {"bool number", QVariant(true), 1, 1, 1.0, true},
    {"unsigned number", QVariant(quint64(5)), 5, 5, 5.0, true},
    {"hex is not read", QStringLiteral("0x10"), 0, 0, 0.0, false},
    {"full-width digits are not read", QStringLiteral("\uFF11"), 0, 0, 0.0, false},
};

}  // namespace

TEST(ValueConversions, ReadersFollowOneTable) {
    for (const ReaderCase& c : kReaderCases) {
        // Adds the row's label to each failure in this pass, since the expectations do not name
        // the input.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(longLongValue(c.value), c.longLong);
        EXPECT_EQ(integerValue(c.value), c.longLong);
        EXPECT_EQ(intValue(c.value), c.int32);
        EXPECT_DOUBLE_EQ(doubleValue(c.value), c.number);
        EXPECT_FLOAT_EQ(floatValue(c.value), float(c.number));
        EXPECT_EQ(boolValue(c.value), c.flag);
    }
}

TEST(ValueConversions, DoubleOverflowAndLocale) {
    // Too large an exponent gives an infinity with the sign of the text, and too small a one gives
    // 0. The word "inf" itself is not read as a number.
    EXPECT_EQ(doubleValue(QStringLiteral("1e400")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(doubleValue(QStringLiteral("-1e400")), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(doubleValue(QStringLiteral("1e-400")), 0.0);
    EXPECT_EQ(doubleValue(QStringLiteral("inf")), 0.0);
    // A decimal comma is not part of the number, whatever the locale.
    EXPECT_DOUBLE_EQ(doubleValue(QStringLiteral("1,5")), 1.0);
    // NaN is neither above nor below the int range, so clamping alone would not catch it, and
    // casting it to int is undefined behaviour.
    EXPECT_EQ(intValue(QVariant(std::numeric_limits<double>::quiet_NaN())), 0);
}

TEST(ValueConversions, BoolReadsTheFirstSignificantCharacter) {
    const std::pair<const char*, bool> cases[] = {
        {"YES", true}, {"yes", true}, {"true", true}, {"T", true}, {"1", true},   {"  +0007", true},
        {"-1", true},  {"NO", false}, {"0", false},   {"", false},  {"00", false}, {"0.5", false},
        {"false", false}, {" n", false},
    };
    // Blanks, a sign and leading zeros are passed over and the next character decides: "  +0007"
    // reaches the 7 and is true, "0.5" reaches the point and is false.
    for (const auto& [text, expected] : cases) EXPECT_EQ(boolValue(QString::fromLatin1(text)), expected) << text;
    // A number is true when it is not zero, so 0.25 is true although the text "0.5" is not.
    EXPECT_TRUE(boolValue(QVariant(0.25)));
    EXPECT_FALSE(boolValue(QVariant(0)));
}

TEST(ValueConversions, WritersUseTheCFormats) {
    EXPECT_EQ(longLongString(-1), "-1");
    EXPECT_EQ(longLongString(0), "0");
    EXPECT_EQ(longLongString(kMin64), "-9223372036854775808");
    EXPECT_EQ(integerString(kMax64), "9223372036854775807");
    EXPECT_EQ(intString(kMin32), "-2147483648");
    // Six decimals are written, as with "%f", so further digits are lost: 0.1f is slightly more
    // than 0.1 but prints as "0.100000".
    EXPECT_EQ(doubleString(2.0), "2.000000");
    EXPECT_EQ(doubleString(1.5), "1.500000");
    EXPECT_EQ(floatString(0.1f), "0.100000");
    EXPECT_EQ(boolString(true), "1");
    EXPECT_EQ(boolString(false), "0");
    // The two compare equal as QStrings; only isNull tells them apart.
    EXPECT_TRUE(nullString().isNull());
    EXPECT_FALSE(emptyString().isNull());
    EXPECT_TRUE(emptyString().isEmpty());
}

TEST(ValueConversions, UserIdsRoundTrip) {
    // The fixed seed yields the same ids on every run, so a failure can be repeated.
    std::mt19937_64 random(42);
    // The limits and their neighbours would expose a detour through double, which cannot hold
    // kMax64 - 1 exactly.
    std::vector<qint64> ids = {0, 1, -1, kMax64, kMin64, kMax64 - 1, kMin64 + 1};
    // The cast turns the upper half of the unsigned range into negative ids, so both signs are
    // covered.
    for (int i = 0; i < 2000; ++i) ids.push_back(qint64(random()));
    for (qint64 id : ids) ASSERT_EQ(longLongValue(longLongString(id)), id) << id;
}

TEST(StringBridge, StdString) {
    EXPECT_EQ(stdString(QVariant()), "");
    EXPECT_EQ(stdString(QString()), "");
    EXPECT_EQ(stdString(QStringLiteral("")), "");
    // A number is not turned into text, unlike with QVariant::toString, which would give "12".
    EXPECT_EQ(stdString(QVariant(12)), "");
    EXPECT_EQ(stdString(QVariant(QStringLiteral("ab"))), "ab");
    const std::string tip = stdString(QStringLiteral("温馨提示"));
    // Four characters of three UTF-8 bytes each.
    EXPECT_EQ(tip.size(), 12u);
    EXPECT_EQ(tip, "\xE6\xB8\xA9\xE9\xA6\xA8\xE6\x8F\x90\xE7\xA4\xBA");
    EXPECT_EQ(stdString(QString::fromUtf8("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
    // An unpaired surrogate has no UTF-8 (nor ASCII) form.
    EXPECT_EQ(stdString(QString(QChar(0xD800))), "");
}

TEST(StringBridge, PlatformString) {
    // Bytes are decoded as UTF-8 only if they are valid throughout; otherwise each byte becomes
    // one Latin-1 character. A single bad byte decides for the whole text, as in "caf\xE9!", which
    // gives five characters.
    const struct {
        std::string bytes;
        QString text;
    } cases[] = {
        {"", QStringLiteral("")},
        {"abc", QStringLiteral("abc")},
        {"\xE6\xB8\xA9\xE9\xA6\xA8", QStringLiteral("温馨")},
        {"\xE9", QString(QChar(0xE9))},                        // not UTF-8: Latin-1
        {"caf\xE9!", QStringLiteral("caf\u00E9!")},             // a lone lead byte
        {"\xED\xA0\x80", QString::fromLatin1("\xED\xA0\x80")},  // an encoded surrogate
        {"\xC0\xAF", QString::fromLatin1("\xC0\xAF")},          // an overlong form
        {"\xE4\xB8", QString::fromLatin1("\xE4\xB8")},          // cut short
        {std::string("ab\0cd", 5), QStringLiteral("ab")},     // up to the first NUL
        {std::string("\0x", 2), QStringLiteral("")},
    };
    for (const auto& c : cases) {
        const QString text = platformString(c.bytes);
        EXPECT_FALSE(text.isNull());
        EXPECT_EQ(text, c.text) << c.bytes;
    }
    EXPECT_EQ(platformString("\xE9").size(), 1);
}

TEST(StringBridge, ListsKeepOrderAndPositions) {
    const QVariantList array{QStringLiteral("a"), QStringLiteral("温"), 7, QStringLiteral("")};
    const std::list<std::string> list = listFromArray(array);
    // The number 7 becomes an empty string instead of being left out, so later entries keep their
    // positions.
    EXPECT_EQ(list, (std::list<std::string>{"a", "\xE6\xB8\xA9", "", ""}));
    EXPECT_TRUE(listFromArray({}).empty());
    const QVariantList back = arrayFromList({"x", "\xE6\xB8\xA9", "\xFF"});
    // The encoding is chosen for each entry: the invalid "\xFF" falls back to Latin-1 while its
    // neighbour is still read as UTF-8.
    EXPECT_EQ(back, (QVariantList{QStringLiteral("x"), QStringLiteral("温"), QString(QChar(0xFF))}));
}
