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

// Values are taken as JSON text: strings keep their quotes and escapes until the page is drawn.
void append_data_block(std::string &out, std::string_view word, std::string_view page)
{
    JsonDocument document;
    document.parse(delete_matches("<.*?>", text_between(page, data_block_start, data_block_end)));
    const int readings = document.get_count("ret_array[0].add_mean");
    for (int k = 0; k < readings; ++k) {
        const std::string path = mean_path(k);
        out += labels().open + std::string(word) + labels().close + labels().pinyin + labels().open +
               document.get_text(path + ".pinyin", true) + labels().close + std::string(line_end);
        const int definitions = document.get_count(path + ".definition");
        for (int m = 0; m < definitions; ++m)
            out += document.get_text(path + ".definition[" + std::to_string(m) + "]", true);
        out += line_end;
    }
}

void append_line_if_any(std::string &out, const std::string &label, const std::string &items)
{
    if (!items.empty())
        out += label + items + std::string(line_end);
}

void append_fallback(std::string &out, std::string_view word, std::string_view page)
{
    const std::string pinyin = delete_matches("\\s", delete_matches("\\<.*\\>", text_between(page, pinyin_start, pinyin_end)));
    out += labels().open + std::string(word) + labels().close + labels().pinyin + pinyin + std::string(line_end);
    append_line_if_any(out, labels().synonyms, first_groups(synonym_pattern, page, -1));
    const std::string examples = text_between(page, example_start, example_end);
    if (!examples.empty())
        append_line_if_any(out, labels().examples, first_groups(example_pattern, examples, 2));
    append_line_if_any(out, labels().translations, first_groups(translation_pattern, page, 2));
}

// One leading and one trailing CR LF go, then a CR at the start and an LF at the end of any line.
std::string trimmed_lines(std::string text)
{
    ParamSet::trim_separator(text, "\r\n");
    return delete_matches("(?:^\\r|\\n$)", text);
}

}  // namespace

std::string parse_meaning_page(std::string_view word, std::string_view body)
{
    const std::string page = codec::utf8_to_gbk(body);
    std::string out;
    if (contains_text(page, data_block_test))
        append_data_block(out, word, page);
    else
        append_fallback(out, word, page);
    return trimmed_lines(std::move(out));
}

}  // namespace hemo
