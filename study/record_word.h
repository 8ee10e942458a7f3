#pragma once
// What a word in the study record may be. A word is text a child writes: one that starts like a
// spreadsheet formula (= + - @) or holds tabs, line breaks or control characters is no word,
// and kept in the record it would reach a teacher's spreadsheet through the CSV export.

#include <QString>

namespace hemo {

// The longest word the record keeps, in characters.
inline constexpr int record_word_max_characters = 32;

// Empty when `word` (already trimmed) may enter the record; else the reason, in Chinese, e.g.
// "字词“=1+1”以“=”开头，不是字词（电子表格会把它当作公式）".
QString record_word_problem(const QString &word);

// Whether a cell that starts with `text` would be taken by a spreadsheet program as a formula.
bool starts_like_formula(const QString &text);

}  // namespace hemo
