#pragma once
// Cuts a run of Chinese characters written without separators into words: of every way to cut
// it into known words (and single characters), the one whose words are likeliest together, the
// maximum-probability path through the graph of the run's dictionary words.

#include "lessons/word_dictionary.h"

#include <QStringList>
#include <QStringView>

namespace hemo {

QStringList segment_run(QStringView run, const WordDictionary &dictionary);

}  // namespace hemo
