#include "pinyin/words.h"

#include "pinyin/corrections.h"
#include "pinyin/reading_rules.h"
#include "pinyin/table.h"
#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include <QTextStream>

#include <algorithm>
#include <array>
#include <utility>
#include <cstdio>
#include <vector>

namespace hemo::embedded {
extern const unsigned char phrase_table_bytes[];
extern const std::size_t phrase_table_size;
}  // namespace hemo::embedded

namespace hemo {
namespace {

constexpr size_t longest_phrase_characters = 8;

// GBK forms of the characters and syllables the tone rules look at, converted once.
struct ToneWords {
    std::string yi = codec::utf8_to_gbk("一"), bu = codec::utf8_to_gbk("不"), er = codec::utf8_to_gbk("儿");
    std::string yi0 = "yi", yi1 = codec::utf8_to_gbk("yī"), yi2 = codec::utf8_to_gbk("yí"), yi4 = codec::utf8_to_gbk("yì");
    std::string bu2 = codec::utf8_to_gbk("bú"), bu4 = codec::utf8_to_gbk("bù");
    std::string ordinal = codec::utf8_to_gbk("第");
    std::string numerals = codec::utf8_to_gbk("〇零一二三四五六七八九十百千万亿");
    std::string digits = codec::utf8_to_gbk("〇零一二三四五六七八九");
    std::array<std::string, 3> date_and_grade = {codec::utf8_to_gbk("月"), codec::utf8_to_gbk("号"),
                                                 codec::utf8_to_gbk("年级")};
    std::string month = codec::utf8_to_gbk("月"), day = codec::utf8_to_gbk("日");
};

const ToneWords &tone_words()
{
    static const ToneWords words;
    return words;
}

// Whether the double-byte `character` is one of the characters of `set`.
bool is_one_of(std::string_view character, std::string_view set)
{
    for (size_t i = 0; i + 1 < set.size(); i += 2)
        if (set.substr(i, 2) == character)
            return true;
    return false;
}

// 1 to 4 by the first tone-marked letter (GBK A8 A1 to A8 B8: ā á ǎ à, ē ... ǜ), 0 for none.
int tone_of(std::string_view pinyin)
{
    for (size_t i = 0; i + 1 < pinyin.size(); i += gbk_char_length(pinyin, i)) {
        const auto lead = static_cast<unsigned char>(pinyin[i]), trail = static_cast<unsigned char>(pinyin[i + 1]);
        if (lead == 0xA8 && trail >= 0xA1 && trail <= 0xB8)
            return (trail - 0xA1) % 4 + 1;
        if (pinyin[i] == ' ')
            break;
    }
    return 0;
}

std::vector<std::string_view> split_syllables(std::string_view pinyin)
{
    std::vector<std::string_view> syllables;
    for (size_t start = 0; start <= pinyin.size();) {
        const size_t end = std::min(pinyin.find(' ', start), pinyin.size());
        if (end > start)
            syllables.push_back(pinyin.substr(start, end - start));
        start = end + 1;
    }
    return syllables;
}

using Unit = ReadUnit;

// Each character of a phrase with its syllable, a 儿 joined to a syllable ending in r taking
// none; false when the syllables do not fit the characters.
bool align(std::string_view phrase, std::string_view pinyin, std::vector<Unit> &units)
{
    const std::vector<std::string_view> syllables = split_syllables(pinyin);
    const size_t characters = phrase.size() / 2;
    std::vector<Unit> aligned;
    size_t next = 0;
    for (size_t c = 0; c < characters; ++c) {
        const std::string_view character = phrase.substr(c * 2, 2);
        const bool joins = character == tone_words().er && !aligned.empty() && aligned.back().reading.ends_with('r') &&
                           characters - c > syllables.size() - next;
        if (joins) {
            const std::string_view joined = aligned.back().characters;
            aligned.back().characters = std::string_view(joined.data(), joined.size() + 2);
            continue;
        }
        if (next == syllables.size())
            return false;
        aligned.push_back({character, std::string(syllables[next++]), false, true, phrase});
    }
    if (next != syllables.size())
        return false;
    units.insert(units.end(), aligned.begin(), aligned.end());
    return true;
}

// The last character of the unit before `k`; empty at the start or after a single byte.
std::string_view character_before(const std::vector<Unit> &units, size_t k)
{
    const std::string_view before = k > 0 ? units[k - 1].characters : std::string_view();
    return before.size() >= 2 ? before.substr(before.size() - 2) : std::string_view();
}

// The word's text from unit `k` to its end (the units are pieces of one word, in order).
std::string_view text_from(const std::vector<Unit> &units, size_t k)
{
    const char *end = units.back().characters.data() + units.back().characters.size();
    return {units[k].characters.data(), size_t(end - units[k].characters.data())};
}

// 一 read as the number one keeps yī: after 第 or a numeral, before a digit, and in dates and
// grades (一月, 一号, 一年级, the day of a month: 一月一日, 十月一日).
bool yi_is_counted(std::string_view before, std::string_view rest)
{
    const ToneWords &w = tone_words();
    const auto starts_rest = [&](const std::string &word) { return rest.starts_with(word); };
    return is_one_of(before, w.numerals) || before == w.ordinal || is_one_of(rest.substr(0, 2), w.digits) ||
           std::any_of(w.date_and_grade.begin(), w.date_and_grade.end(), starts_rest) ||
           (before == w.month && rest.starts_with(w.day));
}

// The tone 一 or 不 at `k` takes before what follows; the reading unchanged when no rule applies.
std::string_view changed_tone(const std::vector<Unit> &units, size_t k)
{
    const ToneWords &w = tone_words();
    const Unit &unit = units[k];
    const bool yi = unit.characters == w.yi && unit.reading == w.yi1;
    const bool bu = unit.characters == w.bu && unit.reading == w.bu4;
    if (unit.fixed || !(yi || bu) || k + 1 == units.size() || units[k + 1].reading.empty())
        return unit.reading;
    const Unit &next = units[k + 1];
    const std::string_view next_character = next.characters.substr(0, 2);
    // A light syllable does not decide: its character's own tone does (一个 yí ge).
    const int tone = tone_of(next.reading) ? tone_of(next.reading) : tone_of(everyday_reading(next_character));
    if (bu)
        return tone == 4 ? w.bu2 : w.bu4;
    const std::string_view before = character_before(units, k);
    // Inside a doubled verb, 看一看, 一 is light; 一行一行 counts twice.
    const bool counted_before = k >= 2 && units[k - 2].characters == w.yi;
    if (!before.empty() && before == next_character && !counted_before)
        return w.yi0;
    if (yi_is_counted(before, text_from(units, k + 1)))
        return w.yi1;
    return tone == 4 ? w.yi2 : w.yi4;
}

size_t double_byte_characters(std::string_view word)
{
    size_t count = 0;
    for (size_t i = 0; i < word.size(); i += gbk_char_length(word, i))
        count += gbk_char_length(word, i) == 2;
    return count;
}

// Character boundaries of a word: where each character starts, and the word's end.
std::vector<size_t> character_starts(std::string_view word)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < word.size(); i += gbk_char_length(word, i))
        starts.push_back(i);
    starts.push_back(word.size());
    return starts;
}

