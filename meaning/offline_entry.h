#pragma once
// The entry page 2 shows for a word the dictionary did not answer, composed from data the
// program ships, in the layout of a dictionary entry: the word's pinyin line (marked "（离线）"
// in small grey text, so a parent knows it is not the dictionary's), then one line per
// distinct character with its radical, stroke count, structure and up to five common words holding it.
//
// 近义词 and 反义词 are not given: no licensed source of them ships with the program.

#include <optional>
#include <string>
#include <string_view>

namespace hemo {

inline constexpr int offline_words_per_character = 5;

// The offline entry of a GBK word as a meaning text (GBK, "<br>" line ends), or nothing when
// the shipped data knows none of its characters.
std::optional<std::string> offline_meaning(std::string_view word);

}  // namespace hemo
