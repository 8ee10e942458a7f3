/*
 * Checks ParamSet, an ordered list of name and value pairs in which a name may repeat. The list is
 * built with add, set, parse_query or clone, and it is read with get, all_names and all_values or
 * written out as a header block, a form body or JSON. A bool argument on several methods switches
 * between raw GBK bytes and percent-encoding or UTF-8 conversion. The names and values helpers
 * start from a "stale" entry to show that the output list is replaced, not appended to.
 */
#include "net/param_set.h"
#include "support/text/codec.h"

#include "common/gbk.h"

#include <gtest/gtest.h>

using namespace hemo;

namespace {

using test::gbk;

using List = std::vector<std::string>;

List names(const ParamSet &set)
{
    // If all_names appended, "stale" would still lead the list and every comparison would fail.
    List out{"stale"};
    set.all_names(out);
    return out;
}

List values(const ParamSet &set)
{
    List out{"stale"};
    set.all_values(out);
    return out;
}

// add keeps order and duplicates, so the tests can build repeated names.
ParamSet pairs(std::initializer_list<std::pair<const char *, std::string>> list)
{
    ParamSet set;
    for (const auto &[name, value] : list)
        set.add(name, value);
    return set;
}

}  // namespace

TEST(ParamSet, HeaderBlockHasNoTrailingLineBreak)
{
    // Pairs are joined by CRLF with none after the last, and with true the value is
    // percent-encoded, so the space becomes %20.
    EXPECT_EQ(pairs({{"User-Agent", "X"}, {"Referer", "Y"}}).to_header_block(), "User-Agent: X\r\nReferer: Y");
    EXPECT_EQ(pairs({{"X", "a b"}}).to_header_block(true), "X: a%20b");
    EXPECT_EQ(ParamSet().to_header_block(), "");
}

TEST(ParamSet, FormBodyEncodesValuesOnly)
{
    // With true the GBK bytes of the value are percent-encoded; without it the raw bytes are
    // written.
    EXPECT_EQ(pairs({{"q", gbk("字")}}).to_form_body(true), "q=%D7%D6");
    EXPECT_EQ(pairs({{"q", gbk("字")}}).to_form_body(), gbk("q=字"));
    // The name "a b" stays as it is, and in values "-" and "." stay plain while "_" becomes %5F.
    EXPECT_EQ(pairs({{"a b", "c d"}, {"k", "a-b.c_d"}}).to_form_body(true), "a b=c%20d&k=a-b.c%5Fd");
    EXPECT_EQ(ParamSet().to_form_body(), "");
}

TEST(ParamSet, ParseQueryCutsNamesAtFirstAndValuesAtLastEquals)
{
    ParamSet set;
    // "b" with no "=" gives an empty name and an empty value, and "c=2=3" gives name "c" and value
    // "3".
    set.parse_query("a=1&b&c=2=3");
    EXPECT_EQ(names(set), (List{"a", "", "c"}));
    EXPECT_EQ(values(set), (List{"1", "", "3"}));

    ParamSet edges;
    edges.parse_query("&a=1&");  // a leading "&" gives an empty piece, a trailing one none
    EXPECT_EQ(names(edges), (List{"", "a"}));
    // parse_query adds to what is there, and an empty query adds nothing, so the two earlier
    // entries remain.
    edges.parse_query("");
    EXPECT_EQ(names(edges).size(), 2u);

    ParamSet utf8;
    // With true the GBK value is stored converted to UTF-8.
    utf8.parse_query(gbk("q=字"), true);
    EXPECT_EQ(utf8.get("q"), "字");
}

TEST(ParamSet, GetSetRemoveActOnTheFirstExactName)
{
    // Lookups are exact and case-sensitive, and a missing name reads as an empty string.
    ParamSet set = pairs({{"a", "1"}, {"a", "2"}, {"b", "3"}});
    EXPECT_EQ(set.get("a"), "1");
    EXPECT_EQ(set.get("A"), "");
    EXPECT_EQ(set.get("c"), "");

    // set changes only the first "a", leaving the duplicate's "2".
    set.set("a", "9");
    EXPECT_EQ(values(set), (List{"9", "2", "3"}));
    set.set("c", gbk("字"));  // a new name is appended, unconverted
    EXPECT_EQ(names(set), (List{"a", "a", "b", "c"}));
    EXPECT_EQ(set.get("c"), gbk("字"));

    // remove drops only the first matching pair, and removing a missing name changes nothing.
    set.remove("a");
    EXPECT_EQ(names(set), (List{"a", "b", "c"}));
    EXPECT_EQ(values(set), (List{"2", "3", gbk("字")}));
    set.remove("x");
    EXPECT_EQ(names(set).size(), 3u);

    set.clear();
    EXPECT_EQ(names(set), List{});
    EXPECT_EQ(values(set), List{});
}

TEST(ParamSet, AddCanStoreUtf8)
{
    ParamSet set;
    // true converts the GBK value to UTF-8 on the way in; the default keeps the bytes as given.
    set.add("k", gbk("字"), true);
    set.add("m", gbk("字"));
    EXPECT_EQ(values(set), (List{"字", gbk("字")}));
}

TEST(ParamSet, CloneIsIndependent)
{
    const ParamSet original = pairs({{"a", "1"}});
    // Changes to the clone leave the original's form body "a=1".
    ParamSet copy = original.clone();
    copy.set("a", "2");
    copy.add("b", "3");
    EXPECT_EQ(original.to_form_body(), "a=1");
    EXPECT_EQ(copy.to_form_body(), "a=2&b=3");
}

TEST(ParamSet, ToJsonEscapesQuotesInValuesOnly)
{
    EXPECT_EQ(pairs({{"a", "1"}, {"b", "2"}}).to_json(), "{\"a\":\"1\",\"b\":\"2\"}");
    // Only the quote is escaped: the backslash passes through single, and names are written
    // unescaped.
    EXPECT_EQ(pairs({{"k", "x\"y\\z"}}).to_json(), "{\"k\":\"x\\\"y\\z\"}");
    EXPECT_EQ(pairs({{"n\"", ","}}).to_json(), "{\"n\"\":\",\"}");
    EXPECT_EQ(ParamSet().to_json(), "{}");
}

TEST(ParamSet, JsonEscape)
{
    // Quotes gain a backslash, while backslashes and the newline are left as they are.
    EXPECT_EQ(ParamSet::json_escape("a\"b\"\\\n"), "a\\\"b\\\"\\\n");
    EXPECT_EQ(ParamSet::json_escape(""), "");
}

TEST(ParamSet, TrimSeparatorCutsEndThenStart)
{
    struct Case {
        std::string text, separator, expected;
    };
    // Each case trims at most one separator from the end and then one from the start.
    const Case cases[] = {
        {",a,", ",", "a"},
        {"a,,", ",", "a,"},  // one separator only
        {",,a", ",", ",a"},
        {",", ",", ""},
        {"a", ",", "a"},
        {"; a; ", "; ", "a"},
        {"a\x81|", "|", "a\x81|"},  // the "|" is the second byte of a character
        {"a", "", "a"},
    };
    // The result is both returned and written back into the string passed in.
    for (const Case &c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ParamSet::trim_separator(text, c.separator), c.expected) << c.text;
        EXPECT_EQ(text, c.expected);
    }
}
