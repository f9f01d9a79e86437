#include "util/FormatBuffer.h"
#include "util/StringBridge.h"
#include "util/StringUtils.h"

#include <cwchar>
#include <gtest/gtest.h>

// stdFormat and StringUtils::Format share one worker; both are checked so a
// wrapper that loses its arguments shows.
TEST(Format, GrowsToTheNeededSize) {
    const std::string x300(300, 'x');
    EXPECT_EQ(stdFormat("%s", x300.c_str()), x300);
    EXPECT_EQ(StringUtils::Format("%s", x300.c_str()), x300);
    for (int length : {0, 1, 254, 255, 256, 257, 4096}) {
        const std::string expected = std::string(std::size_t(length), 'y') + "|7";
        const std::string text(std::size_t(length), 'y');
        EXPECT_EQ(stdFormat("%s|%d", text.c_str(), 7), expected) << length;
        EXPECT_EQ(StringUtils::Format("%s|%d", text.c_str(), 7), expected) << length;
    }
    EXPECT_EQ(stdFormat("%lld/%05.1f", -5LL, 2.25), "-5/002.2");
}

TEST(Format, NullFormatGivesEmpty) {
    const char* none = nullptr;
    EXPECT_EQ(stdFormat(none), "");
    EXPECT_EQ(StringUtils::Format(none), "");
}

TEST(Format, StopsAtOneMebibyte) {
    const int largest = int(nk::kMaxFormatBuffer) - 1;
    EXPECT_EQ(stdFormat("%*s", largest, "").size(), std::size_t(largest));
    EXPECT_EQ(stdFormat("%*s", largest + 1, ""), "");
    EXPECT_EQ(StringUtils::Format("%*s", largest + 1, ""), "");
}

// A format the C library refuses (a wide character with no multibyte form)
// keeps failing however the buffer grows: the answer is empty, not a loop.
TEST(Format, RepeatedFailureAnswersEmpty) {
    EXPECT_EQ(stdFormat("%lc", wint_t(0xD800)), "");
    EXPECT_EQ(StringUtils::Format("a%lcb", wint_t(0xD800)), "");
}
