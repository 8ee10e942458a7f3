/*
 * Sets up a printer for A4 landscape and prints a list of page paintings as one job. Each page is
 * drawn with the same transform onto the printer's viewport. Errors come back as a message, and an
 * empty string means success or nothing to print.
 */
#include "output/page_printer.h"

#include "output/print_queues.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace hemo {
namespace {

// Top-left of the printable area, as large as it allows.
QTransform page_to_printable_area(const QRect &area)
{
    // The smaller ratio keeps the whole page inside the area with its proportions. For an area
    // 7016 by 4000 the ratios are 2.0 and about 1.61, so the scale is 1.61.
    const qreal scale = std::min(qreal(area.width()) / page_width, qreal(area.height()) / page_height);
    return QTransform::fromTranslate(area.left(), area.top()).scale(scale, scale);
}

// Only a job for a print queue goes to the print system; a PDF printer writes its file.
bool hands_job_to_print_system(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

}  // namespace

QString print_job_name()
{
    return QStringLiteral("未命名打印作业");
}

void prepare_printer(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(print_job_name());
}

QString print_pages(QPrinter &printer, const std::vector<PagePainting> &pages)
{
    if (pages.empty())
        return {};
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("打印失败：无法开始打印作业。");
    const QTransform placement = page_to_printable_area(painter.viewport());
    for (size_t i = 0; i < pages.size(); ++i) {
        // Every page after the first needs a new sheet. On failure the painter is ended first so
        // the job is closed.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return QStringLiteral("打印失败：无法开始第%1页。").arg(i + 1);
        }
        // The transform is reset for each page, since a painting may leave its own transform on
        // the painter.
        painter.setTransform(placement);
        pages[i](painter);
    }
    if (!painter.end())
        return QStringLiteral("打印失败：无法完成打印作业。");
    // Only a job sent to a print queue can be refused by the print system; output to a file is
    // complete once the painter ends.
    if (!hands_job_to_print_system(printer))
        return {};
    if (const QString refusal = print_system_refusal(); !refusal.isEmpty())
        return QStringLiteral("打印失败：打印系统拒绝了打印作业（%1）。").arg(refusal);
    return {};
}

}  // namespace hemo
