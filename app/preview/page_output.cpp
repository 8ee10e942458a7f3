/*
 * Carries the preview's printing and PDF output through three replaceable hooks, the print dialog,
 * the save dialog and the folder opener, each defaulting to the desktop function defined here.
 * Printing asks the dialog, hands the pages to the printer and passes any failure text to the
 * notifier. Export paths come from the PDF folder, or from the folder last saved into, which is
 * read from and written to the remembered-state INI file. Outcomes reach the user through the
 * notifier, which on success offers a button that opens the folder.
 */
#include "app/preview/page_output.h"

#include "config/folders.h"
#include "output/page_image.h"
#include "output/page_printer.h"
#include "output/pdf_export.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QUrl>

namespace hemo {
namespace {

// Key in the remembered-state file under which ask_save_path keeps the folder last saved into.
const QString save_folder_key = QStringLiteral("preview/save_folder");

}  // namespace

bool show_system_print_dialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // Only an accepted dialog counts; a rejected or closed one returns false, and print_pages
    // stops before anything is printed.
    return dialog.exec() == QDialog::Accepted;
}

QString show_save_dialog(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("另存为"), suggested,
                                        QStringLiteral("PDF 文件 (*.pdf)"));
}

bool open_folder_on_desktop(const QString &folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

PageOutput::PageOutput(Notifier &notifier, QString pdf_folder, PrintDialog dialog)
    : notifier_(notifier), pdf_folder_(std::move(pdf_folder)), dialog_(std::move(dialog))
{
}

QString PageOutput::print_pages(const std::vector<PagePainting> &pages, QWidget *parent)
{
    // Set up before the dialog opens, so the dialog starts from these settings and the user may
    // change them.
    QPrinter printer(QPrinter::HighResolution);
    prepare_printer(printer);
    // A cancelled dialog returns an empty text, the same as a job handed over, and the notifier
    // shows nothing.
    if (!dialog_(printer, parent))
        return {};
    const QString failure = hemo::print_pages(printer, pages);
    if (!failure.isEmpty())
        notifier_.notify(failure);
    return failure;
}

QString PageOutput::export_path(const std::string &export_name) const
{
    // For example, with a.pdf already in the folder, unused_file_path gives a (2).pdf.
    return unused_file_path(pdf_file_path(pdf_folder_, export_name));
}

QString PageOutput::ask_save_path(const std::string &export_name, QWidget *parent)
{
    QSettings state(remembered_state_file(), QSettings::IniFormat);
    // The first time, no folder is stored and the PDF folder is used.
    const QString folder = state.value(save_folder_key, pdf_folder_).toString();
    // Only the file name of the quick-export path goes into the remembered folder, so the
    // suggestion carries any (2) numbering that the PDF folder needed, even when the remembered
    // folder is another one.
    QString path = save_dialog_(parent, QDir(folder).filePath(QFileInfo(export_path(export_name)).fileName()));
    if (path.isEmpty())
        return {};
    // A name typed without the extension gets .pdf; Notes.PDF is left as it is, because the check
    // ignores case.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // Stored only after a choice, so a cancelled dialog keeps the previous folder.
    state.setValue(save_folder_key, QFileInfo(path).absolutePath());
    return path;
}

void PageOutput::report_export(const PdfWriteResult &result, const QString &path, const QString &note)
{
    if (!result.ok) {
        notifier_.notify(result.error);
        return;
    }
    // Where the file went, and the way there: an exported file the user cannot find is of no use.
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    // The note gets a line of its own only when there is one; an empty note adds nothing.
    const QString noted = note.isEmpty() ? QString() : QStringLiteral("\n") + note;
    // The button's lambda captures this, so the PageOutput must outlive any click the notifier can
    // still deliver; the folder is captured by value.
    notifier_.notify(QStringLiteral("导出成功！\n") + QDir::toNativeSeparators(file.absoluteFilePath()) + noted,
                     QStringLiteral("打开文件夹"), [this, folder] {
                         // Without xdg-open or a file manager the click would do nothing at all.
                         if (!folder_opener_(folder))
                             notifier_.notify(QStringLiteral("无法打开文件夹：没有可打开文件夹的程序。\n文件在 ") +
                                              QDir::toNativeSeparators(folder));
                     });
}

}  // namespace hemo
