#pragma once
// The preview's output operations: printing the pages, where an exported PDF goes, and the
// messages about both.

#include "app/common/notifier.h"
#include "output/page_painting.h"
#include "output/pdf_writer.h"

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

// Asks where to save a PDF, starting from `suggested` (a full path); empty means cancelled.
using SaveDialog = std::function<QString(QWidget *parent, const QString &suggested)>;
QString show_save_dialog(QWidget *parent, const QString &suggested);

// Opens `folder` in the desktop's file manager; false when nothing could open it.
using FolderOpener = std::function<bool(const QString &folder)>;
bool open_folder_on_desktop(const QString &folder);

class PageOutput {
public:
    // `pdf_folder` is where exported PDFs go (made when missing); `dialog` stands in for the print
    // dialog in tests.
    PageOutput(Notifier &notifier, QString pdf_folder, PrintDialog dialog = show_system_print_dialog);

    // One print job, the pages in order, after the print dialog; a cancelled dialog prints nothing.
    // Returns an empty text when the job was handed over or the dialog cancelled, otherwise why
    // printing failed, which the notifier shows too.
    QString print_pages(const std::vector<PagePainting> &pages, QWidget *parent);

    // Where the quick export writes: <pdf folder>/<export_name>.pdf, or "<export_name> (2).pdf"
    // and so on when that is taken.
    QString export_path(const std::string &export_name) const;
    // 另存为…: the save dialog, opened on the folder saved into last (the PDF folder the first
    // time) with <export_name>.pdf; the chosen folder is remembered. Empty when cancelled.
    QString ask_save_path(const std::string &export_name, QWidget *parent);
    void set_save_dialog(SaveDialog dialog) { save_dialog_ = std::move(dialog); }
    void set_folder_opener(FolderOpener opener) { folder_opener_ = std::move(opener); }

    // Says how an export to `path` went: on success the full path and a button that opens the
    // folder (saying so when no program can open it), and `note` on a line of its own; else why
    // it failed.
    void report_export(const PdfWriteResult &result, const QString &path, const QString &note = {});

private:
    Notifier &notifier_;
    QString pdf_folder_;
    PrintDialog dialog_;
    SaveDialog save_dialog_ = show_save_dialog;
    FolderOpener folder_opener_ = open_folder_on_desktop;
};

}  // namespace hemo
