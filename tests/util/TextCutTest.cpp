/*
 * Runs a table of texts through nk::leftWholeCharacters, which keeps at most the given number of
 * UTF-16 code units and one fewer where the cut would fall inside a surrogate pair.
 */
#include "util/TextCut.h"

#include <gtest/gtest.h>

TEST(TextCutTest, CutsNeverSplitASurrogatePair) {
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two code units
    struct Case {
        QString text;
        qsizetype count;
        QString expected;
    };
    // For "ab", the pair and "c", a count of 3 would keep half the pair, so the result is "ab"; 4
    // keeps it whole.
    const Case cases[] = {
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("ab"), 5, QStringLiteral("ab")},
        {QStringLiteral("ab"), 0, QStringLiteral("")},
        {QStringLiteral("ab"), -1, QStringLiteral("")},
        {QString(), 3, QStringLiteral("")},
        {QStringLiteral("ab") + face + QStringLiteral("c"), 3, QStringLiteral("ab")},
        {QStringLiteral("ab") + face + QStringLiteral("c"), 4, QStringLiteral("ab") + face},
        {QStringLiteral("ab") + face, 2, QStringLiteral("ab")},
        {QStringLiteral("张三李四"), 2, QStringLiteral("张三")},
        // A lone high surrogate is no pair: cut as any unit.
        {QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), 2, QStringLiteral("a") + QChar(0xD83D)},
    };
    for (const Case& c : cases) {
        const QString cut = nk::leftWholeCharacters(c.text, c.count);
        EXPECT_EQ(cut, c.expected) << c.text.toStdString() << " " << c.count;
        // Checked apart because QString's equality does not tell null from empty.
        EXPECT_FALSE(cut.isNull());
    }
}
