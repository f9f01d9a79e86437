#include "util/PinyinTransform.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList fullOf(const std::string& name) { return pinyinTransform(name).value("PinyinFull").toStringList(); }
QStringList firstOf(const std::string& name) { return pinyinTransform(name).value("PinyinFirst").toStringList(); }

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

TEST(PinyinSpellings, NamesGiveEveryCombinationInOrder) {
    const struct {
        std::string name;
        QStringList full;
        QStringList first;
    } cases[] = {
        {"", {}, {}},
        {"   ", {}, {}},
        {"😀", {}, {}},
        {"张三", {"zhangsan"}, {"zs"}},
        {"长安", {"changan", "zhangan"}, {"ca", "za"}},
        {"长重", {"changchong", "changzhong", "zhangchong", "zhangzhong"}, {"cc", "cz", "zc", "zz"}},
        {"著", {"zhao", "zhe", "zhu", "zhuo"}, {"z", "z", "z", "z"}},
        {"张寓", {"zhangyu", "zhangyu"}, {"zy", "zy"}},  // an entry holding one reading twice
        {"王Tom", {"wangTom"}, {"wTom"}},
        {"Tom Lee", {"TomLee"}, {"TomLee"}},
        {"Li王", {"Liwang"}, {"Liw"}},
        {"Lily张 三", {"Lilyzhangsan"}, {"Lilyzs"}},
        {"a|b", {"ab", "ab"}, {"ab", "ab"}},
        // A character outside the table is its own group; its initial is
        // taken by code point: accents fold away from a Latin letter, other
        // scripts keep the letter in lower case.
        {"é", {QString::fromUtf8("é")}, {"e"}},
        {"Élodie", {QString::fromUtf8("Élodie")}, {"Elodie"}},
        {"Иван", {QString::fromUtf8("Иван")}, {QString::fromUtf8("иван")}},
        {"Ñ张", {QString::fromUtf8("Ñzhang")}, {"Nz"}},
        // The first character leads with its surname reading; elsewhere a
        // character keeps its table order.
        {"曾", {"zeng", "ceng"}, {"z", "c"}},
        {"单三", {"shansan", "dansan", "chansan"}, {"ss", "ds", "cs"}},
        {"张曾", {"zhangceng", "zhangzeng"}, {"zc", "zz"}},
        {"区", {"ou", "qu"}, {"o", "q"}},
    };
    for (const auto& c : cases) {
        const QVariantMap result = pinyinTransform(c.name);
        EXPECT_TRUE(result.contains("PinyinFull") && result.contains("PinyinFirst"));
        EXPECT_EQ(result.value("PinyinFull").toStringList(), c.full) << c.name;
        EXPECT_EQ(result.value("PinyinFirst").toStringList(), c.first) << c.name;
    }
}

TEST(PinyinSpellings, SpelledTextHasOneSpaceAfterEachUnit) {
    EXPECT_EQ(fullPinyinFix(""), "");
    EXPECT_EQ(fullPinyinFix("张三"), "zhang  san  ");
    EXPECT_EQ(fullPinyinFix("Tom"), "T o m ");
    EXPECT_EQ(fullPinyinFix("长安"), "chang|zhang  an  ");
    EXPECT_EQ(fullPinyinFix("😀"), "  ");  // each surrogate half adds only its space
}

// The cap keeps one spelling for every reading of the first character before
// it fills the rest in combination order, so a search for any reading of the
// first character still finds the name.
TEST(PinyinSpellings, ManyReadingsAreCappedKeepingEveryReadingOfTheFirstCharacter) {
    // 15 characters of two readings each: 32768 spellings uncapped.
    const std::string name = repeat("长", 15);
    const QStringList full = fullOf(name);
    const QStringList first = firstOf(name);
    ASSERT_EQ(full.size(), 64);
    ASSERT_EQ(first.size(), 64);
    // The first character varies slowest: 63 spellings begin with chang, and
    // the one kept for zhang is its first.
    EXPECT_EQ(full.at(0), QString::fromStdString(repeat("chang", 15)));
    EXPECT_EQ(full.at(1), QString::fromStdString(repeat("chang", 14) + "zhang"));
    EXPECT_EQ(full.at(62), QString::fromStdString(repeat("chang", 9) + repeat("zhang", 5) + "chang"));
    EXPECT_EQ(full.at(63), QString::fromStdString("zhang" + repeat("chang", 14)));
    EXPECT_EQ(first.at(0), QString(15, 'c'));
    EXPECT_EQ(first.at(63), "z" + QString(14, 'c'));

    // 单 (three readings) before ten characters of two: "shan" finds it.
    const QStringList dan = fullOf("单" + repeat("长", 10));
    ASSERT_EQ(dan.size(), 64);
    for (const char* reading : {"shan", "dan", "chan"})
        EXPECT_EQ(dan.filter(QRegularExpression(QStringLiteral("^%1").arg(reading))).isEmpty(), false) << reading;
    EXPECT_EQ(dan.at(0), QString::fromStdString("shan" + repeat("chang", 10)));

    // Four readings each, 4^15 uncapped.
    EXPECT_EQ(fullOf(repeat("著", 15)).size(), 64);
    // Below the cap nothing is dropped: 4 x 4 x 2 = 32.
    EXPECT_EQ(fullOf("著著长").size(), 32);
}

TEST(PinyinSpellings, ListCombinationExtendsEverySpellingByEveryAlternative) {
    std::vector<std::string> acc;
    listtest(acc, {"a", "b"});
    EXPECT_EQ(acc, (std::vector<std::string>{"a", "b"}));
    listtest(acc, {"x", "y", "z"});
    EXPECT_EQ(acc, (std::vector<std::string>{"ax", "ay", "az", "bx", "by", "bz"}));
    listtest(acc, {""});
    EXPECT_EQ(acc.size(), 6u);
}

TEST(PinyinSpellings, FullPinyinNeverSplitsACharacterBetweenPieces) {
    // Eleven three-byte characters: a 32-byte piece would end inside the last.
    EXPECT_EQ(fullPinyin(repeat("张", 11)), repeat("zhang ", 11));
    EXPECT_EQ(fullPinyin("ab张"), "ab zhang ");
    EXPECT_EQ(fullPinyin(""), "");
}