// The longest piece of `shortest` or more characters from character `c` that `table` holds,
// as its length in characters (0 for none) and its reading.
std::pair<size_t, std::string_view> longest_piece(std::string_view word, const std::vector<size_t> &starts, size_t c,
                                                  const PhraseTable &table, size_t shortest)
{
    const size_t count = starts.size() - 1;
    for (size_t length = std::min(longest_phrase_characters, count - c); length >= shortest; --length) {
        const std::string_view reading = table.reading_of(word.substr(starts[c], starts[c + length] - starts[c]));
        if (!reading.empty())
            return {length, reading};
    }
    return {0, {}};
}

// The word cut into units: at each character the longest piece the user's corrections name,
// else the longest piece of two or more characters the phrase table holds, else the character.
std::vector<Unit> units_of(std::string_view word, const PhraseTable &phrases, const PhraseTable &corrections)
{
    const std::vector<size_t> starts = character_starts(word);
    std::vector<Unit> units;
    for (size_t c = 0; c + 1 < starts.size();) {
        const auto piece_of = [&](size_t length) { return word.substr(starts[c], starts[c + length] - starts[c]); };
        if (const auto [length, own] = longest_piece(word, starts, c, corrections, 1); length > 0) {
            units.push_back({piece_of(length), std::string(own), true});
            c += length;
        } else if (const auto [phrase_length, reading] = longest_piece(word, starts, c, phrases, 2); phrase_length > 0) {
            // A reading that does not fit its characters is printed as it stands.
            if (!align(piece_of(phrase_length), reading, units))
                units.push_back({piece_of(phrase_length), std::string(reading), true, true});
            c += phrase_length;
        } else {
            units.push_back({piece_of(1), std::string(everyday_reading(piece_of(1))), false});
            c += 1;
        }
    }
    return units;
}

}  // namespace

