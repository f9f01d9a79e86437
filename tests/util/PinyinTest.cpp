/*
 * Checks the pinyin tables, and the functions that read them, against fixed rows and against each
 * other. Code units from U+4E00 to U+9FA5 index two parallel tables, one of readings joined by
 * bars and one of single letters, so the tests walk both with the same index. Transliteration is
 * run through a local buffer, and the shared per-unit texts are then compared with what it writes.
 * Surname readings are checked through the name transform, because there the first character of a
 * name may lead with a different reading from the table's.
 */
#include "util/Pinyin.h"
#include "util/PinyinTransform.h"
#include "util/PinyinUnits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs utf8_to_pinyin into a zero-filled buffer and answers what it wrote.
std::string transliterate(const char* src) {
    // The function is given no buffer size, so these 512 bytes must cover the longest output of
    // any case passed in.
    char buffer[512];
    // With the zero fill, a call that writes nothing still reads back as an empty string.
    std::memset(buffer, 0, sizeof buffer);
    utf8_to_pinyin(src, buffer);
    return std::string(buffer);
}

// Followed by a parenthesis, u8 is an ordinary function name and not the prefix of a UTF-8
// literal. The texts are therefore plain literals, and the cases need a compiler that encodes
// those as UTF-8.
std::string u8(const char* text) { return std::string(text); }

// U+4E00 gives 0 and U+9FA5 gives 20901. There is no range check: a smaller code gives a negative
// index, so callers must pass a table character.
int entryIndex(char16_t c) { return static_cast<int>(c) - 0x4E00; }

}  // namespace

TEST(PinyinTable, EveryEntryIsNonEmptyLowerCaseAndWithinTheBufferBound) {
    for (int i = 0; i < kPinyinTableSize; ++i) {
        const char* entry = pinyin_table[i];
        ASSERT_NE(entry, nullptr);
        // The length must be measured after the null check, whose ASSERT leaves the test before
        // strlen could read a null pointer.
        const std::size_t n = std::strlen(entry);
        ASSERT_GT(n, 0u) << "U+" << std::hex << (0x4E00 + i);
        // The bound is reached by the entry of U+8457: "zhao|zhe|zhu|zhuo" is 14 letters and 3
        // bars, 17 in all. Code that sizes a buffer per character depends on it.
        ASSERT_LE(n, 17u) << "U+" << std::hex << (0x4E00 + i);
        int bars = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const char c = entry[k];
            if (c == '|') ++bars;
            else ASSERT_TRUE(c >= 'a' && c <= 'z') << entry;
        }
        // Three bars separate four readings. A bar at either end would give an empty reading when
        // the entry is split, so the two checks below exclude it.
        ASSERT_LE(bars, 3) << entry;
        ASSERT_NE(entry[0], '|');
        ASSERT_NE(entry[n - 1], '|');
        const char letter = pinyinFirstLetterText[i];
        ASSERT_TRUE(letter >= 'a' && letter <= 'z') << "U+" << std::hex << (0x4E00 + i);
    }
    // The loop found a letter at every index below the table size, so a terminator here means the
    // letter text is exactly as long as the table.
    EXPECT_EQ(pinyinFirstLetterText[kPinyinTableSize], '\0');
}

TEST(PinyinTable, FixedRowsAndCharactersWithoutAUnihanReading) {
    const struct {
        char16_t c;
        const char* entry;
        char letter;
    } rows[] = {
        {0x4E00, "yi", 'y'},    {0x4E01, "ding|zheng", 'd'},      {0x5BD3, "yu|yu", 0},
        {0x5F20, "zhang", 'z'}, {0x8457, "zhao|zhe|zhu|zhuo", 0}, {0x957F, "chang|zhang", 'z'},
        {0x9FA5, "yu", 'y'},    {0x4E28, nullptr, 's'},
        // No Mandarin reading in Unihan: the override list supplies one.
        {0x5159, "shike", 0},   {0x5161, "baike", 0},             {0x55E7, "jialun", 0},
    };
    for (const auto& row : rows) {
        // A null entry or a zero letter leaves that half of the row unchecked, so a row can fix
        // the readings, the letter or both.
        if (row.entry) {
            EXPECT_STREQ(pinyin_table[entryIndex(row.c)], row.entry) << std::hex << row.c;
        }
        // The letter is not simply the first letter of the entry: U+957F reads "chang|zhang" but
        // is filed under z, its surname reading. The two tables have to be checked separately.
        if (row.letter) {
            EXPECT_EQ(pinyinFirstLetterText[entryIndex(row.c)], row.letter) << std::hex << row.c;
        }
    }
    EXPECT_STREQ(pinyin_table[entryIndex(0x4E28)], "gun");  // its letter is "s" all the same
}

