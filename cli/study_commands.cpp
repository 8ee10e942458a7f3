/*
 * Carries out the study commands against one child's study record. The record is opened read-write
 * only when results are recorded or settings change; otherwise it is opened read-only. A results
 * CSV is parsed before the record is touched, and a written record gets its daily backup before
 * any change. The order of precedence is: recording (which ends the run unless settings also
 * change), then export, then settings, then word status, then due words. Due words are either
 * listed or turned into sheets through run_sheets_tool.
 */
#include "cli/study_commands.h"

#include "cli/dictation_runner.h"
#include "output/whole_file.h"
#include "study/study_csv.h"
#include "study/study_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hemo {
namespace {

// The record, opened, or nothing with the reason told. A damaged file is copied aside but never
// replaced from the command line: that needs the user's yes, which the window asks for.
bool opened(StudyRecord &record, QTextStream &errors)
{
    // Anything short of ready, whether missing, locked or broken, fails with the record's own
    // problem text.
    if (record.ready())
        return true;
    errors << record.problem() << QLatin1Char('\n');
    if (record.state() == StudyRecord::State::broken)
        errors << QStringLiteral("打开禾墨程序窗口，可以在确认后新建学习记录。\n");
    return false;
}

// The day a listing is for: --as-of, else today.
QDate listing_day(const SheetsOptions &options)
{
    // --as-of is read as an ISO date such as 2024-03-01.
    return options.as_of.isEmpty() ? QDate::currentDate() : QDate::fromString(options.as_of, Qt::ISODate);
}

std::optional<StudyChild> known_child(StudyRecord &record, const SheetsOptions &options, QTextStream &errors)
{
    std::optional<StudyChild> child = record.child_named(options.child);
    // An empty result is either a failed lookup or a child who is absent. last_error tells the two
    // apart, so each gets its own message.
    if (!child && record.last_error())
        errors << record.last_error().message << QLatin1Char('\n');
    else if (!child)
        errors << QStringLiteral("学习记录里没有孩子“%1”。\n").arg(options.child.trimmed());
    return child;
}

SheetsExit change_settings(StudyRecord &record, const StudyChild &child, const SheetsOptions &options,
                           QTextStream &errors)
{
    // A value of zero or below means the option was not given, and it is passed on as no value.
    const std::optional<double> retention =
        options.retention > 0 ? std::optional<double>(options.retention) : std::nullopt;
    const std::optional<int> max_interval =
        options.max_interval > 0 ? std::optional<int>(options.max_interval) : std::nullopt;
    if (const StudyError error = record.set_review_settings(child.id, retention, max_interval)) {
        errors << error.message << QLatin1Char('\n');
        return sheets_failed;
    }
    // The settings are read back after the change, so the message shows the values in effect,
    // including any not given on this run.
    const ChildSettings settings = record.child_settings(child.id);
    errors << QStringLiteral("%1的复习设置：记得的把握 %2%，最长间隔 %3 天\n")
                  .arg(child.name)
                  .arg(settings.retention * 100, 0, 'g', 3)
                  .arg(settings.max_interval);
    return sheets_done;
}

SheetsExit print_word_status(StudyRecord &record, const StudyChild &child, const SheetsOptions &options,
                             QTextStream &out, QTextStream &errors)
{
    const std::vector<WordStatus> statuses = record.word_statuses(child.id, listing_day(options));
    if (record.last_error()) {
        errors << record.last_error().message << QLatin1Char('\n');
        return sheets_failed;
    }
    // Columns are word, due date (ISO), recall to three decimals, then stability and difficulty to
    // two decimals.
    for (const WordStatus &status : statuses)
        out << status.word << QLatin1Char('\t') << status.due.toString(Qt::ISODate) << QLatin1Char('\t')
            << QString::number(status.recall, 'f', 3) << QLatin1Char('\t')
            << QString::number(status.memory.stability, 'f', 2) << QLatin1Char('\t')
            << QString::number(status.memory.difficulty, 'f', 2) << QLatin1Char('\n');
    return sheets_done;
}

SheetsExit print_or_make_due(StudyRecord &record, const StudyChild &child, const SheetsOptions &options,
                             const QString &run_directory, QTextStream &out, QTextStream &errors,
                             const MeaningOptions &meanings)
{
    QStringList words;
    for (const DueWord &due : record.due_words(child.id, listing_day(options)))
        words << due.word;
    // last_error is checked after the loop, because due_words returns an empty list on failure,
    // which would look like nothing due.
    if (record.last_error()) {
        errors << record.last_error().message << QLatin1Char('\n');
        return sheets_failed;
    }
    // With no PDF, PNG folder or print queue asked for, the due words are only listed, one per
    // line.
    if (options.pdf_path.isEmpty() && options.png_dir.isEmpty() && options.print_queue.isEmpty()) {
        for (const QString &word : words)
            out << word << QLatin1Char('\n');
        return sheets_done;
    }
    // Nothing due while an output was asked for is reported, but still counts as success.
    if (words.isEmpty()) {
        errors << QStringLiteral("%1%2没有要复习的字词，没有生成字帖。\n")
                      .arg(child.name, options.as_of.isEmpty() ? QStringLiteral("今天")
                                                               : QStringLiteral("在 %1 ").arg(options.as_of));
        return sheets_done;
    }
    // A copy of the options with --words replaced by the due words joined with commas, so
    // run_sheets_tool reads them like typed words.
    SheetsOptions sheets = options;
    sheets.words = words.join(QLatin1Char(','));
    return run_sheets_tool(sheets, run_directory, errors, meanings);
}

SheetsExit export_results(StudyRecord &record, const SheetsOptions &options, QTextStream &errors)
{
    const std::optional<StudyChild> child = known_child(record, options, errors);
    if (!child)
        return sheets_failed;
    const std::vector<StudyResult> history = record.history(child->id);
    if (record.last_error()) {
        errors << record.last_error().message << QLatin1Char('\n');
        return sheets_failed;
    }
    // The same whole-or-nothing file as the sheets: "-" or a pipe is written straight into.
    WholeFile file(options.export_results, QStringLiteral("导出学习记录失败"));
    // The steps short-circuit, so the first one that fails stops the export, and failure() gives
    // its message.
    if (!file.open_for_writing() || file.write(study_csv(history)) < 0 || !file.commit()) {
        errors << file.failure() << QLatin1Char('\n');
        return sheets_failed;
    }
    errors << QStringLiteral("已导出%1的 %2 条结果\n").arg(child->name).arg(history.size());
    return sheets_done;
}

// The child named on the command line, added when new.
std::optional<StudyChild> child_to_record(StudyRecord &record, const SheetsOptions &options, QTextStream &errors)
{
    StudyChild child;
    // add_child runs only for a child not yet in the record; an existing child leaves `added`
    // empty.
    const StudyError added =
        record.child_named(options.child) ? StudyError{} : record.add_child(options.child, &child);
    // Another program may have added the same child meanwhile: then it is there now.
    if (const std::optional<StudyChild> known = record.child_named(options.child))
        return known;
    errors << added.message << QLatin1Char('\n');
    return std::nullopt;
}

SheetsExit record_results(StudyRecord &record, const SheetsOptions &options, const ParsedStudyCsv &parsed,
                          QTextStream &errors)
{
    const std::optional<StudyChild> child = child_to_record(record, options, errors);
    if (!child)
        return sheets_failed;
    RecordedCount count;
    // When record fails, the message says nothing was recorded.
    if (const StudyError error = record.record(child->id, parsed.results, QDateTime::currentDateTime(), &count)) {
        errors << error.message << QStringLiteral("\n没有记录任何结果。\n");
        return sheets_failed;
    }
    errors << recorded_count_text(child->name, count) << QLatin1Char('\n');
    return sheets_done;
}

void back_up(StudyRecord &record, QTextStream &errors)
{
    QString warning;
    // A failed backup only warns; the write that follows still goes ahead.
    if (const StudyError backup = record.back_up_daily(QDate::currentDate(), &warning))
        errors << QStringLiteral("学习记录今天的备份未能完成：%1\n").arg(backup.message);
    if (!warning.isEmpty())
        errors << warning << QLatin1Char('\n');
}

}  // namespace

