/*
 * Turns the run's words into a dictation WAV file and decides whether sheets follow it.
 * run_sheets_tool makes the audio first when --dictation-audio is given, and goes on to the sheets
 * only when that succeeded and sheets are wanted, so a failed recording ends the run.
 */
#include "cli/dictation_runner.h"

#include "cli/sheets_words.h"
#include "dictation/dictation_plan.h"
#include "dictation/dictation_wav_file.h"

#include <QDir>

namespace hemo {

SheetsExit run_dictation_audio(const SheetsOptions &options, QTextStream &errors)
{
    const SheetsWordsRead read = read_sheets_words(options.words, options.words_file);
    // A --words-file that could not be read is reported with its own refusal. No words and no file
    // falls through to the "no words" message below.
    if (!read.words && !options.words_file.isEmpty()) {
        errors << read.refusal << QLatin1Char('\n'); // the file's own fault, not merely no words
        return sheets_failed;
    }
    const std::vector<std::string> spoken =
        read.words ? words_to_read(read.words->words) : std::vector<std::string>{};
    if (spoken.empty()) {
        errors << QStringLiteral("没有可听写的字词\n");
        return sheets_failed;
    }
    DictationOptions dictation;
    dictation.repeat = options.dictation_repeat;
    // Seconds to whole milliseconds, rounded to the nearest for non-negative values: 2.5 s gives
    // 2500.5, truncated to 2500; 0.0015 s gives 2.0, so 2.
    dictation.pause_ms = int(options.dictation_pause_seconds * 1000 + 0.5);
    dictation.speed_choice = options.dictation_speed;
    const WavFileResult written = write_dictation_wav(options.dictation_audio, spoken, dictation);
    if (!written.error.isEmpty()) {
        errors << written.error << QLatin1Char('\n');
        return sheets_failed;
    }
    errors << QStringLiteral("已写入 %1（%2 秒）\n")
                  .arg(QDir::toNativeSeparators(options.dictation_audio))
                  .arg(written.seconds, 0, 'f', 1);
    return sheets_done;
}

SheetsExit run_sheets_tool(const SheetsOptions &options, const QString &run_directory, QTextStream &errors,
                           const MeaningOptions &meanings)
{
    if (!options.dictation_audio.isEmpty()) {
        // Any exit other than done is passed on as it is, and no sheets are made.
        if (const SheetsExit exit = run_dictation_audio(options, errors); exit != sheets_done)
            return exit;
    }
    return options.wants_sheets() ? run_sheets(options, run_directory, errors, meanings) : sheets_done;
}

}  // namespace hemo