// A table character is followed by one space, and gets one in front when ordinary text precedes
// it: "a张b" becomes "a zhang b". After a newline or tab none is put in front, so "张\n三" gives
// "zhang \nsan ". All readings are written, bars included.
TEST(PinyinTransliteration, SpacesAroundTableCharactersOnly) {
    // The literals with \x80 and \xFF are split because c and d are hex digits and would otherwise
    // be read as part of the escape.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {u8("张三"), "zhang san "},
        {u8("a张b"), "a zhang b"},
        {u8("张\n三"), "zhang \nsan "},
        {u8("张\t三"), "zhang \tsan "},
        {u8("长"), "chang|zhang "},
        {u8("\u9FA5"), "yu "},
        {u8("\u9FA6"), u8("\u9FA6")},  // just past the table
        {u8("\u4DFF"), u8("\u4DFF")},  // just before it
        {u8("é"), u8("é")},
        {u8("😀"), u8("😀")},
        {"", ""},
        {"ab\x80" "cd", "ab"},  // a continuation byte ends the walk
        {"ab\xFF" "cd", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(transliterate(c.in.c_str()), c.out) << c.in;
}

TEST(PinyinTransliteration, EmptyAndNullInputWriteNothing) {
    char buffer[16];
    std::memset(buffer, 0, sizeof buffer);
    utf8_to_pinyin("", buffer);
    utf8_to_pinyin(nullptr, buffer);
    // There is no buffer to inspect after this call; the check is that it returns at all.
    utf8_to_pinyin("abc", nullptr);
    for (char b : buffer) EXPECT_EQ(b, 0);
}

TEST(PinyinTransliteration, NeverReadsPastTheTerminatorOfACutSequence) {
    // Lead bytes that promise more bytes than the text has; what follows the
    // terminator must not show up in the output.
    const char fourByteLead[] = {'a', '\xF0', '\0', 'Z', 'Z', 'Z', '\0'};
    // E5 BC are the first two of the three bytes of 张, so just the last one is lacking.
    const char threeByteLead[] = {'a', '\xE5', '\xBC', '\0', 'Z', '\0'};
    // FC announces six bytes in the old long form of UTF-8, but the text ends after two. Trusting
    // the lead byte would step over the zero at index 2 and into the Z bytes.
    const char sixByteLead[] = {'\xFC', '\x80', '\0', 'Z', 'Z', 'Z', 'Z', '\0'};
    EXPECT_EQ(transliterate(fourByteLead), "a");
    EXPECT_EQ(transliterate(threeByteLead), "a");
    EXPECT_EQ(transliterate(sixByteLead), "");
}

TEST(PinyinHeaderLetter, TableLettersAndLowBitsOfEverythingElse) {
    EXPECT_EQ(pinyinHeaderLetter(0x5F20), 'z');
    const char* table = firstLetterlist();
    ASSERT_NE(table, nullptr);  // made by the first lookup
    EXPECT_EQ(pinyinHeaderLetter(0x4E28), 's');
    EXPECT_EQ(pinyinHeaderLetter(0x957F), 'z');
    EXPECT_EQ(pinyinHeaderLetter(u'A'), 'A');
    EXPECT_EQ(pinyinHeaderLetter(u'3'), '3');
    // Outside the table the low eight bits are returned as a signed char: 0x0141 keeps 0x41, which
    // is 'A'; 0x9FA6 keeps 0xA6, 166 - 256 = -90; 0x4DFF keeps 0xFF, which is -1.
    EXPECT_EQ(pinyinHeaderLetter(0x0141), 'A');
    EXPECT_EQ(pinyinHeaderLetter(0x9FA6), static_cast<signed char>(-90));
    EXPECT_EQ(pinyinHeaderLetter(0x4DFF), static_cast<signed char>(0xFF));
    EXPECT_EQ(firstLetterlist(), table);  // the same table every time
}

// The generated tables read as a participants list needs them: each of the
// 100 commonest surnames (and the surnames read apart from their everyday
// reading) is spelled first under its surname reading and filed under that
// reading's letter; polyphonic characters of given names keep every reading.
TEST(PinyinTable, CommonSurnamesAndPolyphonicGivenNameCharacters) {
    const char* const surnames[][2] = {
        {"王", "wang"}, {"李", "li"},     {"张", "zhang"}, {"刘", "liu"},   {"陈", "chen"},  {"杨", "yang"},
        {"黄", "huang"}, {"赵", "zhao"},  {"吴", "wu"},    {"周", "zhou"},  {"徐", "xu"},    {"孙", "sun"},
        {"马", "ma"},   {"朱", "zhu"},    {"胡", "hu"},    {"郭", "guo"},   {"何", "he"},    {"高", "gao"},
        {"林", "lin"},  {"罗", "luo"},    {"郑", "zheng"}, {"梁", "liang"}, {"谢", "xie"},   {"宋", "song"},
        {"唐", "tang"}, {"许", "xu"},     {"韩", "han"},   {"冯", "feng"},  {"邓", "deng"},  {"曹", "cao"},
        {"彭", "peng"}, {"曾", "zeng"},   {"肖", "xiao"},  {"田", "tian"},  {"董", "dong"},  {"袁", "yuan"},
        {"潘", "pan"},  {"于", "yu"},     {"蒋", "jiang"}, {"蔡", "cai"},   {"余", "yu"},    {"杜", "du"},
        {"叶", "ye"},   {"程", "cheng"},  {"苏", "su"},    {"魏", "wei"},   {"吕", "lv"},    {"丁", "ding"},
        {"任", "ren"},  {"沈", "shen"},   {"姚", "yao"},   {"卢", "lu"},    {"姜", "jiang"}, {"崔", "cui"},
        {"钟", "zhong"}, {"谭", "tan"},   {"陆", "lu"},    {"汪", "wang"},  {"范", "fan"},   {"金", "jin"},
        {"石", "shi"},  {"廖", "liao"},   {"贾", "jia"},   {"夏", "xia"},   {"韦", "wei"},   {"付", "fu"},
        {"方", "fang"}, {"白", "bai"},    {"邹", "zou"},   {"孟", "meng"},  {"熊", "xiong"}, {"秦", "qin"},
        {"邱", "qiu"},  {"江", "jiang"},  {"尹", "yin"},   {"薛", "xue"},   {"闫", "yan"},   {"段", "duan"},
        {"雷", "lei"},  {"侯", "hou"},    {"龙", "long"},  {"史", "shi"},   {"陶", "tao"},   {"黎", "li"},
        {"贺", "he"},   {"顾", "gu"},     {"毛", "mao"},   {"郝", "hao"},   {"龚", "gong"},  {"邵", "shao"},
        {"万", "wan"},  {"钱", "qian"},   {"严", "yan"},   {"覃", "qin"},   {"武", "wu"},    {"戴", "dai"},
        {"莫", "mo"},   {"孔", "kong"},   {"向", "xiang"}, {"汤", "tang"},
        // Read apart from their everyday reading.
        {"单", "shan"}, {"仇", "qiu"},    {"查", "zha"},   {"翟", "zhai"},  {"解", "xie"},   {"区", "ou"},
        {"阚", "kan"},  {"朴", "piao"},   {"盖", "ge"},    {"种", "chong"}, {"缪", "miao"},  {"秘", "bi"},
    };
    for (const auto& [character, reading] : surnames) {
        SCOPED_TRACE(character);
        const QString c = QString::fromUtf8(character);
        // The name is this one character, so it stands first and its surname reading leads. 曾, for
        // example, comes out as "zeng" before "ceng", though elsewhere in a name "ceng" comes
        // first.
        const QVariantMap spelled = pinyinTransform(character);
        ASSERT_FALSE(spelled.value("PinyinFull").toStringList().isEmpty());
        EXPECT_EQ(spelled.value("PinyinFull").toStringList().first(), reading);
        EXPECT_EQ(spelled.value("PinyinFirst").toStringList().first(), QString(QChar(reading[0])));
        // This letter comes from the header lookup and not from the spelling, so the check ties
        // the section a name is filed under to the way it is spelled.
        EXPECT_EQ(pinyinHeaderLetter(c.at(0).unicode()), reading[0]);
    }

    const char* const givenNames[][2] = {
        {"乐", "le|yue"},  {"行", "xing|hang|heng"}, {"重", "chong|zhong"}, {"长", "chang|zhang"},
        {"朝", "chao|zhao"}, {"传", "chuan|zhuan"}, {"觉", "jue|jiao"},     {"茜", "qian|xi"},
        {"调", "diao|tiao"}, {"大", "da|dai"},
    };
    for (const auto& [character, entry] : givenNames) {
        const char16_t c = QString::fromUtf8(character).at(0).unicode();
        EXPECT_STREQ(pinyin_table[entryIndex(c)], entry) << character;
        // A null surname reading means the character has no reading of its own for the front of a
        // name.
        EXPECT_EQ(pinyinSurnameReading(c), nullptr) << character;
    }
}

// The shared texts of every table character and of ASCII are what
// utf8_to_pinyin writes for the unit alone; other units have none.
TEST(PinyinUnits, SharedTextsMatchTheTableForEveryUnit) {
    // The counter is wider than a code unit on purpose: a char16_t would wrap from 0xFFFF to 0 and
    // the loop would not end. Zero is left out and checked after the loop.
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        const auto code = char16_t(unit);
        const bool table = code >= 0x4E00 && code <= 0x9FA5;
        ASSERT_EQ(pinyinUnitShared(code), table || code < 128) << unit;
        // Units without shared texts leave the loop here, among them the surrogate halves, which
        // could not be turned into valid UTF-8 on their own.
        if (!pinyinUnitShared(code)) {
            EXPECT_TRUE(pinyinUnitReading(code).isEmpty());
            EXPECT_TRUE(pinyinUnitCharacter(code).isEmpty());
            continue;
        }
        const QString character = QString(QChar(code));
        char buffer[64] = {};
        utf8_to_pinyin(character.toUtf8().constData(), buffer);
        // The shared reading includes the trailing space, so U+5F20 must give "zhang " and not
        // "zhang".
        ASSERT_EQ(pinyinUnitReading(code), QString::fromUtf8(buffer)) << unit;
        ASSERT_EQ(pinyinUnitCharacter(code), character) << unit;
    }
    EXPECT_FALSE(pinyinUnitShared(0));
}
