#pragma once
// The command line of hemo-sheets, the batch tool that composes copybook sheets without a window.

#include "copybook/sheet_kind.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace hemo {

struct SheetsOptions {
    QString words;        // --words: as typed into the main window's edit box
    QString words_file;   // --words-file: words separated by commas or line breaks
    QString pdf_path;     // --pdf: empty means pdf/<export name>.pdf beside the program
    QString png_dir;      // --png-dir: also write every page as PNG there
    QString print_queue;  // --print: print the sheets to this queue ("default": the default queue)
    int png_dpi = 300;    // --png-dpi: the PNGs' resolution; others than 300 are painted at it
    bool tracing = true;
    bool show_pinyin = true;
    bool pinyin_per_character = false;  // --pinyin-per-character: each syllable over its cell
    bool lookup_meanings = false;
    bool raster = false;  // --raster: one JPEG picture per PDF page instead of vector pages
    bool offline = false;  // --offline: meanings from the cache only, no network
    bool help = false;
    bool print_pinyin = false;  // --print-pinyin: "word<TAB>pinyin" lines on stdout, no pages
    // --print-strokes: "character<TAB>strokes<TAB>radical<TAB>stroke names" lines, no pages
    bool print_strokes = false;
    // --dictation-audio: write the word-by-word dictation there as WAV (local voice); the
    // sheets are then made only when --pdf or --png-dir asks for them too.
    QString dictation_audio;
    int dictation_repeat = 2;            // --dictation-repeat: readings of each word
    double dictation_pause_seconds = 5;  // --dictation-pause: silence between words
    int dictation_speed = 1;             // --dictation-speed: 1 (slowest) to 5
    // The study record: --child NAME with --due (the words due today, as lines or, with --pdf,
    // as sheets), --record-results FILE.csv or --export-results FILE.csv.
    QString child;
    bool due = false;
    QString record_results;
    QString export_results;

    bool wants_study() const { return due || !record_results.isEmpty() || !export_results.isEmpty(); }

    SheetKind kind = SheetKind::trace;  // --kind: a kind's name or its ASCII alias; --strokes: 笔顺
    int tracing_copies = -1;            // --tracing-copies: 0 to 11, or all (-1)
    bool hollow = false;                // --hollow: tracing copies as thin outlines
    bool count_cells = false;           // --count-cells: dictation paper frames each word's cells

    bool wants_sheets() const
    {
        return dictation_audio.isEmpty() || !pdf_path.isEmpty() || !png_dir.isEmpty() || !print_queue.isEmpty();
    }
};

struct ParsedSheetsOptions {
    std::optional<SheetsOptions> options;  // nothing on a usage error
    QString error;                         // what is wrong with the command line
};

// Parses the arguments after the program name.
ParsedSheetsOptions parse_sheets_options(const QStringList &arguments);

QString sheets_usage();

}  // namespace hemo
