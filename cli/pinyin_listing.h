#pragma once
// hemo-sheets --print-pinyin: each word with the pinyin its row would carry, so a teacher can
// check a list before printing it.

#include "cli/sheets_options.h"
#include "cli/sheets_runner.h"

#include <QTextStream>

namespace hemo {

// Writes "word<TAB>pinyin" a line to `out` for the words of `options` (--words or
// --words-file), in order, and makes no pages.
SheetsExit print_pinyin(const SheetsOptions &options, QTextStream &out, QTextStream &errors);

}  // namespace hemo
