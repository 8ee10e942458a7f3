#include "pinyin/reading_rules.h"

#include "pinyin/table.h"
#include "support/text/codec.h"

#include <QString>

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
         "侄儿", "孙儿", "乳儿", "育儿", "新生儿", "混血儿", "幸运儿", "宁馨儿", "妻儿", "小儿",
         // 儿 naming a person: CC-CEDICT's own words of a person read with a full ér, and 弄潮儿
         "弄潮儿", "低能儿", "娇儿", "童儿", "产儿", "可儿", "畸形儿", "残疾儿", "婴幼儿"});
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
        // verb readings CC-CEDICT gives these characters alone, before what they act on: "to
        // tie", "to nail", "to hold one's breath", "to fan", "to measure", "to sew", "to ladle"
        // (tools/find_verb_readings.py lists every such character of the common ones)
        context_reading("系", "jì",
                        {"鞋带", "红领巾", "领巾", "领带", "围巾", "腰带", "皮带", "安全带", "带子", "绳子",
                         "扣子", "纽扣", "蝴蝶结"}),
        context_reading("钉", "dìng", {"扣子", "钉子", "纽扣", "木板", "马掌", "鞋掌"}),
        context_reading("屏", "bǐng", {"住", "着气", "着呼吸", "气", "息", "呼吸"}),
        context_reading("扇", "shān", {"扇子", "风", "耳光", "翅膀", "火"}),
        context_reading("量", "liáng", {"体温", "身高", "体重", "尺寸", "血压", "长度", "距离", "一量"}),
        context_reading("缝", "féng", {"衣服", "扣子", "被子", "口袋", "补丁", "伤口", "针"}),
        context_reading("盛", "chéng", {"饭", "汤", "粥", "水"}),
        context_reading(
            "种", "zhòng",
            {"树", "花", "菜", "庄稼", "地", "田", "瓜", "豆", "草", "粮食", "麦子", "水稻", "玉米"}),
        context_reading("教", "jiāo",
                        {"我", "你", "他", "她", "我们", "你们", "他们", "孩子", "学生", "小朋友", "大家",
                         "弟弟", "妹妹", "唱歌", "画画", "写字", "读书"}),
    };
    // Characters that make a word with the verb after them, where it keeps its other reading
    // (请教 qǐng jiào, 指教, 管教), for words the phrase table leaves to the everyday reading.
    std::vector<std::pair<std::string, std::string>> words_ending_in_verbs = {
        {codec::utf8_to_gbk("教"), codec::utf8_to_gbk("请指求领受管宗说家调任助执讨赐")},
    };
    // Before a verb, what makes it a noun or a measure word: 一种花 zhǒng, 这种树.
    std::string not_before_verbs = codec::utf8_to_gbk("〇零一二三四五六七八九十百千万两几半每这那哪各某此");
    // What may stand between such a verb and its object: 系好鞋带, 钉上扣子, 背着书包.
    std::string verb_complements = codec::utf8_to_gbk("好上紧完着");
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

// The unit that repeats the measure word at `k`: the next one (一行行), or the one after a
// second 一 (一行一行); units.size() for none.
size_t repeated_measure(const std::vector<ReadUnit> &units, size_t k)
{
    if (k + 1 < units.size() && units[k + 1].characters == units[k].characters)
        return k + 1;
    if (k + 2 < units.size() && units[k + 1].characters == rules().yi &&
        units[k + 2].characters == units[k].characters)
        return k + 2;
    return units.size();
}

// A measure word said twice after 一 is counted both times: 一行行 yì háng háng, 一行一行.
void repeat_measure_readings(std::vector<ReadUnit> &units)
{
    for (size_t k = 1; k < units.size(); ++k) {
        const size_t again = repeated_measure(units, k);
        if (units[k - 1].characters != rules().yi || again == units.size() || !changeable(units[again]))
            continue;
        for (const ContextReading &rule : rules().measure_words)
            if (units[k].characters == rule.character && units[k].reading == rule.reading)
                units[again].reading = units[k].reading;
    }
}

// Whether the unit at `k` can be a verb: not after a numeral or a demonstrative (一种花), and
// not the end of a word of the phrase table (请教 qǐng jiào, 关系 guān xi).
bool may_be_verb(const std::vector<ReadUnit> &units, size_t k)
{
    const ReadUnit &unit = units[k];
    const std::string_view before = last_character(text_before(units, k));
    const bool starts_word = unit.phrase.empty() || unit.phrase.data() == unit.characters.data();
    const auto ends_word = [&](const auto &entry) {
        return entry.first == unit.characters && is_one_of(before, entry.second);
    };
    const auto &words = rules().words_ending_in_verbs;
    return changeable(unit) && starts_word && !is_one_of(before, rules().not_before_verbs) &&
           std::none_of(words.begin(), words.end(), ends_word);
}

// A verb said twice reads the same both times: 数一数 shǔ yi shǔ, 量一量 liáng yi liáng.
void repeat_verb_readings(std::vector<ReadUnit> &units)
{
    for (size_t k = 0; k + 2 < units.size(); ++k)
        if (units[k + 1].characters == rules().yi && units[k + 2].characters == units[k].characters &&
            changeable(units[k + 2]))
            units[k + 2].reading = units[k].reading;
}

