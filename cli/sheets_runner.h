#pragma once
// Runs hemo-sheets: composes every sheet, writes the PDF and, when asked, the PNG pages.

#include "cli/sheets_options.h"
#include "meaning/meaning_source.h"

#include <QTextStream>

namespace hemo {

enum SheetsExit { sheets_done = 0, sheets_failed = 1, sheets_usage_error = 2 };

// `run_directory` is the program's folder, which decides where the PDF goes when no --pdf is given
// (see pdf_export_folder). Messages go to `errors`. With --meanings, `meanings` says where they
// come from (--offline is applied on top).
SheetsExit run_sheets(const SheetsOptions &options, const QString &run_directory, QTextStream &errors,
                      const MeaningOptions &meanings = {});

}  // namespace hemo
