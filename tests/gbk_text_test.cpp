#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include "common/gbk.h"

#include <gtest/gtest.h>

using namespace hemo;

namespace {

using test::gbk;

// 乇 is 81 7C and 個 is 82 2C in GBK: their second bytes are "|" and "," in ASCII.
const std::string pipe_tail = "\x81\x7C";
const std::string comma_tail = "\x82\x2C";

}  // namespace

TEST(GbkText, FindStepsOverDoubleByteCharacters)
{
    struct Case {
        std::string text, what;
        int start;
        bool ignore_case;
        int expected;
    };
    const Case cases[] = {
        {"abcabc", "bc", 1, false, 2},
        {"abcabc", "bc", 3, false, 5},
        {"abcabc", "bc", 0, false, 2},       // start below 1 means 1
        {"abcabc", "BC", 1, false, -1},
        {"abcabc", "BC", 1, true, 2},
        {"a" + pipe_tail + "|", "|", 1, false, 4},  // never the second byte of 乇
        {pipe_tail, "|", 1, false, -1},
        {comma_tail + ",", ",", 1, false, 3},
        {gbk("你好"), "\xE3\xBA", 1, false, -1},  // bytes that straddle two characters
        {gbk("春天ab"), "ab", 1, false, 5},
        {"abc", "", 1, false, 1},           // empty search text: position 1
        {"", "", 1, false, -1},
        {"", "a", 1, false, -1},
        {"\xB0\x41", "\xB0\x61", 1, true, -1},  // second bytes never fold
    };
    for (const Case &c : cases)
        EXPECT_EQ(find_text(c.text, c.what, c.start, c.ignore_case), c.expected) << c.text << " / " << c.what;
}

TEST(GbkText, FindBackwardFindsLastOccurrenceAtOrBeforeStart)
{
    EXPECT_EQ(find_text_backward("a=b=c", "="), 4);
    EXPECT_EQ(find_text_backward("a=b=c", "=", 3), 2);
    EXPECT_EQ(find_text_backward("a=b=c", "=", 4), 4);
    EXPECT_EQ(find_text_backward("a=b=c", "=", 1), -1);
    EXPECT_EQ(find_text_backward("A=b", "a", 0, true), 1);
    EXPECT_EQ(find_text_backward("|" + pipe_tail, "|"), 1);  // the tail of 乇 is not a "|"
}

TEST(GbkText, ReplaceHonoursStartCountAndCharacterBoundaries)
{
    EXPECT_EQ(replace_text("aXaXa", "a", "b"), "bXbXb");
    EXPECT_EQ(replace_text("aXaXa", "a", "b", 2), "aXbXb");
    EXPECT_EQ(replace_text("aXaXa", "a", "b", 1, 2), "bXbXa");
    EXPECT_EQ(replace_text("aaa", "aa", "b"), "ba");  // non-overlapping, left to right
    EXPECT_EQ(replace_text("AbA", "a", "", 1, -1, true), "b");
    EXPECT_EQ(replace_text(pipe_tail + "|", "|", "/"), pipe_tail + "/");
    EXPECT_EQ(replace_text("abc", "", "x"), "abc");
}

TEST(GbkText, SplitKeepsLeadingAndDropsTrailingEmptyItems)
{
    using Items = std::vector<std::string>;
    EXPECT_EQ(split_text("a,b,c", ","), (Items{"a", "b", "c"}));
    EXPECT_EQ(split_text(",a,,b,", ","), (Items{"", "a", "", "b"}));
    EXPECT_EQ(split_text("", ","), Items{});
    EXPECT_EQ(split_text(",", ","), Items{""});
    EXPECT_EQ(split_text(comma_tail + "," + comma_tail, ","), (Items{comma_tail, comma_tail}));
    EXPECT_EQ(split_text("a|b" + pipe_tail + "|c", "|"), (Items{"a", "b" + pipe_tail, "c"}));
}

TEST(GbkText, TrimRemovesOnlyAsciiAndFullWidthSpaces)
{
    const std::string full = "\xA1\xA1";
    EXPECT_EQ(trim_text("  ab  "), "ab");
    EXPECT_EQ(trim_text(full + " ab" + full), "ab");
    EXPECT_EQ(trim_text("\tab\r\n"), "\tab\r\n");
    EXPECT_EQ(trim_text(full + full + "  "), "");
    // B0 A1 is 啊: its second byte followed by A1 must not be taken for a full-width space.
    EXPECT_EQ(trim_text("\xB0\xA1\xA1"), "\xB0\xA1\xA1");
}

TEST(GbkText, UpperCaseAndByteCuts)
{
    EXPECT_EQ(to_upper_ascii("ab\xB0\x61z"), "AB\xB0\x61Z");
    EXPECT_EQ(left_text("abc", 2), "ab");
    EXPECT_EQ(left_text("abc", 0), "");
    EXPECT_EQ(left_text("abc", 9), "abc");
    EXPECT_EQ(right_text("abc", 2), "bc");
    EXPECT_EQ(right_text("abc", -1), "");
    EXPECT_EQ(mid_text("abcdef", 2, 3), "bcd");
    EXPECT_EQ(mid_text("abc", 5, 1), "");
}

TEST(GbkText, ReplaceSeveralAppliesPairsInTurn)
{
    const std::string comma = "\xA3\xAC";  // ，
    EXPECT_EQ(replace_several(gbk("春天,夏天，秋天"), {{",", ""}, {comma, ""}}), gbk("春天夏天秋天"));
    EXPECT_EQ(replace_several("abc", {{"a", "b"}, {"b", "c"}}), "ccc");     // second pair sees the first's result
    EXPECT_EQ(replace_several("aAa", {{"a", "x"}}), "xxx");                  // case ignored by default
    EXPECT_EQ(replace_several("aAa", {{"a", "x"}}, {.case_sensitive = true}), "xAx");
    EXPECT_EQ(replace_several("aaaa", {{"a", "x"}}, {.count = 2}), "xxaa");
    EXPECT_EQ(replace_several("aaaa", {{"a", "x"}}, {.start = 3}), "aaxx");
    EXPECT_EQ(replace_several("abc", {{"", "x"}, {"c", "d"}}), "abd");       // an empty find text does nothing
    EXPECT_EQ(replace_several(comma_tail + ",", {{",", ";"}}), comma_tail + ";");
}
