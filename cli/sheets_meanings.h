#pragma once
// Page 2 of every sheet for hemo-sheets: the meanings of all sheets' words looked up with the
// same code as the preview (cache first, then the service, side by side), with progress lines.

#include "meaning/meaning_lookups.h"
#include "meaning/meaning_source.h"

#include <QTextStream>

#include <string>
#include <vector>

namespace hemo {

// The meaning texts of each sheet, in sheet order. Prints "查询字词意思 n/m" lines as lookups
// finish and, when some failed, how many and why (lookup_summary). Runs before any sheet is
// composed, so nothing else writes to `errors` meanwhile.
std::vector<MeaningTexts> look_up_sheet_meanings(const std::vector<std::vector<std::string>> &sheets,
                                                 const MeaningOptions &options, QTextStream &errors);

}  // namespace hemo
