#include "cli/study_commands.h"

#include "cli/dictation_runner.h"
#include "study/study_csv.h"
#include "study/study_record.h"

#include <QDir>
#include <QFile>

namespace hemo {
namespace {

// The record, opened, or nothing with the reason told. A damaged file is copied aside but never
// replaced from the command line: that needs the user's yes, which the window asks for.
bool opened(StudyRecord &record, QTextStream &errors)
{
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
    return options.as_of.isEmpty() ? QDate::currentDate() : QDate::fromString(options.as_of, Qt::ISODate);
}

std::optional<StudyChild> known_child(StudyRecord &record, const SheetsOptions &options, QTextStream &errors)
{
    std::optional<StudyChild> child = record.child_named(options.child);
    if (!child)
        errors << QStringLiteral("学习记录里没有孩子“%1”。\n").arg(options.child.trimmed());
    return child;
}

SheetsExit change_settings(StudyRecord &record, const StudyChild &child, const SheetsOptions &options,
                           QTextStream &errors)
{
    const std::optional<double> retention =
        options.retention > 0 ? std::optional<double>(options.retention) : std::nullopt;
    const std::optional<int> max_interval =
        options.max_interval > 0 ? std::optional<int>(options.max_interval) : std::nullopt;
    if (const StudyError error = record.set_review_settings(child.id, retention, max_interval)) {
        errors << error.message << QLatin1Char('\n');
        return sheets_failed;
    }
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
    if (record.last_error()) {
        errors << record.last_error().message << QLatin1Char('\n');
        return sheets_failed;
    }
    if (options.pdf_path.isEmpty() && options.png_dir.isEmpty() && options.print_queue.isEmpty()) {
        for (const QString &word : words)
            out << word << QLatin1Char('\n');
        return sheets_done;
    }
    if (words.isEmpty()) {
        errors << QStringLiteral("%1%2没有要复习的字词，没有生成字帖。\n")
                      .arg(child.name, options.as_of.isEmpty() ? QStringLiteral("今天")
                                                               : QStringLiteral("在 %1 ").arg(options.as_of));
        return sheets_done;
    }
    SheetsOptions sheets = options;
    sheets.words = words.join(QLatin1Char(','));
    return run_sheets_tool(sheets, run_directory, errors, meanings);
}

SheetsExit record_results(StudyRecord &record, const SheetsOptions &options, QTextStream &errors)
{
    QFile file(options.record_results);
    if (!file.open(QIODevice::ReadOnly)) {
        errors
            << QStringLiteral("无法读取结果文件 %1\n").arg(QDir::toNativeSeparators(options.record_results));
        return sheets_failed;
    }
    const ParsedStudyCsv parsed = parse_study_csv(file.readAll());
    if (!parsed.error.isEmpty()) {
        errors << QStringLiteral("%1：%2；没有记录任何结果。\n")
                      .arg(QDir::toNativeSeparators(options.record_results), parsed.error);
        return sheets_failed;
    }
    StudyChild child;
    const StudyError added =
        record.child_named(options.child) ? StudyError{} : record.add_child(options.child, &child);
    // Another program may have added the same child meanwhile: then it is there now.
    if (const std::optional<StudyChild> known = record.child_named(options.child)) {
        child = *known;
    } else {
        errors << added.message << QLatin1Char('\n');
        return sheets_failed;
    }
    if (const StudyError error = record.record(child.id, parsed.results)) {
        errors << error.message << QStringLiteral("没有记录任何结果。\n");
        return sheets_failed;
    }
    errors << QStringLiteral("已为%1记录 %2 条结果\n").arg(child.name).arg(parsed.results.size());
    return sheets_done;
}

}  // namespace

SheetsExit run_study_command(const SheetsOptions &options, const QString &record_path,
                             const QString &run_directory, QTextStream &out, QTextStream &errors,
                             const MeaningOptions &meanings)
{
    StudyRecord record(record_path);
    if (!opened(record, errors))
        return sheets_failed;
    if (const StudyError backup = record.back_up_daily())
        errors << QStringLiteral("学习记录今天的备份未能完成：%1\n").arg(backup.message);
    if (!options.record_results.isEmpty()) {
        const SheetsExit recorded = record_results(record, options, errors);
        if (recorded != sheets_done || !options.changes_settings())
            return recorded;
    }
    const std::optional<StudyChild> child = known_child(record, options, errors);
    if (!child)
        return sheets_failed;
    if (options.changes_settings())
        if (const SheetsExit exit = change_settings(record, *child, options, errors); exit != sheets_done)
            return exit;
    if (options.word_status)
        return print_word_status(record, *child, options, out, errors);
    return options.due ? print_or_make_due(record, *child, options, run_directory, out, errors, meanings)
                       : sheets_done;
}

}  // namespace hemo
