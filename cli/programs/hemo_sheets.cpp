// hemo-sheets: composes copybook sheets from the command line, without opening a window, with
// the same page and export code as the desktop program.

#include "config/run_directory.h"
#include "cli/dictation_runner.h"
#include "cli/pinyin_listing.h"
#include "cli/sheets_options.h"
#include "cli/sheets_runner.h"
#include "config/folders.h"
#include "config/settings.h"
#include "copybook/fonts.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Pages are drawn off-screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication application(argc, argv);
    hemo::register_font_substitutions();

    QTextStream errors(stderr);
    const hemo::ParsedSheetsOptions parsed = hemo::parse_sheets_options(application.arguments().mid(1));
    if (!parsed.options) {
        errors << parsed.error << QStringLiteral("\n\n") << hemo::sheets_usage();
        return hemo::sheets_usage_error;
    }
    if (parsed.options->help) {
        QTextStream(stdout) << hemo::sheets_usage();
        return hemo::sheets_done;
    }
    if (parsed.options->print_pinyin) {
        QTextStream out(stdout);
        return hemo::print_pinyin(*parsed.options, out, errors);
    }
    const QString directory = hemo::run_directory();
    const hemo::MeaningOptions meanings =
        parsed.options->lookup_meanings ? hemo::meaning_options_from(hemo::load_settings(hemo::settings_folder(directory)))
                                        : hemo::MeaningOptions{};
    return hemo::run_sheets_tool(*parsed.options, directory, errors, meanings);
}
