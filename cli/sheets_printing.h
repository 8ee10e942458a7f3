#pragma once
// hemo-sheets --print: every page of every sheet as one print job to a named queue.

#include "cli/sheets_runner.h"
#include "copybook/sheet_pages.h"

#include <QString>
#include <QTextStream>

#include <optional>
#include <vector>

namespace hemo {

// The queue --print names ("default": the default queue), or nothing after saying on `errors`
// why none fits and which queues there are.
std::optional<QString> print_queue_for(const QString &wanted, QTextStream &errors);

// Prints the sheets' pages in order as one job to `queue`; the job is handed over when it returns.
SheetsExit print_sheets(const std::vector<SheetRequest> &sheets, const QString &queue, QTextStream &errors);

}  // namespace hemo
