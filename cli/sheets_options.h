#pragma once
// The command line of hemo-sheets, the batch tool that composes copybook sheets without a window.

#include <QString>
#include <QStringList>

#include <optional>

namespace hemo {

struct SheetsOptions {
    QString words;        // --words: as typed into the main window's edit box
    QString words_file;   // --words-file: words separated by commas or line breaks
    QString pdf_path;     // --pdf: empty means pdf/<export name>.pdf beside the program
    QString png_dir;      // --png-dir: also write every page as PNG there
    bool tracing = true;
    bool show_pinyin = true;
    bool lookup_meanings = false;
    bool offline = false;  // --offline: meanings from the cache only, no network
    bool help = false;
    bool print_pinyin = false;  // --print-pinyin: "word<TAB>pinyin" lines on stdout, no pages
};

struct ParsedSheetsOptions {
    std::optional<SheetsOptions> options;  // nothing on a usage error
    QString error;                         // what is wrong with the command line
};

// Parses the arguments after the program name.
ParsedSheetsOptions parse_sheets_options(const QStringList &arguments);

QString sheets_usage();

}  // namespace hemo
