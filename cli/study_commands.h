#pragma once
// hemo-sheets' study commands: --child NAME --due (the words due today, printed or made into
// sheets), --child NAME --record-results FILE.csv, --child NAME --word-status, and the child's
// review settings (--retention, --max-interval).

#include "cli/sheets_options.h"
#include "cli/sheets_runner.h"
#include "meaning/meaning_source.h"

#include <QString>
#include <QTextStream>

namespace hemo {

// Runs the study command of `options` against the record at `record_path`. Lines of words go to
// `out`, messages to `errors`; sheets of due words go where run_sheets_tool puts them.
SheetsExit run_study_command(const SheetsOptions &options, const QString &record_path,
                             const QString &run_directory, QTextStream &out, QTextStream &errors,
                             const MeaningOptions &meanings = {});

}  // namespace hemo
