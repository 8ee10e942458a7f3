#pragma once
// Prints composed page pictures as one job.

#include <QImage>
#include <QString>

#include <vector>

class QPrinter;

namespace hemo {

// The job name every print job carries.
QString print_job_name();

// Sets A4 landscape and the job name on a printer, before the print dialog is shown.
void prepare_printer(QPrinter &printer);

// Prints the pictures as one job, one sheet each in order, every picture scaled to fill the
// printable area with its aspect ratio kept. Returns false when the printer could not start.
bool print_pictures(QPrinter &printer, const std::vector<QImage> &pictures);

}  // namespace hemo
