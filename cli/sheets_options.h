#pragma once
// The command line of hemo-sheets, the batch tool that composes copybook sheets without a window.

#include "copybook/sheet_options.h"
#include "strokes/stroke_matcher.h"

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
    // --no-tracing, --no-pinyin, --pinyin-per-character, --kind (or --strokes), --tracing-copies
    // (0 to 11, or all), --hollow, --count-cells: how page 1 of each sheet looks
    SheetOptions sheet;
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
    // as sheets), --record-results FILE.csv, --export-results FILE.csv or --word-status (each
    // word's schedule); --as-of YYYY-MM-DD asks about another day than today; --retention and
    // --max-interval change the child's review settings (0 leaves them).
    QString child;
    bool due = false;
    QString record_results;
    QString export_results;
    bool word_status = false;
    QString as_of;
    double retention = 0;
    int max_interval = 0;

    bool changes_settings() const { return retention > 0 || max_interval > 0; }
    bool wants_study() const
    {
        return due || !record_results.isEmpty() || !export_results.isEmpty() || word_status || changes_settings();
    }

    // --check-writing FILE.json: check a character drawn stroke by stroke, make no sheets;
    // --leniency: how strictly, 宽松|loose, 标准|normal (default), 严格|strict.
    QString check_writing;
    QString leniency_text;
    Leniency leniency = Leniency::normal;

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
