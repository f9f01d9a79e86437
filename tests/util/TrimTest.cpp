/*
 * Checks trimming by character set, the measuring of one line of text, the substring test and the
 * default text attributes. The trim functions with a fixed set share one signature, so a table of
 * function, input and result drives them; the others take a set, which can also be called with a
 * single UTF-16 code unit. The font tests need a QGuiApplication to exist before they run.
 */
#include "util/NSContorlUtility.h"
#include "util/QNStringSize.h"
#include "util/Trim.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

using Op = QString (*)(const QString&);

// One call and its result. The function is a plain pointer taking the text alone, so the forms
// that also take a set do not fit in this table.
struct TrimCase {
    const char* label;
    Op op;
    QString input;
    QString expected;
};

const QString kMixed = QStringLiteral(" \n ab c \t");

}  // namespace

TEST(Trim, FixedSets) {
    // A trim stops at the first unit outside its set, even if more members follow: trimWhitespace
    // leaves "\n a \n" whole because the line feeds stand outside the spaces. Vertical tab belongs
    // to the newline set and tab to the whitespace set, so neither single-set trim takes the
    // other's character.
    const TrimCase cases[] = {
        {"left ws+nl", Trim::trimLeftWhitespaceAndNewline, kMixed, QStringLiteral("ab c \t")},
        {"right ws+nl", Trim::trimRightWhitespaceAndNewline, kMixed, QStringLiteral(" \n ab c")},
        {"both ws+nl", Trim::trimWhitespaceAndNewline, kMixed, QStringLiteral("ab c")},
        {"three spaces", Trim::trimWhitespace, QStringLiteral("   "), QStringLiteral("")},
        {"ws keeps line feeds", Trim::trimWhitespace, QStringLiteral("\n a \n"), QStringLiteral("\n a \n")},
        {"ws takes tab and nbsp", Trim::trimWhitespace, QStringLiteral("\t\u00A0\u3000a\u2003"), QStringLiteral("a")},
        {"ws keeps vertical tab", Trim::trimWhitespace, QStringLiteral("\va"), QStringLiteral("\va")},
        {"left ws", Trim::trimLeftWhitespace, QStringLiteral("  a  "), QStringLiteral("a  ")},
        {"right ws", Trim::trimRightWhitespace, QStringLiteral("  a  "), QStringLiteral("  a")},
        {"nl keeps spaces", Trim::trimNewline, QStringLiteral(" \na\r\n "), QStringLiteral(" \na\r\n ")},
        {"nl set", Trim::trimNewline, QStringLiteral("\r\n\v\f\u0085a\u2028\u2029"), QStringLiteral("a")},
        {"left nl", Trim::trimLeftNewline, QStringLiteral("\n\na\n"), QStringLiteral("a\n")},
        {"right nl", Trim::trimRightNewline, QStringLiteral("\n\na\n"), QStringLiteral("\n\na")},
        {"nl does not take tab", Trim::trimNewline, QStringLiteral("\ta"), QStringLiteral("\ta")},
        {"ws+nl takes line separators", Trim::trimWhitespaceAndNewline, QStringLiteral("\u2028a\u0085"),
         QStringLiteral("a")},
        {"inner space stays", Trim::trimWhitespaceAndNewline, QStringLiteral("a b"), QStringLiteral("a b")},
        {"non-BMP kept", Trim::trimWhitespaceAndNewline, QString::fromUtf8(" \xF0\x9F\x98\x80 "),
         QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const TrimCase& c : cases) {
        const QString result = c.op(c.input);
        EXPECT_EQ(result, c.expected) << c.label;
        // The comparison above would accept a null string where an empty one is expected, as for
        // the three spaces.
        EXPECT_FALSE(result.isNull()) << c.label;
    }
}

TEST(Trim, NeverNull) {
    const Op ops[] = {Trim::trimWhitespace,       Trim::trimLeftWhitespace,          Trim::trimRightWhitespace,
                      Trim::trimNewline,          Trim::trimLeftNewline,             Trim::trimRightNewline,
                      Trim::trimWhitespaceAndNewline, Trim::trimLeftWhitespaceAndNewline,
                      Trim::trimRightWhitespaceAndNewline};
    for (Op op : ops) {
        // A null input must come back empty but not null, so callers can tell a trimmed text from
        // a missing one.
        EXPECT_FALSE(op(QString()).isNull());
        EXPECT_TRUE(op(QString()).isEmpty());
        EXPECT_FALSE(op(QStringLiteral("")).isNull());
    }
    EXPECT_FALSE(Trim::trim(QString(), Trim::whitespaceCharacterSet()).isNull());
}

TEST(Trim, GivenSets) {
    const Trim::CharacterSet xy = Trim::characterSetWithCharactersInString(QStringLiteral("xy"));
    EXPECT_EQ(Trim::trim(QStringLiteral("xyaxbyx"), xy), "axb");
    // Only the leading "xy" goes; the x between a and b and the tail stay, although they are in
    // the set.
    EXPECT_EQ(Trim::trimLeft(QStringLiteral("xyaxbyx"), xy), "axbyx");
    EXPECT_EQ(Trim::trimRight(QStringLiteral("xyaxbyx"), xy), "xyaxb");
    EXPECT_EQ(Trim::trim(QStringLiteral("xyyx"), xy), "");
    // A set made from a null string has no members, so nothing is cut.
    const Trim::CharacterSet none = Trim::characterSetWithCharactersInString(QString());
    EXPECT_EQ(Trim::trimLeft(QStringLiteral("  a "), none), "  a ");
    // A default-constructed set must be accepted too and acts like the empty one.
    EXPECT_EQ(Trim::trimLeft(QStringLiteral("  a "), Trim::CharacterSet()), "  a ");
}

// Checked over every code unit: the combined set is exactly the union of the
// other two.
TEST(Trim, CombinedSetIsTheUnionOfTheParts) {
    const auto ws = Trim::whitespaceCharacterSet();
    const auto nl = Trim::newlineCharacterSet();
    const auto both = Trim::whitespaceAndNewlineCharacterSet();
    // The counter is wider than a code unit on purpose: a char16_t would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const auto c = char16_t(u);
        // ASSERT stops at the first differing unit, printed in hex, instead of reporting up to
        // 65536 failures.
        ASSERT_EQ(both(c), ws(c) || nl(c)) << std::hex << unsigned(u);
    }
}

