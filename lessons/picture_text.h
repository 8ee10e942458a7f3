#pragma once
// What a picture reader saw, and the likeliest text in it. The reader reports each character
// with its alternatives (the recognizer's choices and their probabilities); the text takes, for
// each run of Chinese characters, the alternatives whose words are likeliest together: the
// recognizer's probability of each character times the dictionary's probability of the words
// they make. So 晴星 gives way to 蜻蜓 when the recognizer had 蜻 and 蜓 among its choices.

#include "lessons/word_dictionary.h"

#include <QList>
#include <QString>

#include <vector>

namespace hemo {

struct SymbolChoice {
    QString text;
    double probability = 0;  // 0 … 1
};

struct ReadSymbol {
    std::vector<SymbolChoice> choices;  // the recognizer's first choice first; never empty
    bool word_break_before = false;     // a gap, a new line or a word apart before it
};

// The chosen text: characters, with "\n" where words were apart, and the characters that stayed
// unsure (UTF-16 units of `text`).
struct PictureText {
    QString text;
    QList<bool> unsure;
};

// A character below this probability that no word of the dictionary confirms is unsure.
constexpr double sure_probability = 0.6;

PictureText choose_picture_text(const std::vector<ReadSymbol> &symbols, const WordDictionary &dictionary);

}  // namespace hemo
