/*
 * Tests RegexObject, which searches GBK byte strings and keeps the pattern, subject and every
 * match of its last search for later readers. Matches and groups are read by one-based index, with
 * positions as zero-based byte offsets and -1 for anything absent. replace rewrites the remembered
 * subject using the matches of that same search. The tests pin the default options, the ASCII-only
 * classes and the rule that a GBK pair always counts as one character. They also check the
 * patterns the program runs on fixture HTML pages, after converting the pages to GBK.
 */
#include "net/text_utils.h"
#include "support/text/codec.h"
#include "support/text/regex_object.h"

#include "common/gbk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace hemo;

namespace {

using test::gbk;

std::string read_fixture(const char *name)
{
    // A missing file gives an empty string, which the callers assert against.
    std::ifstream in(std::string(HEMO_FIXTURES_DIR) + "/html/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every match (group 0) or every group j of the last search, in order.
std::vector<std::string> texts(const RegexObject &re, int group = 0)
{
    std::vector<std::string> out;
    // Matches are numbered from 1 to match_count, not from 0.
    for (int i = 1; i <= re.match_count(); ++i)
        out.push_back(group == 0 ? re.match_text(i) : re.submatch_text(i, group));
    return out;
}

std::vector<int> positions(const RegexObject &re, int group = 0)
{
    std::vector<int> out;
    for (int i = 1; i <= re.match_count(); ++i) {
        // Starts at -2 so that a reader which never writes the position shows up as different from
        // the -1 it gives for "none".
        int position = -2;
        group == 0 ? re.match_text(i, &position) : re.submatch_text(i, group, &position);
        out.push_back(position);
    }
    return out;
}

std::string delete_matches(std::string_view pattern, std::string_view subject)
{
    // replace with no argument deletes each match of this search from the subject.
    RegexObject re;
    re.search(pattern, subject);
    return re.replace();
}

using List = std::vector<std::string>;

}  // namespace

TEST(RegexObject, ReadersBeforeAnySearchAreEmpty)
{
    // A const object, so every reader must be callable before any search; position 7 must come
    // back as -1.
    const RegexObject re;
    int position = 7;
    EXPECT_EQ(re.match_count(), 0);
    EXPECT_EQ(re.submatch_count(), 0);
    EXPECT_EQ(re.match_text(1, &position), "");
    EXPECT_EQ(position, -1);
    EXPECT_EQ(re.submatch_text(1, 1), "");
    EXPECT_EQ(re.replace(), "");
    EXPECT_EQ(re.current_pattern(), "");
}

// One row per default and per dialect rule: a wrong default option, or an engine option that
// changes what the callers' patterns mean, shows up as a different list of matches.
TEST(RegexObject, OptionsAndDialect)
{
    struct Case {
        const char *what;
        std::string pattern, subject;
        // Each row below spells out all three flags, so these defaults are never used.
        bool case_sensitive = false, multiline = true, global = true;
        List expected;
    };
    const Case cases[] = {
        {"case ignored by default", "ab", "xAB aB", false, true, true, {"AB", "aB"}},
        {"case kept when asked", "ab", "xAB aB", true, true, true, {}},
        {"global by default", "a", "aXa", false, true, true, {"a", "a"}},
        {"first match only", "a", "aXa", false, true, false, {"a"}},
        {"multi-line by default", "^b$", "a\nb\nc", false, true, true, {"b"}},
        {"single-line when asked", "^b$", "a\nb\nc", false, false, true, {}},
        {"lines also end at CR", "^b$", "a\rb\r\nc", false, true, true, {"b"}},
        {"dot stops at LF", "a.b", "a\nb", false, true, true, {}},
        {"dot stops at CR", "a.b", "a\rb", false, true, true, {}},
        {"dot takes a whole character", "a.b", gbk("a字b"), false, true, true, {gbk("a字b")}},
        {"lone $ is the very end", "a$", "a\n", false, false, true, {}},
        {"^ after a final line break", "^", "a\n", false, true, true, {"", ""}},
        {"\\w is ASCII", "\\w+", gbk("字ab字"), false, true, true, {"ab"}},
        {"\\d is ASCII", "\\d", gbk("１2"), false, true, true, {"2"}},
        {"\\s is ASCII", "\\s", gbk("a　b c"), false, true, true, {" "}},
        {"[^\\w] takes a whole character", "[^\\w]", gbk("a字"), false, true, true, {gbk("字")}},
        {"lazy repeat", "<.*?>", "<a><b>", false, true, true, {"<a>", "<b>"}},
        {"greedy repeat", "<.*>", "<a><b>", false, true, true, {"<a><b>"}},
        {"escaped angle brackets", "\\<.*\\>", "x<a>y", false, true, true, {"<a>"}},
        {"\\u names a character", "\\u5B57", gbk("文字"), false, true, true, {gbk("字")}},
        {"unset group reference matches empty", "(a)?\\1b", "b", false, true, true, {"b"}},
        {"empty matches step one character", "x*", gbk("a字"), false, true, true, {"", "", ""}},
        {"empty lazy matches do not retry", "a*?", "aa", false, true, true, {"", "", ""}},
        {"empty match after a match", "a*", "aab", false, true, true, {"aa", "", ""}},
        {"Chinese pattern", gbk("你(好)?"), gbk("你好你"), false, true, true, {gbk("你好"), gbk("你")}},
    };
    for (const Case &c : cases) {
        RegexObject re;
        // search returns true whenever the pattern is accepted, even with no match, as in the
        // "case kept when asked" row.
        EXPECT_TRUE(re.search(c.pattern, c.subject, c.case_sensitive, c.multiline, c.global)) << c.what;
        EXPECT_EQ(texts(re), c.expected) << c.what;
    }
}

TEST(RegexObject, PositionsAreZeroBasedGbkByteOffsets)
{
    RegexObject re;
    ASSERT_TRUE(re.search(gbk("字(.)"), gbk("字a字字b")));
    EXPECT_EQ(texts(re), (List{gbk("字a"), gbk("字字")}));
    // 字 takes two bytes, so "字a" fills 0 to 2 and the second match starts at 3; in group 1, "a"
    // sits at 2 and the second 字 at 3 + 2 = 5.
    EXPECT_EQ(positions(re), (std::vector<int>{0, 3}));
    EXPECT_EQ(texts(re, 1), (List{"a", gbk("字")}));
    EXPECT_EQ(positions(re, 1), (std::vector<int>{2, 5}));

    // 亅 is 81 7C: its second byte is "|" but never matches one.
    ASSERT_TRUE(re.search("\\|", "\x81\x7C|\x81\x7C"));
    // Only the plain "|" at byte 2, between the two 亅 pairs, matches.
    EXPECT_EQ(positions(re), (std::vector<int>{2}));
}

TEST(RegexObject, MatchAndGroupIndexesAreOneBased)
{
    RegexObject re;
    // "a1 b" gives "a1" with both groups set, then "b" with group 2 unset.
    ASSERT_TRUE(re.search("(\\w)(\\d)?", "a1 b"));
    ASSERT_EQ(re.match_count(), 2);
    EXPECT_EQ(re.submatch_count(), 2);
    EXPECT_EQ(re.match_text(1), "a1");
    EXPECT_EQ(re.match_text(2), "b");
    EXPECT_EQ(re.submatch_text(1, 1), "a");
    EXPECT_EQ(re.submatch_text(1, 2), "1");
    EXPECT_EQ(re.submatch_text(2, 1), "b");

    int position = 9;
    EXPECT_EQ(re.submatch_text(2, 2, &position), "");  // optional group that took no part
    EXPECT_EQ(position, -1);
    // Index 0, negative indexes and indexes past the counts all give "" and position -1.
    for (const auto &[i, j] : {std::pair{0, 1}, {-1, 1}, {3, 1}, {1, 0}, {1, 3}, {1, -1}}) {
        position = 9;
        EXPECT_EQ(re.submatch_text(i, j, &position), "") << i << "," << j;
        EXPECT_EQ(position, -1);
    }
    for (const int i : {0, -1, 3})
        EXPECT_EQ(re.match_text(i), "") << i;
}

TEST(RegexObject, SubmatchCountDescribesTheFirstMatch)
{
    RegexObject re;
    ASSERT_TRUE(re.search("(a)(?:b)(c)?", "xyz"));
    // No match gives 0 even though the pattern has two capturing groups.
    EXPECT_EQ(re.submatch_count(), 0);
    ASSERT_TRUE(re.search("(a)(?:b)(c)?", "ab abc"));
    // Only capturing groups count; (?:b) adds nothing.
    EXPECT_EQ(re.submatch_count(), 2);
}

TEST(RegexObject, RejectedPatternLeavesEveryReaderEmpty)
{
    RegexObject re;
    ASSERT_TRUE(re.search("(a)", "a"));
    // The unbalanced parenthesis is refused, and the results of the earlier search are dropped
    // with it.
    EXPECT_FALSE(re.search("(a", "a"));
    EXPECT_EQ(re.match_count(), 0);
    EXPECT_EQ(re.submatch_count(), 0);
    EXPECT_EQ(re.match_text(1), "");
    EXPECT_EQ(re.submatch_text(1, 1), "");
    EXPECT_EQ(re.replace("x"), "");
    EXPECT_EQ(re.current_pattern(), "(a");  // the pattern is kept; only matching failed
    EXPECT_FALSE(re.search("(*UCP)\\w", "a"));  // the ASCII classes cannot be switched off
}

TEST(RegexObject, RunawayPatternGivesUpInsteadOfHanging)
{
    RegexObject re;
    // Nested alternation over 60 a's then "b" backtracks without end; search returns false and
    // keeps no partial matches.
    EXPECT_FALSE(re.search("(a|aa)+$", std::string(60, 'a') + "b"));
    EXPECT_EQ(re.match_count(), 0);
    EXPECT_EQ(re.replace(), "");
}

TEST(RegexObject, QuoteMarkerStandsForADoubleQuote)
{
    const std::string pattern = gbk("a#引号b");
    RegexObject re;
    // The sixth argument turns each "#引号" in the pattern into a double quote, and current_pattern
    // returns the turned form.
    ASSERT_TRUE(re.search(pattern, "a\"b", false, true, true, true));
    EXPECT_EQ(texts(re), List{"a\"b"});
    EXPECT_EQ(re.current_pattern(), "a\"b");
    // Without the sixth argument the marker is plain text and matches only itself.
    ASSERT_TRUE(re.search(pattern, "a\"b " + pattern));
    EXPECT_EQ(texts(re), List{pattern});
}

TEST(RegexObject, ReplaceFollowsGlobal)
{
    RegexObject re;
    ASSERT_TRUE(re.search("a", "aXa"));
    EXPECT_EQ(re.replace("-"), "-X-");
    ASSERT_TRUE(re.search("a", "aXa", false, true, false));
    EXPECT_EQ(re.replace("-"), "-Xa");
    ASSERT_TRUE(re.search("x*", "ab"));
    // x* matches empty at 0, 1 and 2 in "ab", giving three dashes.
    EXPECT_EQ(re.replace("-"), "-a-b-");
    ASSERT_TRUE(re.search("z", "ab"));
    // With no match, replace gives back the subject unchanged.
    EXPECT_EQ(re.replace("-"), "ab");
    EXPECT_EQ(re.replace("-"), "ab");  // replace leaves the remembered subject alone
}

TEST(RegexObject, ReplacementReferences)
{
    struct Case {
        std::string replacement, expected;
    };
    const Case cases[] = {
        {"", "x  y"},
        {"$2@$1", "x cd@ab y"},
        {"[$&]", "x [ab@cd] y"},
        {"$$1", "x $1 y"},
        {"$`|", "x x | y"},
        {"$'|", "x  y| y"},
        {"$3", "x $3 y"},     // no group 3
        {"$0", "x $0 y"},
        {"$01", "x ab y"},
        {"$10", "x ab0 y"},   // no group 10: group 1, then "0"
        {"US$", "x US$ y"},
        {"\\1", "x \\1 y"},   // a backslash is an ordinary character
        {gbk("字$1"), gbk("x 字ab y")},
    };
    RegexObject re;
    // Group 1 is "ab" and group 2 "cd"; $` is "x " and $' is " y". Unknown groups stay as literal
    // text, and "$10" falls back to group 1 followed by "0".
    ASSERT_TRUE(re.search("(\\w+)@(\\w+)", "x ab@cd y"));
    for (const Case &c : cases)
        EXPECT_EQ(re.replace(c.replacement), c.expected) << c.replacement;

    ASSERT_TRUE(re.search("(a)|(b)", "b"));
    // Group 1 takes no part in the match, so $1 gives empty and only "b" remains.
    EXPECT_EQ(re.replace("[$1$2]"), "[b]");
}

TEST(RegexObject, BytesThatAreNotGbkSurviveUntouched)
{
    const std::string subject = std::string("\xFF\xFF") + "?b\x81";  // FF FF is no GBK pair; 81 ends the text
    RegexObject re;
    ASSERT_TRUE(re.search("\\?", subject));
    // Byte 2 is the only real question mark; the FF bytes before it are not read as a pair that
    // could hide it.
    EXPECT_EQ(positions(re), (std::vector<int>{2}));  // only the real question mark
    ASSERT_TRUE(re.search("b", subject));
    // The FF bytes and the lone trailing 81 are copied through as they are.
    EXPECT_EQ(re.replace(gbk("字")), std::string("\xFF\xFF?") + gbk("字") + "\x81");
    ASSERT_TRUE(re.search("b.", subject));
    // The dot takes the lone trailing 81 as one character.
    EXPECT_EQ(texts(re), List{"b\x81"});
}

TEST(RegexObject, LineTrimOfMeaningTexts)
{
    // A CR at the start of a line and an LF at the end of a line go; other line breaks stay.
    EXPECT_EQ(delete_matches("(?:^\r|\n$)", "\rab\n\ncd"), "ab\ncd");
    // Lines also end at CR, so the LF before "\r" sits at a line end and the CR after it at a line
    // start: all three bytes go.
    EXPECT_EQ(delete_matches("(?:^\r|\n$)", "x\n\ry\n"), "xy");
    // <br> is not a line break, so nothing here matches.
    EXPECT_EQ(delete_matches("(?:^\r|\n$)", "a<br>b<br>"), "a<br>b<br>");
}

TEST(RegexObject, CharsetOfFixturePages)
{
    struct Case {
        const char *file, *charset;
    };
    const Case cases[] = {
        {"charset_http_equiv.html", "utf-8"},
        {"charset_html5.html", "gb2312"},
        {"charset_unquoted.html", "Big5-HKSCS"},
        {"charset_none.html", ""},
    };
    for (const Case &c : cases) {
        const std::string page = read_fixture(c.file);
        ASSERT_FALSE(page.empty()) << c.file;
        RegexObject re;
        // [^\w]? skips one optional quote or space before the name; the page with no charset still
        // gives true, with group 1 empty.
        EXPECT_TRUE(re.search("<meta.+?charset=[^\\w]?([-\\w]+)", page.substr(0, 1024))) << c.file;
        EXPECT_EQ(re.submatch_text(1, 1), c.charset) << c.file;
    }
}

TEST(RegexObject, MeaningPatternsOnFallbackPage)
{
    // The fixture is stored as UTF-8 and converted so the patterns run on GBK bytes.
    const std::string page = codec::utf8_to_gbk(read_fixture("fallback_page.html"));
    ASSERT_FALSE(page.empty());

    // Tags go line by line, so text between two tags on one line goes too.
    std::string pinyin = text_between(page, "<dt class=\"pinyin\">", "</div>");
    pinyin = delete_matches("\\<.*\\>", pinyin);
    // \s is ASCII, so only plain white space goes, and the full-width comma stays.
    EXPECT_EQ(delete_matches("\\s", pinyin), gbk("nǐ，hǎo"));

    RegexObject re;
    // The lazy group takes each link text on its own; the "?" of the query string is escaped.
    ASSERT_TRUE(re.search("<a href=\"/zici/s\\?wd=.*?&cf=synonym&ptype=term\">(.*?)</a>", page));
    EXPECT_EQ(texts(re, 1), (List{gbk("您好"), "Hi", gbk("问候")}));

    const std::string examples = text_between(page, "<div class=\"zaoju-mean mean zaoju-origin\">",
                                              "<div class=\"zaoju-mean-expand-footer expand\">");
    ASSERT_TRUE(re.search("<div>(.*?)</div>", examples));
    EXPECT_EQ(texts(re, 1), (List{gbk("你好，老师。"), gbk("你好，同学。"), gbk("你好，世界。")}));

    // \n must match the LF right after </p>, so the block is matched across its own lines.
    ASSERT_TRUE(re.search("<div class=\"c-row base-mean\">\\s*<p>(.*?)</p>\\n\\s*</div>", page));
    EXPECT_EQ(texts(re, 1), (List{"hello", "how do you do", "hi"}));
}

TEST(RegexObject, TagsRemovedFromDataBlock)
{
    const std::string page = codec::utf8_to_gbk(read_fixture("data_block_page.html"));
    const std::string block = text_between(page, "<script>window.xxx = ", "</script>");
    // The lazy <.*?> removes each tag by itself, so the data text between tags is kept.
    EXPECT_EQ(delete_matches("<.*?>", block),
              gbk("{\"ret_array\":[{\"add_mean\":[{\"pinyin\":\"nǐ\",\"definition\":[\"代词，称对方。\",\"B\"]}]}]}"));
}

TEST(RegexObject, CopiesKeepTheirOwnResults)
{
    RegexObject re;
    ASSERT_TRUE(re.search("b", "abc"));
    const RegexObject copy = re;
    ASSERT_TRUE(re.search("x", "xx"));
    // The copy keeps one match and its own subject "abc" after the original searches again.
    EXPECT_EQ(copy.match_count(), 1);
    EXPECT_EQ(copy.replace("-"), "a-c");
    EXPECT_EQ(re.match_count(), 2);
}