WordPinyin::WordPinyin(PhraseTable phrases, PhraseTable corrections)
    : phrases_(std::move(phrases)), corrections_(std::move(corrections))
{
}

WordPinyin::WordPinyin(std::function<PhraseTable()> make_phrases, PhraseTable corrections)
    : make_phrases_(std::move(make_phrases)), corrections_(std::move(corrections))
{
}

const PhraseTable &WordPinyin::phrases() const
{
    std::call_once(phrases_made_, [this] {
        if (make_phrases_)
            phrases_ = make_phrases_();
    });
    return phrases_;
}

std::string WordPinyin::line_of(std::string_view word) const
{
    if (const std::string_view own = corrections_.reading_of(word); !own.empty())
        return std::string(own) + ' ';
    if (double_byte_characters(word) < 2)
        return pinyin_of_word(word);
    std::string line;
    for (const Unit &unit : read_units(word)) {
        line += unit.reading.empty() ? unit.characters : std::string_view(unit.reading);
        if (!unit.reading.empty())
            line += ' ';
    }
    return line;
}

std::vector<Unit> WordPinyin::read_units(std::string_view word) const
{
    std::vector<Unit> units;
    if (const std::string_view own = corrections_.reading_of(word); !own.empty()) {
        if (!align(word, own, units))
            units = {{word, std::string(own), true}};
        return units;
    }
    if (double_byte_characters(word) < 2) {
        for (size_t i = 0; i < word.size(); i += gbk_char_length(word, i)) {
            const std::string_view character = word.substr(i, gbk_char_length(word, i));
            units.push_back(
                {character, character.size() == 2 ? std::string(table_reading(character)) : "", true});
        }
        return units;
    }
    units = units_of(word, phrases(), corrections_);
    apply_context_rules(units, phrases());
    std::vector<std::string> changed;
    for (size_t k = 0; k < units.size(); ++k)
        changed.emplace_back(units[k].reading.empty() ? std::string_view() : changed_tone(units, k));
    for (size_t k = 0; k < units.size(); ++k)
        units[k].reading = std::move(changed[k]);
    return units;
}

std::vector<std::string> WordPinyin::syllables_per_character(std::string_view word) const
{
    std::vector<std::string> syllables;
    for (const Unit &unit : read_units(word)) {
        // One syllable a character; a joined 儿, or a reading that does not fit its characters,
        // leaves the characters after its first one syllables short (or the last one long).
        std::vector<std::string_view> parts = split_syllables(unit.reading);
        const size_t first = syllables.size();
        for (size_t i = 0; i < unit.characters.size(); i += gbk_char_length(unit.characters, i)) {
            const size_t n = syllables.size() - first;
            syllables.emplace_back(n < parts.size() ? parts[n] : std::string_view());
        }
        for (size_t n = syllables.size() - first; n < parts.size() && first < syllables.size(); ++n)
            (syllables.back() += ' ') += parts[n];
    }
    return syllables;
}

std::string_view built_in_phrase_table()
{
    return {reinterpret_cast<const char *>(embedded::phrase_table_bytes), embedded::phrase_table_size};
}

const WordPinyin &word_pinyin()
{
    static const WordPinyin instance = [] {
        QTextStream errors(stderr);
        return WordPinyin([] { return PhraseTable(built_in_phrase_table()); },
                          read_pinyin_corrections(pinyin_corrections_path(), errors));
    }();
    return instance;
}

std::string pinyin_line_of_word(std::string_view word)
{
    return word_pinyin().line_of(word);
}

std::vector<std::string> pinyin_syllables_per_character(std::string_view word)
{
    return word_pinyin().syllables_per_character(word);
}

}  // namespace hemo
