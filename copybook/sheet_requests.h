#pragma once
// The sheets a run of words makes: every 20 words one sheet, each with the options of the whole
// run. The desktop preview and hemo-sheets split alike, so both show and print the same sheets.

#include "copybook/print_request.h"
#include "copybook/sheet_pages.h"

#include <string>
#include <vector>

namespace hemo {

// The words in runs of at most `per_sheet`, one run per sheet.
std::vector<std::vector<std::string>> split_into_sheets(const std::vector<std::string> &words, size_t per_sheet);

// One request per sheet of `words`, each a copy of `options` with its sheet's words; dictation
// paper numbers on across sheets, as the dictation reads the words.
std::vector<SheetRequest> sheet_requests(const std::vector<std::string> &words, const SheetRequest &options);

// The sheet options of a print request from the main window (its words are not copied).
SheetRequest sheet_options(const PrintRequest &request);

}  // namespace hemo
