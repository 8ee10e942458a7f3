#pragma once
// Finds the words in any text a parent pastes: a teacher's message ("周五听写：春晓、眠、闻啼鸟，
// 处处 …", numbered lines, "（一）", full- and half-width punctuation) or a lesson's running text.
// Every character that is not a Chinese character parts words, so numbers, pinyin, Latin letters
// and punctuation are dropped; a run of more than four characters without a separator is cut
// into words by the segmenter. Each word is found once, in the order of its first appearance.

#include "lessons/word_dictionary.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace hemo {

// A pasted text gives at most this many words; the rest is left with a message.
constexpr qsizetype found_words_limit = 2000;
// A run up to this long is taken as one word, as a list entry ("闻啼鸟", "周五听写").
constexpr qsizetype unsegmented_run = 4;

struct FoundWord {
    QString word;
    bool unsure = false;  // a character of it was read from a picture without confidence
};

struct FoundWords {
    QList<FoundWord> words;
    bool bounded = false;  // the text held more words than the limit; the first ones are here

    QStringList texts() const;
};

// `unsure` marks the characters (UTF-16 units of `text`) a picture reader doubted; it may be
// empty or shorter than the text.
FoundWords find_words(const QString &text, const WordDictionary &dictionary, const QList<bool> &unsure = {},
                      qsizetype limit = found_words_limit);

// The message for a bounded result: "只取了前 2000 个字词，其余的没有取。"
QString bounded_words_message(qsizetype limit = found_words_limit);

// Whether `c` is a Chinese character a word is made of (the BMP's unified ideographs).
bool is_chinese_character(QChar c);

}  // namespace hemo
