#include "meaning/meaning_parser.h"

#include "net/param_set.h"
#include "net/text_utils.h"
#include "support/json/document.h"
#include "support/text/codec.h"
#include "support/text/gbk_text.h"
#include "support/text/regex_object.h"

#include <vector>

namespace hemo {
namespace {

// The labels, written here in UTF-8 and used in GBK like every text of the page.
struct Labels {
    std::string open = codec::utf8_to_gbk("【");
    std::string close = codec::utf8_to_gbk("】");
    std::string pinyin = codec::utf8_to_gbk("【拼音】");
    std::string synonyms = codec::utf8_to_gbk("【近义词】");
    std::string examples = codec::utf8_to_gbk("【造句】");
    std::string translations = codec::utf8_to_gbk("【翻译】");
};

const Labels &labels()
{
    static const Labels instance;
    return instance;
}

constexpr std::string_view line_end = "<br>";
constexpr std::string_view data_block_test = "<script>window.xxx =";
constexpr std::string_view data_block_start = "<script>window.xxx = ";
constexpr std::string_view data_block_end = "</script>";
constexpr std::string_view pinyin_start = "<dt class=\"pinyin\">";
constexpr std::string_view pinyin_end = "</div>";
constexpr std::string_view example_start = "<div class=\"zaoju-mean mean zaoju-origin\">";
constexpr std::string_view example_end = "<div class=\"zaoju-mean-expand-footer expand\">";
constexpr std::string_view synonym_pattern = "<a href=\"/zici/s\\?wd=.*?&cf=synonym&ptype=term\">(.*?)</a>";
constexpr std::string_view example_pattern = "<div>(.*?)</div>";
constexpr std::string_view translation_pattern = "<div class=\"c-row base-mean\">\\s*<p>(.*?)</p>\\n\\s*</div>";

std::string delete_matches(std::string_view pattern, std::string_view text)
{
    RegexObject re;
    re.search(pattern, text);
    return re.replace();
}

// The first group of the first `limit` matches (all when negative), each followed by a space.
std::string first_groups(std::string_view pattern, std::string_view text, int limit)
{
    RegexObject re;
    re.search(pattern, text);
    const int count = limit < 0 ? re.match_count() : std::min(limit, re.match_count());
    std::string joined;
    for (int i = 1; i <= count; ++i)
        joined += re.submatch_text(i, 1) + ' ';
    return joined;
}

std::string mean_path(int k)
{
    return "ret_array[0].add_mean[" + std::to_string(k) + "]";
}

// A JSON value as get_text gives it that holds something: not missing, null or an empty string.
bool holds_text(const std::string &value)
{
    return !value.empty() && value != "\"\"" && value != "null";
}

// Values are taken as JSON text: strings keep their quotes and escapes until the page is drawn.
// Returns whether any reading had a pinyin or a definition.
bool append_data_block(std::string &out, std::string_view word, std::string_view page)
{
    bool found = false;
    JsonDocument document;
    document.parse(delete_matches("<.*?>", text_between(page, data_block_start, data_block_end)));
    const int readings = document.get_count("ret_array[0].add_mean");
    for (int k = 0; k < readings; ++k) {
        const std::string path = mean_path(k);
        const std::string pinyin = document.get_text(path + ".pinyin", true);
        found = found || holds_text(pinyin);
        out += labels().open + std::string(word) + labels().close + labels().pinyin + labels().open + pinyin +
               labels().close + std::string(line_end);
        const int definitions = document.get_count(path + ".definition");
        for (int m = 0; m < definitions; ++m) {
            const std::string definition = document.get_text(path + ".definition[" + std::to_string(m) + "]", true);
            found = found || holds_text(definition);
            out += definition;
        }
        out += line_end;
    }
    return found;
}

bool append_line_if_any(std::string &out, const std::string &label, const std::string &items)
{
    if (!items.empty())
        out += label + items + std::string(line_end);
    return !items.empty();
}

// Returns whether the page had a pinyin block or any of the lists.
bool append_fallback(std::string &out, std::string_view word, std::string_view page)
{
    const std::string pinyin = delete_matches("\\s", delete_matches("\\<.*\\>", text_between(page, pinyin_start, pinyin_end)));
    out += labels().open + std::string(word) + labels().close + labels().pinyin + pinyin + std::string(line_end);
    bool found = !pinyin.empty();
    found = append_line_if_any(out, labels().synonyms, first_groups(synonym_pattern, page, -1)) || found;
    const std::string examples = text_between(page, example_start, example_end);
    if (!examples.empty())
        found = append_line_if_any(out, labels().examples, first_groups(example_pattern, examples, 2)) || found;
    found = append_line_if_any(out, labels().translations, first_groups(translation_pattern, page, 2)) || found;
    return found;
}

// One leading and one trailing CR LF go, then a CR at the start and an LF at the end of any line.
std::string trimmed_lines(std::string text)
{
    ParamSet::trim_separator(text, "\r\n");
    return delete_matches("(?:^\\r|\\n$)", text);
}

}  // namespace

ParsedMeaning parse_meaning_answer(std::string_view word, std::string_view body)
{
    const std::string page = codec::utf8_to_gbk(body);
    std::string out;
    const bool recognised =
        contains_text(page, data_block_test) ? append_data_block(out, word, page) : append_fallback(out, word, page);
    return {trimmed_lines(std::move(out)), recognised};
}

std::string parse_meaning_page(std::string_view word, std::string_view body)
{
    return parse_meaning_answer(word, body).text;
}

}  // namespace hemo
