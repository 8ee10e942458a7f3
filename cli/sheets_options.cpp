/*
 * Turns the arguments after the program name into a SheetsOptions, or into a usage error that
 * carries no options. Each argument is tried in turn as a text option, then a ranged number, then
 * --kind, then a flag, then the --no-tracing, --no-pinyin and --strokes switches. A value comes
 * either after the first "=" of the same argument or as the next argument. Once every argument is
 * stored, rules that join options are checked in a fixed order: --help wins outright, then --print
 * against file outputs, study options, writing-check options and the word source. The first
 * problem found ends parsing.
 */
#include "cli/sheets_options.h"

#include "copybook/copybook_page.h"
#include "study/word_schedule.h"

#include <QDate>

#include <cmath>
#include <functional>

namespace hemo {
namespace {

// Options that take a value, and where the value goes.
QString *value_target(SheetsOptions &options, const QString &name)
{
    // Returns a pointer into `options`, so the caller can store any text value the same way
    // without knowing which field it is.
    if (name == QStringLiteral("--words"))
        return &options.words;
    if (name == QStringLiteral("--words-file"))
        return &options.words_file;
    if (name == QStringLiteral("--pdf"))
        return &options.pdf_path;
    if (name == QStringLiteral("--png-dir"))
        return &options.png_dir;
    if (name == QStringLiteral("--print"))
        return &options.print_queue;
    if (name == QStringLiteral("--dictation-audio"))
        return &options.dictation_audio;
    if (name == QStringLiteral("--child"))
        return &options.child;
    if (name == QStringLiteral("--record-results"))
        return &options.record_results;
    if (name == QStringLiteral("--as-of"))
        return &options.as_of;
    if (name == QStringLiteral("--check-writing"))
        return &options.check_writing;
    if (name == QStringLiteral("--leniency"))
        return &options.leniency_text;
    if (name == QStringLiteral("--export-results"))
        return &options.export_results;
    // nullptr is not an error: it lets parse_sheets_options go on to try the name as a number,
    // --kind or a flag.
    return nullptr;
}

// Numeric options: the range allowed and where the number goes.
struct NumberOption {
    // Inclusive bounds: a value equal to low or high is taken.
    double low, high;
    // When set, a value with a fraction is refused: "2.5" fails, while "3.0" passes and is stored
    // as 3 by the int() in the store lambda.
    bool whole;
    // Each lambda holds a reference to the SheetsOptions that number_option was given, so it must
    // run while that object lives, as it does within one parse.
    std::function<void(double)> store;
};

// std::nullopt means the name is not a numeric option, and the caller tries --kind and the flags
// next.
std::optional<NumberOption> number_option(SheetsOptions &options, const QString &name)
{
    if (name == QStringLiteral("--dictation-repeat"))
        return NumberOption{1, 20, true, [&options](double v) { options.dictation_repeat = int(v); }};
    if (name == QStringLiteral("--dictation-pause"))
        return NumberOption{0, 600, false, [&options](double v) { options.dictation_pause_seconds = v; }};
    if (name == QStringLiteral("--png-dpi"))
        return NumberOption{72, 600, true, [&options](double v) { options.png_dpi = int(v); }};
    if (name == QStringLiteral("--dictation-speed"))
        return NumberOption{1, 5, true, [&options](double v) { options.dictation_speed = int(v); }};
    if (name == QStringLiteral("--retention"))
        return NumberOption{retention_min, retention_max, false,
                            [&options](double v) { options.retention = v; }};
    if (name == QStringLiteral("--max-interval"))
        return NumberOption{max_interval_min, max_interval_max, true,
                            [&options](double v) { options.max_interval = int(v); }};
    // One cell of each row is kept out of the range, so at most copybook_cells_per_row - 1 grey
    // copies fit; the word "all" is caught by the caller before this range is applied.
    if (name == QStringLiteral("--tracing-copies"))
        return NumberOption{0, copybook_cells_per_row - 1, true,
                            [&options](double v) { options.sheet.tracing_copies = int(v); }};
    return std::nullopt;
}

// Empty text when the value was taken, else what is wrong with it.
QString store_number(const NumberOption &option, const QString &name, const QString &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // "nan" and "inf" read as numbers, but no range holds them (and NaN fails every comparison).
    if (!ok || !std::isfinite(number) || number < option.low || number > option.high ||
        (option.whole && number != std::floor(number)))
        return QStringLiteral("%1 takes a %2 from %3 to %4")
            .arg(name, option.whole ? QStringLiteral("whole number") : QStringLiteral("number"))
            .arg(option.low)
            .arg(option.high);
    // The value is stored only after every check passes, so a refused value leaves the field as it
    // was. For example, "--png-dpi 50" yields "--png-dpi takes a whole number from 72 to 600".
    option.store(number);
    return {};
}

// Flags take no value. The caller refuses an inline form such as --hollow=1, which then ends as an
// unknown argument.
bool *flag_target(SheetsOptions &options, const QString &name)
{
    // Both spellings set the same field, so giving either one, or both, is the same.
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h"))
        return &options.help;
    if (name == QStringLiteral("--meanings"))
        return &options.lookup_meanings;
    if (name == QStringLiteral("--raster"))
        return &options.raster;
    if (name == QStringLiteral("--offline"))
        return &options.offline;
    if (name == QStringLiteral("--print-pinyin"))
        return &options.print_pinyin;
    if (name == QStringLiteral("--due"))
        return &options.due;
    if (name == QStringLiteral("--word-status"))
        return &options.word_status;
    if (name == QStringLiteral("--hollow"))
        return &options.sheet.hollow;
    if (name == QStringLiteral("--count-cells"))
        return &options.sheet.count_cells;
    if (name == QStringLiteral("--print-strokes"))
        return &options.print_strokes;
    if (name == QStringLiteral("--pinyin-per-character"))
        return &options.sheet.pinyin_per_character;
    return nullptr;
}

// The study commands name a child and bring their own words.
QString study_options_error(const SheetsOptions &options)
{
    // Named in several messages below, so that each one lists every command that counts as study.
    const QString commands = QStringLiteral(
        "--due, --record-results, --export-results, --word-status, --retention or --max-interval");
    // Without a study command, --child or --as-of given alone is refused, because no command would
    // read it.
    if (!options.wants_study())
        return options.child.isEmpty() && options.as_of.isEmpty()
                   ? QString()
                   : QStringLiteral("--child and --as-of go with %1").arg(commands);
    // A name made only of spaces counts as missing.
    if (options.child.trimmed().isEmpty())
        return QStringLiteral("%1 need --child NAME").arg(commands);
    // The four commands count 0 or 1 each, so a pair such as --due with --word-status is refused.
    // The settings changes (--retention, --max-interval) are not counted and may join any one of
    // them.
    if (int(options.due) + int(!options.record_results.isEmpty()) + int(options.word_status) +
            int(!options.export_results.isEmpty()) > 1)
        return QStringLiteral("give one of --due, --record-results, --export-results or --word-status");
    // Study commands take their words from the child's record, so a word source given as well is
    // refused.
    if (!options.words.isEmpty() || !options.words_file.isEmpty())
        return QStringLiteral("%1 take no --words or --words-file").arg(commands);
    // --as-of with --record-results, --export-results or a settings change alone is refused.
    if (!options.as_of.isEmpty() && !options.due && !options.word_status)
        return QStringLiteral("--as-of goes with --due or --word-status");
    // Only the ISO form YYYY-MM-DD is read; another form, or a day that does not exist, fails
    // isValid.
    if (!options.as_of.isEmpty() && !QDate::fromString(options.as_of, Qt::ISODate).isValid())
        return QStringLiteral("--as-of takes a date YYYY-MM-DD, not %1").arg(options.as_of);
    return {};
}

// The writing check reads a drawing, not words; its leniency has three names.
QString writing_options_error(SheetsOptions &options)
{
    // Takes options by non-const reference because the parsed leniency is stored here. It must
    // therefore run before the options are returned.
    if (!options.leniency_text.isEmpty()) {
        const std::optional<Leniency> leniency = leniency_from_name(options.leniency_text);
        if (!leniency)
            return QStringLiteral("--leniency takes 宽松|loose, 标准|normal or 严格|strict, not %1")
                .arg(options.leniency_text);
        // The name is checked first, so a misspelt name is reported even when --check-writing is
        // also missing.
        if (options.check_writing.isEmpty())
            return QStringLiteral("--leniency goes with --check-writing");
        // The only place options.leniency changes; without --leniency it stays at its default.
        options.leniency = *leniency;
    }
    // Study options are refused through wants_study, which also counts a settings change such as
    // --retention.
    if (!options.check_writing.isEmpty() &&
        (!options.words.isEmpty() || !options.words_file.isEmpty() || options.wants_study()))
        return QStringLiteral("--check-writing takes no --words, --words-file or study options");
    return {};
}

// An empty options value with the message. Each caller returns this at once, so parsing stops at
// the first problem.
ParsedSheetsOptions usage_error(const QString &error)
{
    return {std::nullopt, error};
}

// Empty text when the kind was taken, else what is wrong with it.
QString store_kind(SheetsOptions &options, const QString &value)
{
    // The value goes straight to sheet_kind_from_name, which decides whether both the name and the
    // alias spellings are taken.
    const std::optional<SheetKind> kind = sheet_kind_from_name(value);
    if (!kind) {
        QStringList allowed;
        // The allowed list is built from all_sheet_kinds as name|alias pairs, so the message names
        // every kind the program knows.
        for (SheetKind each : all_sheet_kinds())
            allowed << sheet_kind_name(each) + QLatin1Char('|') + sheet_kind_alias(each);
        return QStringLiteral("--kind takes one of %1, not %2").arg(allowed.join(QStringLiteral(", ")), value);
    }
    // This shares sheet.kind with --strokes, so whichever of the two comes last on the command
    // line wins.
    options.sheet.kind = *kind;
    return {};
}

}  // namespace

// Options are stored as they come, and a repeated option overwrites its earlier value. The rules
// that join options run only after the loop.
ParsedSheetsOptions parse_sheets_options(const QStringList &arguments)
{
    SheetsOptions options;
    // `i` also advances inside the body when an option takes the next argument as its value.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        QString value;
        // Only the first "=" splits the argument, so --words=a=b gives the name --words and the
        // value a=b.
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // equals > 0 together with the "--" prefix means a bare argument such as "x=y" or a short
        // "-h=..." keeps its "=" and is matched whole, ending as unknown.
        const bool inline_value = name.startsWith(QStringLiteral("--")) && equals > 0;
        if (inline_value) {
            // An inline value may be empty, as in --pdf=; the empty-value check below refuses it
            // like a separate empty argument.
            value = name.mid(equals + 1);
            name = name.left(equals);
        }
        // The order of these checks matters only for names found in no table: each table holds
        // different names.
        if (QString *target = value_target(options, name)) {
            if (!inline_value) {
                // A value option given as the last argument has nothing left to take.
                if (i + 1 >= arguments.size())
                    return usage_error(QStringLiteral("%1 needs a value").arg(name));
                // The next argument becomes the value even when it starts with "--", so "--pdf
                // --raster" names a file "--raster".
                value = arguments[++i];
            }
            // An empty queue, file or name would silently mean "not given" and do something else.
            if (value.isEmpty() && name != QStringLiteral("--words"))
                return usage_error(QStringLiteral("%1 needs a value, not an empty text").arg(name));
            *target = value;
        } else if (const std::optional<NumberOption> number = number_option(options, name)) {
            // The same reading of the value as for text options, repeated for each kind that takes
            // one.
            if (!inline_value) {
                if (i + 1 >= arguments.size())
                    return usage_error(QStringLiteral("%1 needs a value").arg(name));
                value = arguments[++i];
            }
            // "all" is tested before the number, so it escapes the 0-to-(copybook_cells_per_row -
            // 1) range and stores all_tracing_copies directly.
            if (name == QStringLiteral("--tracing-copies") && value == QStringLiteral("all"))
                options.sheet.tracing_copies = all_tracing_copies;
            else if (const QString error = store_number(*number, name, value); !error.isEmpty())
                return usage_error(name == QStringLiteral("--tracing-copies") ? error + QStringLiteral(", or all")
                                                                               : error);
        } else if (name == QStringLiteral("--kind")) {
            // --kind reads its value like the options above, but its check is against the known
            // kind names, not a range.
            if (!inline_value) {
                if (i + 1 >= arguments.size())
                    return usage_error(QStringLiteral("%1 needs a value").arg(name));
                value = arguments[++i];
            }
            // A refused kind leaves sheet.kind as it was, but parsing stops at once anyway.
            if (const QString error = store_kind(options, value); !error.isEmpty())
                return usage_error(error);
        } else if (bool *flag = flag_target(options, name); flag && !inline_value) {
            *flag = true;
        } else if (name == QStringLiteral("--no-tracing") && !inline_value) {
            // --no-tracing and --no-pinyin can only switch off; no option turns them back on.
            options.sheet.tracing = false;
        } else if (name == QStringLiteral("--no-pinyin") && !inline_value) {
            options.sheet.show_pinyin = false;
        } else if (name == QStringLiteral("--strokes") && !inline_value) {
            // A later --kind overrides this, and a later --strokes overrides an earlier --kind.
            options.sheet.kind = SheetKind::strokes;
        } else {
            // Reports the argument exactly as given, including any "=value", so --hollow=1 is
            // shown whole.
            return usage_error(QStringLiteral("unknown argument: %1").arg(arguments[i]));
        }
    }
    // --help skips every rule that joins options, so the usage can be shown even next to a bad
    // combination.
    if (options.help)
        return {options, {}};
    // --print sends vector pages to a queue and writes no files, so file outputs and --raster
    // cannot join it.
    if (!options.print_queue.isEmpty() && (!options.pdf_path.isEmpty() || !options.png_dir.isEmpty() || options.raster))
        return usage_error(QStringLiteral("--print goes without --pdf, --png-dir and --raster"));
    // Study rules run before the writing rules, so a run that mixes both reports the study problem
    // first.
    if (const QString error = study_options_error(options); !error.isEmpty())
        return usage_error(error);
    // This call can also set options.leniency, which is why it runs before any of the returns
    // below.
    if (const QString error = writing_options_error(options); !error.isEmpty())
        return usage_error(error);
    // A writing check needs no words; writing_options_error has already refused words given with
    // it.
    if (!options.check_writing.isEmpty())
        return {options, {}};
    // Study commands bring their own words; study_options_error has already refused --words and
    // --words-file with them.
    if (options.wants_study())
        return {options, {}};
    // Equal emptiness means both were given or neither. "--words" with an empty value passed the
    // empty-value check above but counts as not given here.
    if (options.words.isEmpty() == options.words_file.isEmpty())
        return usage_error(QStringLiteral("give the words with exactly one of --words or --words-file"));
    return {options, {}};
}

