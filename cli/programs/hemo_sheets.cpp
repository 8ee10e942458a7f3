// hemo-sheets: composes copybook sheets from the command line, without opening a window, with
// the same page and export code as the desktop program.

#include "config/run_directory.h"
#include "cli/dictation_runner.h"
#include "cli/lesson_commands.h"
#include "cli/output_clash.h"
#include "cli/pinyin_listing.h"
#include "cli/stroke_listing.h"
#include "cli/sheets_options.h"
#include "cli/sheets_runner.h"
#include "cli/study_commands.h"
#include "cli/writing_check.h"
#include "config/folders.h"
#include "config/run_directory.h"
#include "config/runtime_folder.h"
#include "config/settings.h"
#include "copybook/fonts.h"
#include "study/study_record.h"
#include "support/text/codec.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The PDF writer takes and frees buffers of a few hundred KB to a few MB for every page (its
// compressor's state, its read buffers). By default each comes fresh from the kernel as a new
// mapping and is returned at once, so every page pays for page faults; kept in the heap they are
// reused. Page pictures (35 MB) still get mappings of their own and go back when freed.
void keep_page_buffers_in_the_heap()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace

int main(int argc, char *argv[])
{
    keep_page_buffers_in_the_heap();
    const hemo::PrivateRuntimeFolder runtime_folder;
    // Pages are drawn off-screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication application(argc, argv);
    hemo::register_font_substitutions();

    QTextStream errors(stderr);
    // Qt reads the arguments as UTF-8 and puts U+FFFD for other bytes: a file name holding them
    // would silently become another name. Such a name is refused rather than changed.
    for (int i = 1; i < argc; ++i) {
        if (!hemo::codec::is_valid_utf8(argv[i])) {
            errors << QStringLiteral("第 %1 个参数不是 UTF-8 文本（文件名须为 UTF-8），没有执行。\n").arg(i);
            return hemo::sheets_usage_error;
        }
    }
    const QString shipped_list = hemo::word_list_path(hemo::run_directory());
    const hemo::TakenLessonArguments lessons = hemo::take_lesson_arguments(application.arguments().mid(1));
    if (!lessons.arguments) {
        errors << lessons.error << QStringLiteral("\n\n") << hemo::usage_with_lessons(hemo::sheets_usage());
        return hemo::sheets_usage_error;
    }
    if (lessons.arguments->is_command()) {
        QTextStream out(stdout);
        return hemo::run_lesson_command(*lessons.arguments, shipped_list, out, errors);
    }
    const std::optional<QStringList> arguments = hemo::with_lesson_words(*lessons.arguments, shipped_list, errors);
    if (!arguments)
        return hemo::sheets_failed;
    const hemo::ParsedSheetsOptions parsed = hemo::parse_sheets_options(*arguments);
    if (!parsed.options) {
        errors << parsed.error << QStringLiteral("\n\n") << hemo::usage_with_lessons(hemo::sheets_usage());
        return hemo::sheets_usage_error;
    }
    if (parsed.options->help) {
        QTextStream(stdout) << hemo::usage_with_lessons(hemo::sheets_usage());
        return hemo::sheets_done;
    }
    if (parsed.options->print_pinyin) {
        QTextStream out(stdout);
        return hemo::print_pinyin(*parsed.options, out, errors);
    }
    if (!parsed.options->check_writing.isEmpty()) {
        QTextStream out(stdout);
        return hemo::check_writing(*parsed.options, out, errors);
    }
    if (parsed.options->print_strokes) {
        QTextStream out(stdout);
        return hemo::print_strokes(*parsed.options, out, errors);
    }
    // Checked before anything is read or written: an output must never replace an input.
    if (const QString clash = hemo::output_input_clash(*parsed.options, hemo::default_study_record_path());
        !clash.isEmpty()) {
        errors << clash << QLatin1Char('\n');
        return hemo::sheets_failed;
    }
    const QString directory = hemo::run_directory();
    const hemo::MeaningOptions meanings =
        parsed.options->lookup_meanings ? hemo::meaning_options_from(hemo::load_settings(hemo::settings_folder(directory)))
                                        : hemo::MeaningOptions{};
    if (parsed.options->wants_study()) {
        QTextStream out(stdout);
        return hemo::run_study_command(*parsed.options, hemo::default_study_record_path(), directory, out, errors,
                                       meanings);
    }
    return hemo::run_sheets_tool(*parsed.options, directory, errors, meanings);
}
