#pragma once
// Turns the dictionary service's answer for one word into the word's meaning text: GBK lines,
// each ending with "<br>". A pure function of the word and the answer's bytes, so that every
// answer shape can be tried without a network.
//
// An answer that embeds the service's data block ("<script>window.xxx = {...}</script>") gives
// one pinyin line and one definition line per reading; any other page is read as ordinary HTML
// for its pinyin block, synonyms, example sentences and translations. Whatever the answer, the
// fallback yields at least the pinyin line: "【" word "】【拼音】" and "<br>".

#include <string>
#include <string_view>

namespace hemo {

// `word` is GBK; `body` is the raw answer, expected to be UTF-8 (other bytes become "?").
std::string parse_meaning_page(std::string_view word, std::string_view body);

struct ParsedMeaning {
    std::string text;         // as parse_meaning_page gives it
    bool recognised = false;  // a pronunciation or a meaning was found, not only the fallback's labels
};

// The same text, and whether the answer held anything of a dictionary page: random bytes or an
// unrelated page give the bare pinyin line and are not recognised.
ParsedMeaning parse_meaning_answer(std::string_view word, std::string_view body);

}  // namespace hemo