// The --help text. Its ranges and defaults repeat those in number_option and SheetsOptions, so a
// change to one needs the same change in the other.
QString sheets_usage()
{
    return QStringLiteral(
        "用法 / usage: hemo-sheets (--words TEXT | --words-file FILE) [options]\n"
        "              hemo-sheets --child NAME --due [--pdf FILE | --print QUEUE, and sheet options]\n"
        "              hemo-sheets --child NAME --record-results FILE.csv\n"
        "              hemo-sheets --child NAME --word-status [--as-of YYYY-MM-DD]\n"
        "              hemo-sheets --child NAME --retention 0.85\n"
        "              hemo-sheets --child NAME --export-results FILE.csv\n"
        "Composes copybook sheets without opening a window; every 20 words make one sheet.\n"
        "\n"
        "  --words TEXT       words as typed in the program's edit box, separated by , or ，\n"
        "  --words-file FILE  a GBK or UTF-8 file of words separated by commas or line breaks\n"
        "  --pdf FILE         write all sheets into this PDF (default: pdf/<name>.pdf beside the program,\n"
        "                     or 禾墨字帖/<name>.pdf in the documents folder when that one cannot be written)\n"
        "                     as vector pages: sharp lines at any printer resolution, real text, small files\n"
        "  --raster           write each PDF page as one JPEG picture instead, as the preview's export does\n"
        "  --print QUEUE      print the sheets instead, as one job to this printer queue (lpstat -p lists\n"
        "                     them; default: the default queue), vector pages scaled to the printable area\n"
        "  --png-dir DIR      also write every page as sheet-<n>-page-<k>.png (3508 x 2480 at 300 dpi)\n"
        "  --png-dpi N        the PNG pages' resolution, 72 to 600 (default 300); other than 300 the\n"
        "                     pages are painted at it, sharp, e.g. 96 for thumbnails and web pages\n"
        "  --kind NAME        the kind of sheet: 描红|trace (default), 看拼音写词语|pinyin-quiz (pinyin over\n"
        "                     empty cells), 听写纸|dictation (numbered empty rows), 笔顺|strokes; the\n"
        "                     quiz and the dictation paper add an answer key page; e.g. --kind pinyin-quiz\n"
        "  --tracing-copies N how many grey copies follow the black word, 0 to 11 or all (default all),\n"
        "                     the cells after them left free; e.g. --tracing-copies 3\n"
        "  --hollow           tracing copies as thin hollow outlines; e.g. --hollow --tracing-copies 2\n"
        "  --count-cells      with --kind dictation: frame the cells of each word, to show its length;\n"
        "                     e.g. --kind dictation --count-cells\n"
        "  --no-tracing       no grey tracing copies\n"
        "  --no-pinyin        no pinyin above the rows\n"
        "  --pinyin-per-character  each syllable over its character's cell, not one line per row\n"
        "  --meanings         add the meaning page (page 2) to every sheet, looked up in the\n"
        "                     dictionary service set in hemo.ini (answers are cached)\n"
        "  --offline          with --meanings: no network; meanings from the cache, other words\n"
        "                     get an entry made from the program's own data\n"
        "  --dictation-audio FILE.wav\n"
        "                     write the word-by-word dictation of the words as WAV (local voice);\n"
        "                     sheets are then made only when --pdf or --png-dir is given too\n"
        "  --dictation-repeat N       readings of each word, 1 to 20 (default 2)\n"
        "  --dictation-pause SECONDS  silence between words, 0 to 600 (default 5)\n"
        "  --dictation-speed N        1 (slowest, default) to 5\n"
        "  --strokes          the 笔顺 sheet: each character built up stroke by stroke\n"
        "  --print-pinyin     print each word and its pinyin (word<TAB>pinyin), make no sheets\n"
        "  --child NAME       the child whose study record is read or written\n"
        "  --due              print the child's words due for review today, one a line, the most\n"
        "                     likely forgotten first; with --pdf (or --png-dir, --print) make the\n"
        "                     sheets of them instead\n"
        "  --as-of YYYY-MM-DD with --due or --word-status: as on that day instead of today (the\n"
        "                     schedules as the record holds them now)\n"
        "  --word-status      print every word of the child: word<TAB>next due<TAB>chance of recall\n"
        "                     today (0 to 1)<TAB>stability (days)<TAB>difficulty (1 to 10)\n"
        "  --retention R      the child's desired chance of recall on a review day, 0.7 to 0.97\n"
        "                     (default 0.9): higher means more reviews at shorter intervals\n"
        "  --max-interval DAYS  the longest interval between reviews, 1 to 36500 (default 365)\n"
        "  --record-results FILE.csv\n"
        "                     record the child's answers (header word,result,date; result right or\n"
        "                     wrong, also 对/错; date YYYY-MM-DD or ISO date-time), all or none;\n"
        "                     a child not yet in the record is added; an answer already there is kept once\n"
        "  --export-results FILE.csv\n"
        "                     write the child's answers as CSV, as the record window's 导出CSV… does\n"
        "  --print-strokes    print each character's stroke count, radical and stroke names, make no sheets\n"
        "  --check-writing FILE.json\n"
        "                     check a character written stroke by stroke, make no sheets. The file:\n"
        "                     {\"character\": \"永\", \"strokes\": [[[x, y], ...], ...]} in the stroke data's\n"
        "                     box (0 to 1024, y up, the baseline at y = 0). Prints a line per drawn stroke,\n"
        "                     k<TAB>ok|wrong-order:<the stroke to write first>|no-match|backwards, then\n"
        "                     verdict<TAB>right|wrong|unfinished<TAB>and the counts. After three misses\n"
        "                     a stroke counts as drawn for the child (helped), as in the window's 练习.\n"
        "                     Exit status 0 checked, 1 no stroke data for the character (or no file),\n"
        "                     2 not such a JSON drawing\n"
        "  --leniency NAME    with --check-writing: 宽松|loose, 标准|normal (default), 严格|strict\n"
        "  --help             show this text\n"
        "\n"
        "The study record is $XDG_DATA_HOME/hemo/study.sqlite (usually ~/.local/share/hemo/).\n"
        "Exit status: 0 done, 1 something could not be done, 2 wrong command line.\n");
}

}  // namespace hemo
