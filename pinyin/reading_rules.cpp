#include "pinyin/reading_rules.h"

#include "support/text/codec.h"

#include <algorithm>
#include <initializer_list>

namespace hemo {
namespace {

std::vector<std::string> gbk_list(std::initializer_list<const char *> utf8)
{
    std::vector<std::string> list;
    for (const char *text : utf8)
        list.push_back(codec::utf8_to_gbk(text));
    return list;
}

// A reading a character takes where what follows it allows.
struct ContextReading {
    std::string character, reading;
    std::vector<std::string> only_before;  // empty: before anything not excepted
    std::vector<std::string> except_before;
};

ContextReading context_reading(const char *character, const char *reading,
                               std::initializer_list<const char *> only,
                               std::initializer_list<const char *> except = {})
{
    return {codec::utf8_to_gbk(character), codec::utf8_to_gbk(reading), gbk_list(only), gbk_list(except)};
}

// The reviewed word lists of the rules, in GBK, converted once.
struct Rules {
    std::string er = codec::utf8_to_gbk("儿"), bu = codec::utf8_to_gbk("不"), yi = codec::utf8_to_gbk("一");
    std::string bu_light = "bu", bu_table = codec::utf8_to_gbk("bù"), yi_first = codec::utf8_to_gbk("yī");
    std::string le = codec::utf8_to_gbk("了"), liao = codec::utf8_to_gbk("liǎo"),
                lei = codec::utf8_to_gbk("累");
    std::string lei_cluster = codec::utf8_to_gbk("léi");
    // Words whose 儿 is a syllable of its own, not an r ending.
    std::vector<std::string> full_er = gbk_list(
        {"女儿", "婴儿", "幼儿", "孤儿", "健儿",   "男儿",   "少儿",   "胎儿",   "宠儿", "患儿", "弃儿",
         "侄儿", "孙儿", "乳儿", "育儿", "新生儿", "混血儿", "幸运儿", "宁馨儿", "妻儿", "小儿"});
    // Adjectives whose characters read otherwise in other words (长大 zhǎng, 重重 chóng, 薄弱 bó).
    std::vector<std::pair<std::string, std::string>> adjectives = {
        {codec::utf8_to_gbk("长"), codec::utf8_to_gbk("cháng")},
        {codec::utf8_to_gbk("重"), codec::utf8_to_gbk("zhòng")},
        {codec::utf8_to_gbk("薄"), codec::utf8_to_gbk("báo")},
        {codec::utf8_to_gbk("空"), codec::utf8_to_gbk("kōng")},
        {codec::utf8_to_gbk("少"), codec::utf8_to_gbk("shǎo")},
        {codec::utf8_to_gbk("干"), codec::utf8_to_gbk("gān")},
        {codec::utf8_to_gbk("好"), codec::utf8_to_gbk("hǎo")},
        {codec::utf8_to_gbk("难"), codec::utf8_to_gbk("nán")},
    };
    std::vector<std::string> adverb_endings = gbk_list({"的", "地"});
    std::string counters = codec::utf8_to_gbk("〇零一二三四五六七八九十百千万两几半每");
    std::vector<ContextReading> measure_words = {
        context_reading("行", "háng", {}, {"人", "者"}),
        context_reading("宿", "xiǔ", {}, {"舍"}),
        context_reading("担", "dàn", {}, {"心", "任", "忧"}),
        // a spell of weather, illness or trouble; a match or a show stays chǎng
        context_reading("场", "cháng",
                        {"雨", "雪", "大雨", "大雪", "暴雨", "暴风", "冰雹", "病", "大病", "梦", "噩梦",
                         "美梦", "误会", "风波", "虚惊", "灾难", "浩劫", "官司", "空欢喜"}),
    };
    // A measure word ending the word counts something only after 几 or 两 (几行 háng, 两宿 xiǔ), or
    // after 一 where the phrase table has no word for the two (一宿 xiǔ, but 一行 xíng, "a party"):
    // elsewhere it is a word of its own (一言一行 xíng, 五行 xíng, 二十八宿 xiù, 零担 dān).
    std::string counters_at_end = codec::utf8_to_gbk("几两");
    std::vector<ContextReading> verbs = {
        context_reading("数", "shǔ",
                        {"星星", "钱", "一数", "不清", "不尽", "不过来", "不胜", "手指", "羊", "日子"}),
        context_reading("背", "bēi",
                        {"书包", "包", "孩子", "起", "篓", "柴", "筐", "枪", "行李", "弟弟", "妹妹", "娃娃"}),
        context_reading("削", "xiāo", {"苹果", "铅笔", "皮", "梨", "土豆", "果皮", "木头", "竹"}),
    };
    // Fruit hanging in clusters; 累累 alone, of wounds or of debts is lěi lěi, "piled up".
    std::vector<std::string> fruit = gbk_list({"果", "果实", "果子", "葡萄", "穗"});
    // Complements a verb takes after a light 不 in a word of three characters (看不见, 来不及, 走不动,
    // 受不了); in idioms (按兵不动, 措手不及) 不 negates and keeps its tone.
    std::string complements = codec::utf8_to_gbk("起及见懂动住到完清着了掉透惯够出开下上来去过");
    // Words before 不 that are not verbs: 也不去, 决不动.
    std::string not_verbs = codec::utf8_to_gbk("也都还再并决绝从毫永就又偏我你他她它谁可");
    std::string after_complement = codec::utf8_to_gbk("的了啦");
    // 一 naming the first of a series, with how many characters stand before it in the phrase.
    std::vector<std::pair<std::string, size_t>> first_of_series = {
        {codec::utf8_to_gbk("一楼"), 0},     {codec::utf8_to_gbk("一班"), 0},
        {codec::utf8_to_gbk("一单元"), 0},   {codec::utf8_to_gbk("一等奖"), 0},
        {codec::utf8_to_gbk("一等功"), 0},   {codec::utf8_to_gbk("一一"), 0},
        {codec::utf8_to_gbk("独一无二"), 1}, {codec::utf8_to_gbk("说一不二"), 1},
        {codec::utf8_to_gbk("一是一"), 0},
    };
};

const Rules &rules()
{
    static const Rules instance;
    return instance;
}

bool starts_with_any(std::string_view text, const std::vector<std::string> &starts)
{
    return std::any_of(starts.begin(), starts.end(),
                       [&](const std::string &s) { return text.starts_with(s); });
}

bool ends_with_any(std::string_view text, const std::vector<std::string> &ends)
{
    return std::any_of(ends.begin(), ends.end(), [&](const std::string &s) { return text.ends_with(s); });
}

bool is_one_of(std::string_view character, std::string_view set)
{
    for (size_t i = 0; character.size() == 2 && i + 1 < set.size(); i += 2)
        if (set.substr(i, 2) == character)
            return true;
    return false;
}

// The units are pieces of one word, in order: the text before unit k and the text after it.
std::string_view text_before(const std::vector<ReadUnit> &units, size_t k)
{
    return {units.front().characters.data(),
            size_t(units[k].characters.data() - units.front().characters.data())};
}

std::string_view text_after(const std::vector<ReadUnit> &units, size_t k)
{
    const char *start = units[k].characters.data() + units[k].characters.size();
    const char *end = units.back().characters.data() + units.back().characters.size();
    return {start, size_t(end - start)};
}

std::string_view last_character(std::string_view text)
{
    return text.size() >= 2 ? text.substr(text.size() - 2) : std::string_view();
}

bool changeable(const ReadUnit &unit)
{
    return !unit.fixed && unit.characters.size() == 2 && !unit.reading.empty();
}

bool applies(const ContextReading &rule, std::string_view after)
{
    if (!rule.only_before.empty() && !starts_with_any(after, rule.only_before))
        return false;
    return !starts_with_any(after, rule.except_before);
}

void join_final_er(std::vector<ReadUnit> &units)
{
    const Rules &r = rules();
    if (units.size() < 2)
        return;
    ReadUnit &er = units.back(), &before = units[units.size() - 2];
    if (er.characters != r.er || er.from_phrase || er.fixed || !changeable(before) ||
        before.reading.ends_with('r'))
        return;
    const std::string_view word = text_before(units, units.size() - 1);
    if (ends_with_any(std::string(word) + r.er, r.full_er))
        return;
    before.reading += 'r';
    before.characters = {before.characters.data(), before.characters.size() + er.characters.size()};
    units.pop_back();
}

void read_doubled_adjectives(std::vector<ReadUnit> &units)
{
    const Rules &r = rules();
    for (size_t k = 0; k + 2 < units.size(); ++k) {
        ReadUnit &first = units[k], &second = units[k + 1];
        if (first.characters != second.characters || !changeable(first) || !changeable(second) ||
            !starts_with_any(units[k + 2].characters, r.adverb_endings))
            continue;
        for (const auto &[adjective, reading] : r.adjectives)
            if (first.characters == adjective)
                first.reading = second.reading = reading;
    }
}

bool counts(const std::vector<ReadUnit> &units, size_t k)
{
    if (k == 0)
        return false;
    const std::string_view counter = last_character(units[k - 1].characters);
    if (k + 1 < units.size())
        return is_one_of(counter, rules().counters);
    return is_one_of(counter, rules().counters_at_end) || (counter == rules().yi && !units[k].from_phrase);
}

void read_in_context(std::vector<ReadUnit> &units, const std::vector<ContextReading> &table,
                     bool after_counter)
{
    for (size_t k = 0; k < units.size(); ++k) {
        if (!changeable(units[k]) || (after_counter && !counts(units, k)))
            continue;
        for (const ContextReading &rule : table)
            if (units[k].characters == rule.character && applies(rule, text_after(units, k)))
                units[k].reading = rule.reading;
    }
}

void read_clusters(std::vector<ReadUnit> &units)
{
    const Rules &r = rules();
    for (size_t k = 0; k + 1 < units.size(); ++k)
        if (units[k].characters == r.lei && units[k + 1].characters == r.lei && changeable(units[k]) &&
            changeable(units[k + 1]) && ends_with_any(text_before(units, k), r.fruit))
            units[k].reading = units[k + 1].reading = r.lei_cluster;
}

void lighten_bu_before_complements(std::vector<ReadUnit> &units)
{
    const Rules &r = rules();
    const bool ends =
        units.size() == 3 || (units.size() == 4 && is_one_of(units[3].characters, r.after_complement));
    if (units.size() < 3 || !ends)
        return;
    ReadUnit &verb = units[0], &bu = units[1], &complement = units[2];
    if (bu.characters != r.bu || bu.reading != r.bu_table || bu.fixed || verb.characters.size() != 2 ||
        verb.characters == complement.characters || is_one_of(verb.characters, r.not_verbs) ||
        !is_one_of(complement.characters, r.complements))
        return;
    bu.reading = r.bu_light;
    if (complement.characters == r.le && !complement.fixed)
        complement.reading = r.liao;
}

void keep_first_of_series(std::vector<ReadUnit> &units)
{
    const Rules &r = rules();
    const std::string_view word(units.front().characters.data(),
                                units.front().characters.size() + text_after(units, 0).size());
    for (ReadUnit &unit : units) {
        if (unit.characters != r.yi || unit.fixed)
            continue;
        const size_t at = size_t(unit.characters.data() - word.data());
        for (const auto &[phrase, characters_before] : r.first_of_series) {
            const size_t before = characters_before * 2;
            if (at >= before && word.substr(at - before).starts_with(phrase)) {
                unit.reading = r.yi_first;
                unit.fixed = true;  // no tone change either
            }
        }
    }
}

}  // namespace

void apply_context_rules(std::vector<ReadUnit> &units)
{
    if (units.empty())
        return;
    join_final_er(units);
    read_doubled_adjectives(units);
    read_in_context(units, rules().measure_words, true);
    read_in_context(units, rules().verbs, false);
    read_clusters(units);
    lighten_bu_before_complements(units);
    keep_first_of_series(units);
}

}  // namespace hemo
