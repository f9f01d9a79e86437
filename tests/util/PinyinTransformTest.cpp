#include "util/PinyinTransform.h"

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
        // A two-byte character is its own group; its initial is its first
        // byte alone, read back as Latin-1.
        {"é", {QString::fromUtf8("é")}, {QString(QChar(0xC3))}},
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

TEST(PinyinSpellings, ManyReadingsAreCappedKeepingTheFirstInOrder) {
    // 15 characters of two readings each: 32768 spellings uncapped.
    const std::string name = repeat("长", 15);
    const QStringList full = fullOf(name);
    const QStringList first = firstOf(name);
    ASSERT_EQ(full.size(), 64);
    ASSERT_EQ(first.size(), 64);
    // The first character varies slowest, so the last six vary within the cap.
    EXPECT_EQ(full.at(0), QString::fromStdString(repeat("chang", 15)));
    EXPECT_EQ(full.at(1), QString::fromStdString(repeat("chang", 14) + "zhang"));
    EXPECT_EQ(full.at(63), QString::fromStdString(repeat("chang", 9) + repeat("zhang", 6)));
    EXPECT_EQ(first.at(0), QString(15, 'c'));
    EXPECT_EQ(first.at(63), QString(9, 'c') + QString(6, 'z'));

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