// A verb takes its verb reading before what it acts on, also with a result between the two
// (系好鞋带 jì, 钉上扣子 dìng).
void read_verbs(std::vector<ReadUnit> &units)
{
    const Rules &r = rules();
    for (size_t k = 0; k < units.size(); ++k) {
        if (!may_be_verb(units, k))
            continue;
        std::string_view after = text_after(units, k);
        for (const ContextReading &rule : r.verbs) {
            const bool result_between =
                is_one_of(after.substr(0, 2), r.verb_complements) && applies(rule, after.substr(2));
            if (units[k].characters == rule.character && (applies(rule, after) || result_between))
                units[k].reading = rule.reading;
        }
    }
}

// The pinyin letters of a GBK syllable without its tone mark (chǔ and chu alike: chu).
QString toneless(std::string_view syllable)
{
    QString letters = codec::gbk_to_qstring(syllable).normalized(QString::NormalizationForm_D);
    letters.removeIf([](QChar c) { return c.unicode() >= 0x300 && c.unicode() <= 0x36F; });
    return letters;
}

bool has_tone(std::string_view syllable)
{
    return toneless(syllable) != codec::gbk_to_qstring(syllable).normalized(QString::NormalizationForm_D);
}

// A light syllable of `character` with its full tone: the character's own reading of the same
// letters (楚 chu: chǔ), else the syllable as it is.
std::string full_tone(std::string_view character, const std::string &syllable)
{
    if (has_tone(syllable))
        return syllable;
    for (const std::string_view own : {everyday_reading(character), table_reading(character)})
        if (!own.empty() && has_tone(own) && toneless(own) == toneless(syllable))
            return std::string(own);
    return syllable;
}

// The two syllables of the base word of an AABB word (清楚 of 清清楚楚): the phrase table's,
// else the characters' everyday readings.
std::pair<std::string, std::string> base_syllables(const ReadUnit &a, const ReadUnit &b,
                                                   const PhraseTable &phrases)
{
    const std::string base = std::string(a.characters) + std::string(b.characters);
    const std::string_view reading = phrases.reading_of(base);
    const size_t space = reading.find(' ');
    if (!reading.empty() && space != std::string_view::npos &&
        reading.find(' ', space + 1) == std::string_view::npos)
        return {std::string(reading.substr(0, space)), std::string(reading.substr(space + 1))};
    return {std::string(everyday_reading(a.characters)), std::string(everyday_reading(b.characters))};
}

// A doubled word read with a light second syllable (爷爷 yé ye, 星星 xīng xing).
bool light_doubled_word(std::string_view character, const PhraseTable &phrases)
{
    const std::string_view reading = phrases.reading_of(std::string(character) + std::string(character));
    const size_t space = reading.find(' ');
    return space != std::string_view::npos && !has_tone(reading.substr(space + 1));
}

bool is_aabb(const std::vector<ReadUnit> &units, size_t k)
{
    const Rules &r = rules();
    const auto plain = [&](const ReadUnit &unit) {
        return changeable(unit) && unit.characters != r.yi && unit.characters != r.bu;
    };
    return k + 3 < units.size() && std::all_of(units.begin() + k, units.begin() + k + 4, plain) &&
           units[k].characters == units[k + 1].characters &&
           units[k + 2].characters == units[k + 3].characters &&
           units[k].characters != units[k + 2].characters;
}

// An AABB word the phrase table does not read (清清楚楚, 干干净净) says each syllable of its base
// word twice with its full tone: qīng qīng chǔ chǔ, gān gān jìng jìng. Two doubled nouns read
// light (爷爷奶奶 yé ye nǎi nai) are two words, not one doubled; the AABB words dictionaries
// print with a light syllable (马马虎虎 mǎ ma hū hū) are in the phrase table.
void read_doubled_pairs(std::vector<ReadUnit> &units, const PhraseTable &phrases)
{
    for (size_t k = 0; k + 3 < units.size(); ++k) {
        if (!is_aabb(units, k))
            continue;
        const ReadUnit &a = units[k], &b = units[k + 2];
        const std::string whole(a.characters.data(), a.characters.size() * 4);
        // A word of the phrase table that holds all four reads them as it says (的的喀喀湖).
        const bool one_word = !a.phrase.empty() && a.phrase.data() == units[k + 3].phrase.data();
        if (one_word || !phrases.reading_of(whole).empty() ||
            (light_doubled_word(a.characters, phrases) && light_doubled_word(b.characters, phrases)))
            continue;
        const auto [first, second] = base_syllables(a, b, phrases);
        units[k].reading = units[k + 1].reading = full_tone(a.characters, first);
        units[k + 2].reading = units[k + 3].reading = full_tone(b.characters, second);
        k += 3;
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

void apply_context_rules(std::vector<ReadUnit> &units, const PhraseTable &phrases)
{
    if (units.empty())
        return;
    join_final_er(units);
    read_doubled_adjectives(units);
    read_doubled_pairs(units, phrases);
    read_in_context(units, rules().measure_words, true);
    repeat_measure_readings(units);
    read_verbs(units);
    repeat_verb_readings(units);
    read_clusters(units);
    lighten_bu_before_complements(units);
    keep_first_of_series(units);
}

}  // namespace hemo
