#pragma once
// Prints composed pages as one job, painted as vectors at the printer's own resolution.

#include "output/page_painting.h"

#include <QString>

#include <vector>

class QPrinter;

namespace hemo {

// The job name every print job carries.
QString print_job_name();

// Sets A4 landscape and the job name on a printer, before the print dialog is shown.
void prepare_printer(QPrinter &printer);

// Prints the pages as one job, one sheet each in order, each page's 3508 x 2480 coordinates
// scaled to the printable area with the aspect ratio kept. Returns an empty text when the job
// was handed to the print system, else why printing failed, for the user.
QString print_pages(QPrinter &printer, const std::vector<PagePainting> &pages);

}  // namespace hemo
