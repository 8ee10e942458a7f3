#pragma once
// hemo-sheets --print-strokes: each distinct character of the words with its stroke count,
// radical and stroke names, for checking a lesson before printing its 笔顺 sheet.

#include "cli/sheets_options.h"
#include "cli/sheets_runner.h"

#include <QTextStream>

namespace hemo {

// Writes "character<TAB>strokes<TAB>radical<TAB>names separated by spaces" a line to `out`, one
// line per distinct character in order of first appearance. A character without stroke data
// gets "无笔顺数据" in place of the names; one without facts, empty count and radical.
SheetsExit print_strokes(const SheetsOptions &options, QTextStream &out, QTextStream &errors);

} // namespace hemo
