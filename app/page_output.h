#pragma once
// The preview's output operations: printing the composed pages and exporting them as PDF.

#include "app/notifier.h"
#include "output/page_painting.h"

#include <QImage>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace hemo {

// Asks the user where and how to print, like the system print dialog; false means cancelled.
using PrintDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
bool show_system_print_dialog(QPrinter &printer, QWidget *parent);

class PageOutput {
public:
    // `pdf_folder` is where exported PDFs go (made when missing); `dialog` stands in for the print
    // dialog in tests.
    PageOutput(Notifier &notifier, QString pdf_folder, PrintDialog dialog = show_system_print_dialog);

    // One print job, the pages in order, after the print dialog; a cancelled dialog prints nothing.
    // Returns an empty text when the job was handed over or the dialog cancelled, otherwise why
    // printing failed, which the notifier shows too.
    QString print_pages(const std::vector<PagePainting> &pages, QWidget *parent);

    // Writes the pages into <pdf folder>/<export_name>.pdf and says how it went: on success the full path
    // and a button that opens the folder.
    void export_pdf(const std::vector<QImage> &pages, const std::string &export_name);

    // Why nothing is output yet: the pages are still being composed.
    void report_pages_not_ready();

private:
    Notifier &notifier_;
    QString pdf_folder_;
    PrintDialog dialog_;
};

}  // namespace hemo