SheetsExit run_study_command(const SheetsOptions &options, const QString &record_path,
                             const QString &run_directory, QTextStream &out, QTextStream &errors,
                             const MeaningOptions &meanings)
{
    // Only recording writes: the other commands read, so a read-only folder or a record another
    // program is writing to does not stop them.
    const bool writes = !options.record_results.isEmpty() || options.changes_settings();
    // The file first: a bad one changes nothing, not even by making the record.
    ParsedStudyCsv parsed;
    if (!options.record_results.isEmpty()) {
        parsed = read_study_csv_file(options.record_results);
        if (!parsed.error.isEmpty()) {
            errors << QStringLiteral("%1\n没有记录任何结果。\n").arg(parsed.error);
            return sheets_failed;
        }
    }
    // Without a write, a missing record file cannot hold the child. This is reported without
    // creating the file.
    if (!writes && !QFileInfo::exists(record_path)) {
        errors << QStringLiteral("学习记录里没有孩子“%1”（还没有学习记录）。\n").arg(options.child.trimmed());
        return sheets_failed;
    }
    StudyRecord record(record_path, writes ? StudyRecord::Access::read_write : StudyRecord::Access::read_only);
    if (!opened(record, errors))
        return sheets_failed;
    if (writes)
        back_up(record, errors);
    if (!options.record_results.isEmpty()) {
        const SheetsExit recorded = record_results(record, options, parsed, errors);
        // Recording alone ends the run here, whether it succeeded or failed. A successful record
        // followed by a settings change goes on.
        if (recorded != sheets_done || !options.changes_settings())
            return recorded;
    }
    // Export comes before the settings, word-status and due commands and ends the run.
    if (!options.export_results.isEmpty())
        return export_results(record, options, errors);
    const std::optional<StudyChild> child = known_child(record, options, errors);
    if (!child)
        return sheets_failed;
    if (options.changes_settings())
        if (const SheetsExit exit = change_settings(record, *child, options, errors); exit != sheets_done)
            return exit;
    if (options.word_status)
        return print_word_status(record, *child, options, out, errors);
    // With no listing command left to run, for example after only a settings change, the run ends
    // successfully.
    return options.due ? print_or_make_due(record, *child, options, run_directory, out, errors, meanings)
                       : sheets_done;
}

}  // namespace hemo
