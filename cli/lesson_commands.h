#pragma once
// hemo-sheets and lessons: --find-words FILE (the words of a text or a picture), --save-lesson
// NAME (an own lesson from --words or --words-file, with --grade and --semester), --lessons (all
// lessons, shipped and own) and --lesson NAME (a lesson's words in place of --words, for every
// kind of sheet, --dictation-audio and --print-pinyin). Taken off the command line before the
// sheet options are read, so those stay as they are.

#include "cli/sheets_runner.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace hemo {

struct LessonArguments {
    QString find_words;   // --find-words FILE
    QString save_lesson;  // --save-lesson NAME
    QString grade;        // --grade 1 … 6
    QString semester;     // --semester 上|下
    QString lesson;       // --lesson NAME
    bool list = false;    // --lessons
    QStringList rest;     // the other arguments, for the sheet options

    // Whether a lesson command replaces making sheets.
    bool is_command() const { return !find_words.isEmpty() || !save_lesson.isEmpty() || list; }
};

struct TakenLessonArguments {
    std::optional<LessonArguments> arguments;  // nothing on a usage error
    QString error;
};

TakenLessonArguments take_lesson_arguments(const QStringList &arguments);

// Runs --find-words, --save-lesson or --lessons. `shipped_list` is the shipped word list.
SheetsExit run_lesson_command(const LessonArguments &arguments, const QString &shipped_list, QTextStream &out,
                              QTextStream &errors);

// The arguments with --lesson NAME turned into --words; an unknown name is told with the
// closest names (exit 1) and gives nothing.
std::optional<QStringList> with_lesson_words(const LessonArguments &arguments, const QString &shipped_list,
                                             QTextStream &errors);

// The usage lines of the options above.
QString lesson_usage();
// The sheets' usage text with the lesson options among its options.
QString usage_with_lessons(const QString &sheets_usage);

}  // namespace hemo