TEST(QNStringSize, MeasuresOneLineInTheSystemFont) {
    // Without text the size is zero in both directions, whatever the font size, even 0 or a
    // negative one.
    for (qint64 size : {0, 12, 24, -3}) EXPECT_EQ(QNStringSize::sizeWithFontSize(QString(), size), QSizeF(0, 0));
    const QString text = QStringLiteral("会议信息 Meeting");
    const QSizeF at0 = QNStringSize::sizeWithFontSize(text, 0);
    const QSizeF at12 = QNStringSize::sizeWithFontSize(text, 12);
    const QSizeF at24 = QNStringSize::sizeWithFontSize(text, 24);
    // Font size 0 stands for 12.
    EXPECT_EQ(at0, at12);
    // Exact extents depend on the fonts installed, so only their signs and order are checked.
    EXPECT_GT(at12.width(), 0);
    EXPECT_GT(at12.height(), 0);
    EXPECT_GT(at24.width(), at12.width());
    EXPECT_GT(at24.height(), at12.height());
    // One line: a line feed does not add a line.
    EXPECT_DOUBLE_EQ(QNStringSize::sizeWithFontSize(QStringLiteral("a\nb"), 12).height(),
                     QNStringSize::sizeWithFontSize(QStringLiteral("ab"), 12).height());
}

TEST(QNStringSize, ContainsNeedsANonEmptyNeedle) {
    EXPECT_TRUE(QNStringSize::isContainsString(QStringLiteral("温馨提示"), QStringLiteral("提示")));
    // An empty needle counts as not contained, whereas QString::contains would return true for it.
    EXPECT_FALSE(QNStringSize::isContainsString(QStringLiteral("abc"), QStringLiteral("")));
    EXPECT_FALSE(QNStringSize::isContainsString(QStringLiteral("abc"), QString()));
    EXPECT_FALSE(QNStringSize::isContainsString(QString(), QStringLiteral("a")));
    EXPECT_FALSE(QNStringSize::isContainsString(QStringLiteral("abc"), QStringLiteral("abcd")));
}

TEST(NSContorlUtility, AttributesAreTheCentredBlackSystemFont) {
    const QNTextAttributes at0 = NSContorlUtility::attributeStringInfo(0);
    // Size 0 means 12 here as well. The size must be set in pixels: a QFont sized in points
    // reports a pixelSize of -1.
    EXPECT_EQ(at0.font.pixelSize(), 12);
    EXPECT_EQ(at0.font.family(), QGuiApplication::font().family());
    EXPECT_EQ(at0.foregroundColor, QColor(Qt::black));
    EXPECT_EQ(at0.alignment, Qt::AlignHCenter);
    EXPECT_EQ(NSContorlUtility::attributeStringInfo(24).font.pixelSize(), 24);
}
