/*
 * Sends a hemo-sheets run to a printer. print_queue_for turns the --print name into a queue, or
 * reports why none fits. print_sheets then gathers every sheet's vector pages into one ordered
 * list and prints them as a single job, reporting any failure on `errors`.
 */
#include "cli/sheets_printing.h"

#include "output/page_printer.h"
#include "output/print_queues.h"

#include <QPrinter>

namespace hemo {

std::optional<QString> print_queue_for(const QString &wanted, QTextStream &errors)
{
    const QueueChoice choice = choose_print_queue(wanted);
    if (!choice.error.isEmpty()) {
        errors << choice.error << QLatin1Char('\n');
        return std::nullopt;
    }
    return choice.name;
}

SheetsExit print_sheets(const std::vector<SheetRequest> &sheets, const QString &queue, QTextStream &errors)
{
    // Every page is gathered before printing, so the job holds the sheets in order.
    std::vector<PagePainting> pages;
    for (const SheetRequest &sheet : sheets)
        for (PagePainting &page : sheet_vector_pages(sheet))
            pages.push_back(std::move(page));
    QPrinter printer(QPrinter::HighResolution);
    // The queue first: a new printer keeps the orientation but may change the paper.
    printer.setPrinterName(queue);
    prepare_printer(printer);
    if (const QString failure = print_pages(printer, pages); !failure.isEmpty()) {
        errors << failure << QLatin1Char('\n');
        return sheets_failed;
    }
    // The page count is that of all sheets together, not per sheet.
    errors << QStringLiteral("已送往打印机 %1：%2 页\n").arg(queue).arg(pages.size());
    return sheets_done;
}

}  // namespace hemo
