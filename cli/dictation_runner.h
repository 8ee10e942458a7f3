#pragma once
// hemo-sheets --dictation-audio: the word-by-word dictation of the run's words as a WAV file.

#include "cli/sheets_options.h"
#include "cli/sheets_runner.h"

#include <QTextStream>

namespace hemo {

// Renders the words of `options` with the local voice and writes options.dictation_audio.
SheetsExit run_dictation_audio(const SheetsOptions &options, QTextStream &errors);

// What the command line asked for: the dictation audio, the sheets, or both.
SheetsExit run_sheets_tool(const SheetsOptions &options, const QString &run_directory, QTextStream &errors,
                           const MeaningOptions &meanings = {});

}  // namespace hemo
