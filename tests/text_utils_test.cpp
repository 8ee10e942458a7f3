#include "net/text_utils.h"
#include "support/text/codec.h"

#include "common/gbk.h"

#include <gtest/gtest.h>

using namespace hemo;

namespace {

using test::gbk;

// 亅 is 81 7C in GBK: its second byte is "|". A lead byte followed by "," is no valid GBK pair,
// yet it is still one character of the text and must not split at the comma.
const std::string pipe_tail = "\x81\x7C";
const std::string comma_tail = "\x81,";

std::vector<std::string> characters(std::string_view text)
{
    std::vector<std::string> out{"stale"};
    split_characters(text, out);
    return out;
}

}  // namespace

TEST(UrlEncode, EncodesBytesWithUpperCaseHex)
{
    struct Case {
        std::string text;
        bool keep_unreserved, to_utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"a b/c_d.e~", true, false, "a%20b%2Fc%5Fd.e%7E"},
        {"a b/c_d.e~", false, false, "%61%20%62%2F%63%5F%64%2E%65%7E"},
        {"AZaz09-.", true, false, "AZaz09-."},
        {"+\n", true, false, "%2B%0A"},
        {gbk("字"), false, true, "%E5%AD%97"},
        {gbk("字"), false, false, "%D7%D6"},
        {gbk("字"), true, false, "%D7%D6"},  // high bytes are never kept
        {"", false, false, ""},
        {"", true, true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(url_encode(c.text, c.keep_unreserved, c.to_utf8), c.expected) << c.text;
    EXPECT_EQ(url_encode("ab"), "%61%62");  // defaults: nothing kept, GBK bytes
}

TEST(TextToUtf8, ConvertsGbk)
{
    EXPECT_EQ(text_to_utf8(gbk("字a拼")), "字a拼");
    EXPECT_EQ(text_to_utf8(""), "");
}

TEST(TextBefore, StartSelectsDirectionAndPosition)
{
    struct Case {
        std::string text, separator;
        int start;
        bool ignore_case;
        std::string expected;
    };
    const Case cases[] = {
        {"a=b=c", "=", 0, false, "a"},
        {"a=b=c", "=", 1, false, "a"},
        {"a=b=c", "=", 2, false, "a"},    // found at the start position itself
        {"a=b=c", "=", 3, false, "a=b"},
        {"a=b=c", "=", 5, false, ""},
        {"a=b=", "=", -1, false, "a=b"},  // -1: backward from the last byte
        {"a=b=", "=", -2, false, "a"},
        {"a=b=", "=", -3, false, "a"},
        {"a=b=", "=", -4, false, ""},
        {"a=b=", "=", -5, false, ""},     // before the text: nothing, not "from the end"
        {"aXbxc", "x", 0, false, "aXb"},
        {"aXbxc", "x", 0, true, "a"},
        {"abc", "=", 0, false, ""},
        {"", "=", 0, false, ""},
        {"a: b: c", ": ", 0, false, "a"},
        {pipe_tail + "|x", "|", 0, false, pipe_tail},
        {pipe_tail + "|x", "|", -1, false, pipe_tail},
        {gbk("你好，世界"), gbk("，"), 0, false, gbk("你好")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text_before(c.text, c.separator, c.start, c.ignore_case), c.expected)
            << c.text << " start " << c.start;
}

TEST(TextAfter, StartSelectsDirectionAndPosition)
{
    struct Case {
        std::string text, separator;
        int start;
        bool ignore_case;
        std::string expected;
    };
    const Case cases[] = {
        {"a=b=c", "=", 0, false, "c"},     // the last occurrence
        {"a=b=c", "=", 1, false, "c"},     // backward from position 4
        {"a=b=c", "=", 2, false, "b=c"},   // backward from position 3
        {"a=b=c", "=", 4, false, ""},
        {"a=b=c", "=", 5, false, ""},      // position 0 lies before the text
        {"a=b=c", "=", -1, false, "b=c"},  // forward from position 1
        {"a=b=c", "=", -3, false, "c"},
        {"a=b=c", "=", -5, false, ""},
        {"a=b=", "=", 0, false, ""},
        {"aXbxc", "X", 0, false, "bxc"},
        {"aXbxc", "X", 0, true, "c"},
        {"x|" + pipe_tail, "|", 0, false, pipe_tail},  // not after the second byte of 亅
        {"Set-Cookie: a=1", "Set-Cookie:", -1, false, " a=1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text_after(c.text, c.separator, c.start, c.ignore_case), c.expected)
            << c.text << " start " << c.start;
}

TEST(TextBetween, CutsBetweenMarkers)
{
    struct Case {
        std::string text, left, right;
        int start;
        bool ignore_case;
        std::string expected;
    };
    const std::string quote = gbk("#引号");
    const Case cases[] = {
        {"x\"y\"z", quote, quote, 0, false, "y"},
        {"<p class=\"a\">t</p>", "class=" + quote, quote, 0, false, "a"},
        {"<b>x</b>", "<b>", "</b>", 0, false, "x"},
        {"ab", "a", "b", 0, false, ""},           // right follows left directly
        {"[b]a[c]b", "a", "b", 0, false, "[c]"},  // right is searched after left
        {"a1b a2b", "a", "b", 0, false, "1"},
        {"a1b a2b", "a", "b", 1, false, "1"},
        {"a1b a2b", "a", "b", 2, false, "2"},
        {"<B>x</B>", "<b>", "</b>", 0, false, ""},
        {"<B>x</B>", "<b>", "</b>", 0, true, "x"},
        {"x", "<b>", "</b>", 0, false, ""},
        {"<b>x", "<b>", "</b>", 0, false, ""},
        {"<b>x", "<b>", "", 0, false, ""},
        {pipe_tail + "|a|", "|", "|", 0, false, "a"},
        {gbk("【你】好"), gbk("【"), gbk("】"), 0, false, gbk("你")},
        {"<script>window.xxx = {\"a\":1}</script>", "<script>window.xxx = ", "</script>", 0, false,
         "{\"a\":1}"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text_between(c.text, c.left, c.right, c.start, c.ignore_case), c.expected) << c.text;
    // The marker stands for a quote, so it no longer matches its own spelling.
    EXPECT_EQ(text_between("a" + quote + "b", quote, "b"), "");
}

TEST(SplitCharacters, StepsOverDoubleByteCharactersAndLineBreaks)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(characters(gbk("a字\r\nb")), (List{"a", gbk("字"), "\r\n", "b"}));
    EXPECT_EQ(characters("\n\r"), (List{"\n", "\r"}));
    EXPECT_EQ(characters("\r"), (List{"\r"}));
    EXPECT_EQ(characters("a\xD7"), (List{"a", "\xD7"}));  // last byte above 0x80: an item of its own
    EXPECT_EQ(characters(gbk("字") + "\xD7"), (List{gbk("字"), "\xD7"}));
    EXPECT_EQ(characters(comma_tail + ","), (List{comma_tail, ","}));
    EXPECT_EQ(characters("\x80" "a"), (List{"\x80" "a"}));  // 0x80 leads a pair like any high byte
    EXPECT_EQ(characters(""), List{});
}

TEST(RemoveDuplicates, KeepsFirstOccurrences)
{
    struct Case {
        std::string text, separator;
        bool split_at_separator;
        std::string expected;
    };
    const Case cases[] = {
        {"a=1; b=2; a=1", "; ", true, "a=1; b=2"},
        {"a;b;", ";", true, "a;b"},        // no empty last item
        {";a;;b", ";", true, ";a;b"},      // the empty first item is kept once
        {"A;a", ";", true, "A;a"},         // exact comparison
        {"abcab", ",", false, "a,b,c"},
        {gbk("字a字"), "", false, gbk("字a")},
        {"a\r\na\r\n", "|", false, "a|\r\n"},
        {comma_tail + "," + comma_tail, ",", true, comma_tail},
        {"", ";", true, ""},
        {"", ";", false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(remove_duplicates(c.text, c.separator, c.split_at_separator), c.expected) << c.text;
}

TEST(IndexInList, IsOneBasedAndExact)
{
    const std::vector<std::string> list{"a", "b", "a"};
    EXPECT_EQ(index_in_list(list, "a"), 1);
    EXPECT_EQ(index_in_list(list, "b"), 2);
    EXPECT_EQ(index_in_list(list, "A"), -1);
    EXPECT_EQ(index_in_list(list, "c"), -1);
    EXPECT_EQ(index_in_list({}, ""), -1);
}

TEST(JoinBytes, ConcatenatesBuffersWithZeroBytes)
{
    const std::string zero_c("\0c", 2);
    EXPECT_EQ(join_bytes({"ab", "", zero_c}), std::string("ab\0c", 4));
    EXPECT_EQ(join_bytes({"", ""}), "");
    EXPECT_EQ(join_bytes({}), "");
}
