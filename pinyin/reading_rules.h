#pragma once
// Readings a character takes from the characters around it, where neither the phrase table nor
// a character's everyday reading can know them:
// - a 儿 ending the word joins the syllable before as "r" (花儿 huār, 月牙儿 yuè yár), unless the
//   word ends in one where 儿 is a full syllable (女儿, 婴儿, 幼儿; 儿 naming a person: 健儿,
//   幸运儿, 弄潮儿) or the phrase table read it;
// - a doubled adjective before 的 or 地 takes its adjective reading (长长的 cháng, 重重的 zhòng);
// - a measure word after a numeral, 几 or 两 takes its measure reading (两行泪 háng, 一宿 xiǔ,
//   一场雨 cháng for a spell of weather or illness, 一担水 dàn), except in the named set uses
//   (一行人 xíng);
// - a doubled pair AABB the phrase table does not read says its base word's syllables with
//   their full tones (清清楚楚 qīng qīng chǔ chǔ, 干干净净 gān gān jìng jìng);
// - a measure word said twice after 一 is counted both times (一行行 yì háng háng);
// - a verb before an object the dictionary lists for it takes the verb reading (数星星 shǔ,
//   背书包 bēi, 削苹果 xiāo, 系鞋带 jì, 钉扣子 dìng, 屏住呼吸 bǐng), also with a result between
//   (系好鞋带, 背着书包), but not after a numeral or a demonstrative (一种花 zhǒng) nor ending a
//   word (请教 jiào); said twice, it reads alike (数一数 shǔ yi shǔ);
//   累累 of fruit hanging in clusters is léi léi;
// - 不 between a verb and its complement is light (看不见 kàn bu jiàn, 走不了 zǒu bu liǎo);
// - 一 that names the first of a series keeps yī (一楼, 一等奖, 独一无二).
// The user's own pinyin is never changed.

#include "pinyin/phrases.h"

#include <string>
#include <string_view>
#include <vector>

namespace hemo {

// One syllable of a word and the characters it reads, in order, covering the whole word.
struct ReadUnit {
    std::string_view characters;   // GBK: one character, a character with its joined 儿, or bytes
    std::string reading;           // GBK pinyin; empty: the characters are printed as they are
    bool fixed = false;            // the user's own pinyin, or a reading printed as it stands
    bool from_phrase = false;      // read from a word of the phrase table
    std::string_view phrase = {};  // that word; empty when not read from one
};

// Applies the rules above to the units of one word, before 一 and 不 change their tone;
// `phrases` gives the base words of doubled words.
void apply_context_rules(std::vector<ReadUnit> &units, const PhraseTable &phrases);

}  // namespace hemo
