/*
 * Pins down the byte-string helpers at their edges: empty arguments, positions outside the text,
 * non-ASCII bytes and embedded NULs. Some helpers work on all the bytes of a string, others on its
 * text form, which ends at the first NUL. The tests hold no shared state beyond one constant with
 * a NUL inside.
 */
#include "util/StringUtils.h"

#include <gtest/gtest.h>

using namespace StringUtils;

namespace {
// The explicit length keeps the NUL and the two bytes after it; built from the literal alone, the
// string would be just "ab".
const std::string kWithNul("ab\0cd", 5);
}

TEST(StringUtils, CaseAndEquality) {
    // Only ASCII letters change case; the two UTF-8 bytes of the accented letter pass through as
    // they are.
    EXPECT_EQ(Upper("abc-\xC3\xA4"), "ABC-\xC3\xA4");
    EXPECT_EQ(Lower("ABC-\xC3\x84z"), "abc-\xC3\x84z");
    EXPECT_EQ(Upper(kWithNul), "AB");
    EXPECT_TRUE(EqualCase("Hello", "hELLO"));
    EXPECT_FALSE(Equal("Hello", "hELLO"));
    EXPECT_TRUE(Equal(kWithNul, kWithNul));
    // Equal compares all the bytes, five against two, so the text after the NUL counts here.
    EXPECT_FALSE(Equal(kWithNul, "ab"));
    EXPECT_TRUE(EqualCase(kWithNul, "AB"));  // both through the text form
    EXPECT_TRUE(IsEmpty(""));
    std::string text = "abc";
    ToEmpty(text);
    EXPECT_TRUE(IsEmpty(text));
}

TEST(StringUtils, TrimIsAsciiWhitespaceOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {" \t x y \r\n", "x y"}, {"   ", ""}, {"", ""}, {"\v\fa\v", "a"}, {"\xC2\xA0" "a", "\xC2\xA0" "a"},
        {std::string(" a\0 b", 5), "a"},
    };
    // The no-break space, bytes C2 A0, stays because it is not ASCII, and the last input is cut at
    // its NUL before the trim.
    for (const auto& [input, expected] : cases) EXPECT_EQ(Trim(input), expected);
    EXPECT_EQ(TrimLeft("  a  "), "a  ");
    EXPECT_EQ(TrimRight("  a  "), "  a");
}

TEST(StringUtils, FindAndCut) {
    EXPECT_EQ(Find("abcabc", "c"), 2);
    EXPECT_EQ(Find("abcabc", "c", 3), 5);
    EXPECT_EQ(Find("abcabc", "c", 6), -1);
    EXPECT_EQ(Find("abcabc", "c", 7), -1);
    EXPECT_EQ(Find("abcabc", "c", -1), -1);
    // An empty needle is never found, unlike with std::string::find, which would return 0.
    EXPECT_EQ(Find("abcabc", ""), -1);
    EXPECT_EQ(Find("abcabc", "", 0), -1);
    EXPECT_EQ(Find("abc", "x"), -1);
    EXPECT_EQ(Find(kWithNul, "cd"), 3);  // the full bytes are searched
    EXPECT_EQ(Left("abc", 10), "abc");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 99), "abc");
    EXPECT_EQ(Substr("abc", 3), "");
    EXPECT_EQ(Substr("abc", 1), "bc");
    EXPECT_EQ(Substr("abc", 1, 99), "bc");
    EXPECT_EQ(Substr("abc", 0, 1), "a");
    EXPECT_EQ(Substr("abc", 5, 1), "");
    // The sum of these two arguments wraps around; a start past the end gives an empty string
    // whatever the count.
    EXPECT_EQ(Substr("abc", ~std::uint64_t(0), ~std::uint64_t(0)), "");
}

TEST(StringUtils, PrefixesAndSuffixes) {
    EXPECT_TRUE(StartWith("abc", ""));
    EXPECT_TRUE(StartWith("abc", "ab"));
    EXPECT_FALSE(StartWith("ab", "abc"));
    EXPECT_TRUE(EndWith("abc", "bc"));
    EXPECT_FALSE(EndWith("abc", "Bc"));
    EXPECT_TRUE(EndWith("abc", ""));
    EXPECT_FALSE(EndWith("c", "abc"));
    EXPECT_TRUE(EndCase("File.PNG", ".png"));
    EXPECT_TRUE(StartCase("HTTP://x", "http://"));
    EXPECT_FALSE(StartCase("HTTP://x", "https"));
}

TEST(StringUtils, DeleteAndInsert) {
    const struct {
        int position;
        int count;
        const char* expected;
    } deletes[] = {
        {2, 2, "abef"}, {4, 99, "abcd"}, {2, 0, "abcdef"}, {2, -1, "abcdef"}, {6, 1, "abcdef"}, {-3, 2, "cdef"},
    };
    // A negative position becomes 0 with the count unchanged, so (-3, 2) removes "ab"; a count of
    // zero or less removes nothing.
    for (const auto& d : deletes) EXPECT_EQ(Delete("abcdef", d.position, d.count), d.expected) << d.position;
    EXPECT_EQ(Delete("abcdef", 2), "ab");
    EXPECT_EQ(Delete("abcdef", -4), "");
    EXPECT_EQ(Delete("abcdef", 6), "abcdef");
    // Position 9 is past the end and nothing is deleted, yet the result is still cut at the NUL.
    EXPECT_EQ(Delete(kWithNul, 9), "ab");

    EXPECT_EQ(Insert("abc", 1, "XY"), "aXYbc");
    EXPECT_EQ(Insert("abc", 3, "XY"), "abcXY");
    EXPECT_EQ(Insert("abc", 9, "XY"), "abcXY");
    EXPECT_EQ(Insert("abc", -2, "XY"), "XYabc");
    EXPECT_EQ(Insert("", 5, "XY"), "XY");
    EXPECT_EQ(Insert("abc", 1, ""), "abc");
}

TEST(StringUtils, Replace) {
    EXPECT_EQ(Replace("aXbXc", "X", "YY"), "aYYbYYc");
    // Matches are taken from left to right without overlap, so four letters hold two matches and
    // leave "aa".
    EXPECT_EQ(Replace("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");  // a replacement is never searched again
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", ""), "ac");
    EXPECT_EQ(Replace("a.b.c", '.', '/'), "a/b/c");
    EXPECT_EQ(Replace(kWithNul, 'c', 'x'), "ab");
}

TEST(StringUtils, SplitAndJoin) {
    // Each character of the second argument is a separator of its own, and empty parts are
    // dropped.
    EXPECT_EQ(Split(",,a,b;;c,", ",;"), (StringList{"a", "b", "c"}));
    EXPECT_EQ(Split("", ","), StringList{});
    EXPECT_EQ(Split("abc", ""), StringList{"abc"});
    EXPECT_EQ(Split(",,,", ","), StringList{});
    EXPECT_EQ(Split(std::string("a,b\0,c", 6), ","), (StringList{"a", "b"}));
    EXPECT_EQ(JoinString({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(JoinString({}, ", "), "");
    EXPECT_EQ(JoinString({"a", "b", "c"}, ""), "abc");
    // Empty entries are kept when joining, so Split does not undo this: "a,,b" would come back as
    // two parts.
    EXPECT_EQ(JoinString({"a", "", "b"}, ","), "a,,b");
    EXPECT_EQ(JoinString({"", ""}, ","), ",");
    EXPECT_EQ(JoinString({"x"}, "--"), "x");
}
