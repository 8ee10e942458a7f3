#pragma once
// The pinyin line of a word read in context. A character with several readings takes the one
// its word gives it: 音乐 yīn yuè, 快乐 kuài lè, 行走 xíng zǒu, 银行 yín háng.
//
// A word of two or more characters is read left to right, each time taking the longest piece
// (up to 8 characters) that the phrase table holds; a character in no such piece takes its
// everyday reading. Then 一 and 不 change their tone by what follows: 不 is bú before a 4th tone,
// else bù; 一 is yí before a 4th tone and yì before the others, but stays yī at the end, in
// numbers and ordinals (十一, 第一, 一二三) and before 月, 号 and 年级, and is light between a
// doubled verb (看一看 kàn yi kàn). Before a light tone the
// light syllable's own character's tone decides (一个 yí ge). Before the tone changes, the
// characters around a word's pieces may change their readings (pinyin/reading_rules.h: 花儿
// huār, 长长的 cháng, 两行 háng, 数星星 shǔ, 看不见 kàn bu jiàn, 一楼 yī). A single character keeps the
// pinyin table's one reading (行 háng), as pinyin_of_word gives it. The user's corrections win
// over all of this: a whole word they name takes their pinyin as written, and so does any
// piece of a longer word, before the phrase table is asked.

#include "pinyin/phrases.h"
#include "pinyin/reading_rules.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hemo {

class WordPinyin {
public:
    WordPinyin(PhraseTable phrases, PhraseTable corrections);
    // The phrase table made by `make_phrases` when a word of two or more characters first
    // needs it: a single character is read without it, and a run of single characters (a
    // sheet of them) need not read the whole table at all.
    WordPinyin(std::function<PhraseTable()> make_phrases, PhraseTable corrections);

    // The GBK pinyin line of a GBK word, shaped like pinyin_of_word's: every reading followed
    // by one space, other bytes copied as they are.
    std::string line_of(std::string_view word) const;

    // The same reading a character at a time (GBK), for pinyin set over each character's cell:
    // an r-ending syllable stands for its character and the 儿 after it, which gets an empty
    // syllable, as does a character with no reading.
    std::vector<std::string> syllables_per_character(std::string_view word) const;

private:
    std::vector<ReadUnit> read_units(std::string_view word) const;
    const PhraseTable &phrases() const;

    std::function<PhraseTable()> make_phrases_;  // empty: phrases_ is made already
    mutable std::once_flag phrases_made_;
    mutable PhraseTable phrases_;
    PhraseTable corrections_;
};

// The text of the phrase table built into the program: GBK "word|pinyin" lines.
std::string_view built_in_phrase_table();

// The phrase table built into the program (data/phrase_table.txt, from CC-CEDICT) with the
// user's corrections (pinyin_corrections_path()), made on first use from whichever thread asks
// first. Malformed correction lines are told on stderr then, one line each.
const WordPinyin &word_pinyin();

// word_pinyin().line_of(word).
std::string pinyin_line_of_word(std::string_view word);

// word_pinyin().syllables_per_character(word).
std::vector<std::string> pinyin_syllables_per_character(std::string_view word);

}  // namespace hemo
