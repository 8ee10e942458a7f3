#pragma once
// Sheets with page 2, as `hemo-sheets --meanings --offline` makes them: the program's own split
// into sheets of 20 words, and page 2 from its offline data, so no service is asked.

#include "copybook/sheet_pages.h"

#include <QStringList>

#include <vector>

namespace hemo::test {

std::vector<SheetRequest> sheets_with_offline_meanings(const QStringList &words);

}  // namespace hemo::test
