#include "cli/sheets_options.h"

#include <cmath>
#include <functional>

namespace hemo {
namespace {

// Options that take a value, and where the value goes.
QString *value_target(SheetsOptions &options, const QString &name)
{
    if (name == QStringLiteral("--words"))
        return &options.words;
    if (name == QStringLiteral("--words-file"))
        return &options.words_file;
    if (name == QStringLiteral("--pdf"))
        return &options.pdf_path;
    if (name == QStringLiteral("--png-dir"))
        return &options.png_dir;
    if (name == QStringLiteral("--dictation-audio"))
        return &options.dictation_audio;
    return nullptr;
}

// Numeric options: the range allowed and where the number goes.
struct NumberOption {
    double low, high;
    bool whole;
    std::function<void(double)> store;
};

std::optional<NumberOption> number_option(SheetsOptions &options, const QString &name)
{
    if (name == QStringLiteral("--dictation-repeat"))
        return NumberOption{1, 20, true, [&options](double v) { options.dictation_repeat = int(v); }};
    if (name == QStringLiteral("--dictation-pause"))
        return NumberOption{0, 600, false, [&options](double v) { options.dictation_pause_seconds = v; }};
    if (name == QStringLiteral("--dictation-speed"))
        return NumberOption{1, 5, true, [&options](double v) { options.dictation_speed = int(v); }};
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
    option.store(number);
    return {};
}

bool *flag_target(SheetsOptions &options, const QString &name)
{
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
    return nullptr;
}

ParsedSheetsOptions usage_error(const QString &error)
{
    return {std::nullopt, error};
}

}  // namespace

ParsedSheetsOptions parse_sheets_options(const QStringList &arguments)
{
    SheetsOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        QString value;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool inline_value = name.startsWith(QStringLiteral("--")) && equals > 0;
        if (inline_value) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        }
        if (QString *target = value_target(options, name)) {
            if (!inline_value) {
                if (i + 1 >= arguments.size())
                    return usage_error(QStringLiteral("%1 needs a value").arg(name));
                value = arguments[++i];
            }
            *target = value;
        } else if (const std::optional<NumberOption> number = number_option(options, name)) {
            if (!inline_value) {
                if (i + 1 >= arguments.size())
                    return usage_error(QStringLiteral("%1 needs a value").arg(name));
                value = arguments[++i];
            }
            if (const QString error = store_number(*number, name, value); !error.isEmpty())
                return usage_error(error);
        } else if (bool *flag = flag_target(options, name); flag && !inline_value) {
            *flag = true;
        } else if (name == QStringLiteral("--no-tracing") && !inline_value) {
            options.tracing = false;
        } else if (name == QStringLiteral("--no-pinyin") && !inline_value) {
            options.show_pinyin = false;
        } else {
            return usage_error(QStringLiteral("unknown argument: %1").arg(arguments[i]));
        }
    }
    if (options.help)
        return {options, {}};
    if (options.words.isEmpty() == options.words_file.isEmpty())
        return usage_error(QStringLiteral("give the words with exactly one of --words or --words-file"));
    return {options, {}};
}

QString sheets_usage()
{
    return QStringLiteral(
        "用法 / usage: hemo-sheets (--words TEXT | --words-file FILE) [options]\n"
        "Composes copybook sheets without opening a window; every 20 words make one sheet.\n"
        "\n"
        "  --words TEXT       words as typed in the program's edit box, separated by , or ，\n"
        "  --words-file FILE  a GBK or UTF-8 file of words separated by commas or line breaks\n"
        "  --pdf FILE         write all sheets into this PDF (default: pdf/<name>.pdf beside the program,\n"
        "                     or 禾墨字帖/<name>.pdf in the documents folder when that one cannot be written)\n"
        "                     as vector pages: sharp lines at any printer resolution, real text, small files\n"
        "  --raster           write each PDF page as one JPEG picture instead, as the preview's export does\n"
        "  --png-dir DIR      also write every page as sheet-<n>-page-<1|2>.png (3508 x 2480)\n"
        "  --no-tracing       no grey tracing copies\n"
        "  --no-pinyin        no pinyin above the rows\n"
        "  --meanings         add the meaning page (page 2) to every sheet, looked up in the\n"
        "                     dictionary service set in hemo.ini (answers are cached)\n"
        "  --offline          with --meanings: take meanings from the cache only, no network\n"
        "  --dictation-audio FILE.wav\n"
        "                     write the word-by-word dictation of the words as WAV (local voice);\n"
        "                     sheets are then made only when --pdf or --png-dir is given too\n"
        "  --dictation-repeat N       readings of each word, 1 to 20 (default 2)\n"
        "  --dictation-pause SECONDS  silence between words, 0 to 600 (default 5)\n"
        "  --dictation-speed N        1 (slowest, default) to 5\n"
        "  --print-pinyin     print each word and its pinyin (word<TAB>pinyin), make no sheets\n"
        "  --help             show this text\n"
        "\n"
        "Exit status: 0 done, 1 something could not be done, 2 wrong command line.\n");
}

}  // namespace hemo
