#pragma once
// What the study record accepts as a word: text from outside (a browser, an imported file) is
// checked before it is stored, so a word never turns into a spreadsheet formula when the record
// is exported, and never breaks a line or a field of a file made from it.

#include <QString>

namespace hemo {

// The longest word the record keeps, in characters.
inline constexpr int record_word_max_length = 32;

// Empty when `word` may be recorded as it is; else why not, in Chinese for the user.
QString record_word_problem(const QString &word);

}  // namespace hemo
