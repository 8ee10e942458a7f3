/*
 * Carries the preview's pages out to a printer or a PDF file and reports through the notifier.
 * print_pages sets up a high-resolution printer, asks the injected dialog, then hands the pages to
 * the printing routine and shows any failure. export_pdf builds the file path from the folder and
 * the export name, writes the pages, and shows either the error or the path with a button that
 * opens the folder.
 */
#include "app/page_output.h"

#include "output/page_printer.h"
#include "output/pdf_export.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace hemo {

bool show_system_print_dialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

PageOutput::PageOutput(Notifier &notifier, QString pdf_folder, PrintDialog dialog)
    : notifier_(notifier), pdf_folder_(std::move(pdf_folder)), dialog_(std::move(dialog))
{
}

QString PageOutput::print_pages(const std::vector<PagePainting> &pages, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare_printer(printer);
    // A cancelled dialog returns an empty text, the same as a job handed over, and shows no
    // message.
    if (!dialog_(printer, parent))
        return {};
    // The namespace qualifier reaches the free printing function, which this member of the same
    // name would otherwise hide.
    const QString failure = hemo::print_pages(printer, pages);
    if (!failure.isEmpty())
        notifier_.notify(failure);
    return failure;
}

void PageOutput::export_pdf(const std::vector<QImage> &pages, const std::string &export_name)
{
    const QString path = pdf_file_path(pdf_folder_, export_name);
    const PdfWriteResult result = export_pages_to_pdf(pages, path);
    if (!result.ok) {
        notifier_.notify(result.error);
        return;
    }
    // Where the file went, and the way there: an exported file the user cannot find is of no use.
    const QFileInfo file(path);
    // The folder is captured by value because the button's action runs later, when this call has
    // long returned.
    const QString folder = file.absolutePath();
    notifier_.notify(QStringLiteral("导出成功！\n") + QDir::toNativeSeparators(file.absoluteFilePath()),
                     QStringLiteral("打开文件夹"), [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}

void PageOutput::report_pages_not_ready()
{
    notifier_.notify(QStringLiteral("页面尚未生成完毕，请稍候再试。"));
}

}  // namespace hemo
