#pragma once
// 组词: the most common words that hold a character, most frequent first, from
// data/common_words.txt (made by tools/make_common_words.py from CC-CEDICT's words ranked by
// jieba's word frequencies), compiled in.

#include <QString>
#include <QStringList>

namespace hemo {

// Up to six words holding `character`: two-character words first, most frequent first, then
// words of three or four characters; empty for characters the data lacks. The table is read
// on first use; any thread may ask.
QStringList common_words(char32_t character);

}  // namespace hemo
