#include "meaning/meaning_parser.h"

#include "common/fake_dictionary.h"
#include "common/gbk.h"

#include <gtest/gtest.h>

using namespace hemo;
using hemo::test::gbk;
using hemo::test::meaning_fixture;

namespace {

struct PageCase {
    const char *name;
    const char *word;  // UTF-8
    std::string body;
    const char *expected;  // UTF-8
};

}  // namespace

TEST(MeaningParser, AnswersGiveTheirLines)
{
    const PageCase cases[] = {
        // The worked example: one reading, two definitions, values as JSON text, tags gone.
        {"one reading", "你", meaning_fixture("data_one_reading.html"), "【你】【拼音】【\"nǐ\"】<br>\"A\"\"B\"<br>"},
        // Two readings give four lines; three definitions run together, escapes kept.
        {"two readings", "好", meaning_fixture("data_two_readings.html"),
         "【好】【拼音】【\"hǎo\"】<br>\"优点多的。\"\"友爱：友～。\"\"称\\\"好\\\"的。\"<br>"
         "【好】【拼音】【\"hào\"】<br>\"喜爱。\"<br>"},
        // Five synonyms all printed, examples and translations capped at two.
        {"fallback", "好", meaning_fixture("fallback_full.html"),
         "【好】【拼音】hǎohào<br>【近义词】良好 美好 优良 完好 出色 <br>【造句】句子一。 句子二。 <br>"
         "【翻译】good fine <br>"},
        {"no translation", "天", meaning_fixture("fallback_no_translation.html"),
         "【天】【拼音】tiān<br>【近义词】天空 <br>【造句】天很蓝。 <br>"},
        // What no page offers leaves the pinyin line alone.
        {"empty body", "你", "", "【你】【拼音】<br>"},
        {"other layout", "你", "<html><body>Service unavailable</body></html>", "【你】【拼音】<br>"},
        // A data block that is not JSON gives no line at all.
        {"invalid JSON", "你", meaning_fixture("data_invalid_json.html"), ""},
        // Bytes that are not UTF-8 become "?", they do not end the page.
        {"not UTF-8", "你", gbk("<dt class=\"pinyin\">nǐ</dt></div>"), "【你】【拼音】n?\?<br>"},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.body.empty() && std::string(c.name) != "empty body") << "missing fixture";
        EXPECT_EQ(parse_meaning_page(gbk(c.word), c.body), gbk(c.expected));
    }
}

TEST(MeaningParser, LineBreaksInsideTheWordAreTidied)
{
    // Only a word typed with line breaks brings CR and LF into the text: a CR that starts a line
    // and an LF that ends one go, so an empty line inside the word disappears.
    EXPECT_EQ(parse_meaning_page("a\r\n\r\nb", ""), gbk("【a\r\nb】【拼音】<br>"));
    EXPECT_EQ(parse_meaning_page("a\r\nb", ""), gbk("【a\r\nb】【拼音】<br>"));
    // JSON escapes in the data block stay escapes.
    EXPECT_EQ(parse_meaning_page(gbk("你"), test::data_block_page("\\r\\nnǐ", {"a"})),
              gbk("【你】【拼音】【\"\\r\\nnǐ\"】<br>\"a\"<br>"));
}

TEST(MeaningParser, LongOneLinePageKeepsEverySynonym)
{
    // 1 MB on one line: many links that are not synonyms, then the synonyms at the very end.
    std::string page = "<html><body>";
    while (page.size() < 1'000'000)
        page += "<a href=\"/zici/s?wd=x&cf=antonym&ptype=term\">反</a>";
    for (const char *name : {"甲", "乙", "丙", "丁", "戊"})
        page += std::string("<a href=\"/zici/s?wd=s&cf=synonym&ptype=term\">") + name + "</a>";
    const std::string text = parse_meaning_page(gbk("词"), page);
    EXPECT_EQ(text, gbk("【词】【拼音】<br>【近义词】甲 乙 丙 丁 戊 <br>"));
}
