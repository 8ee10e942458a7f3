/*
 * Rebuilds rows of the reviews table from the results table. A word's answers are read as (day,
 * right) pairs oldest first, replayed by word_schedule, and written with INSERT OR REPLACE. Both
 * public entry points first read the child's settings and may refit the starting stabilities,
 * writing them back. They then recompute either the given words or every word. The three member
 * queries are reused across words through run, which re-executes a query whose SQL text matches
 * the one it last ran.
 */
#include "study/study_reviews.h"

#include "study/fsrs_fit.h"
#include "study/word_schedule.h"

#include <map>
#include <vector>

namespace hemo {
namespace {

// Takes the day from the first ten characters of the stored time; malformed text gives an invalid
// date.
QDate answer_day(const QVariant &text)
{
    return QDate::fromString(text.toString(), Qt::ISODate);
}

// Every word's answers of the child, oldest first. Only the day counts for the schedule: read it
// as text, which is much quicker than a date-time parse for every answer.
StudyError read_histories(StudyDatabase &database, qint64 child_id, std::map<QString, WordHistory> &histories)
{
    // Ordering by word, then at, then id gives each word its answers oldest first, with id
    // breaking ties between answers stamped the same second.
    QSqlQuery query = database.query();
    if (StudyError error = database.run(query,
                                        QStringLiteral("SELECT word, substr(at, 1, 10), right FROM results "
                                                       "WHERE child_id = ? ORDER BY word, at, id"),
                                        {child_id}))
        return error;
    while (query.next())
        histories[query.value(0).toString()].push_back({answer_day(query.value(1)), query.value(2).toBool()});
    return {};
}

StudyError count_answers(StudyDatabase &database, qint64 child_id, int &count)
{
    QSqlQuery query = database.query();
    if (StudyError error = database.run(
            query, QStringLiteral("SELECT COUNT(*) FROM results WHERE child_id = ?"), {child_id}))
        return error;
    // No row counts as zero answers.
    count = query.next() ? query.value(0).toInt() : 0;
    return {};
}

}  // namespace

StudyError ReviewRefresher::run(QSqlQuery &query, const QString &sql, std::initializer_list<QVariant> values)
{
    // Reuses the prepared statement when the SQL is unchanged. For a save of 20 words, the
    // per-word SELECT is prepared once and re-run 19 times.
    return query.lastQuery() == sql ? database_.run_again(query, values) : database_.run(query, sql, values);
}

StudyError ReviewRefresher::refresh(qint64 child_id, const std::set<QString> &words)
{
    ChildSettings settings;
    bool fitted = false;
    if (StudyError error = settings_after_refit(child_id, settings, fitted))
        return error;
    // New start stabilities move every word of the child, not only the ones just answered.
    if (fitted)
        return refresh_every_word(child_id, settings.schedule());
    const ScheduleSettings schedule = settings.schedule();
    for (const QString &word : words)
        if (StudyError error = refresh_word(child_id, word, schedule))
            return error;
    return {};
}

StudyError ReviewRefresher::refit_if_due(qint64 child_id, ChildSettings &settings, bool &fitted)
{
    int answers = 0;
    if (StudyError error = count_answers(database_, child_id, answers))
        return error;
    // Both conditions must hold. With fitted_answers 200, a refit needs answers * 10 >= 2200, that
    // is 220 answers, a tenth more. With fitted_answers 0, only fsrs_fit_min_answers decides.
    fitted = answers >= fsrs_fit_min_answers && answers * 10 >= settings.fitted_answers * 11;
    if (!fitted)
        return {};
    std::map<QString, WordHistory> by_word;
    if (StudyError error = read_histories(database_, child_id, by_word))
        return error;
    std::vector<WordHistory> histories;
    // Moves each history out of the map; by_word is not read again.
    for (auto &[word, history] : by_word)
        histories.push_back(std::move(history));
    const FsrsWeights weights = fit_initial_stabilities(histories);
    // The first four fitted weights are kept as the child's fitted starting values, next to the
    // answer count they came from.
    settings.fitted = std::array<double, 4>{weights[0], weights[1], weights[2], weights[3]};
    settings.fitted_answers = answers;
    // `settings` is updated in place, so the caller's settings.schedule() already uses the new
    // fit.
    return write_child_settings(database_, child_id, settings);
}

StudyError ReviewRefresher::settings_after_refit(qint64 child_id, ChildSettings &settings, bool &fitted)
{
    if (StudyError error = read_child_settings(database_, child_id, settings))
        return error;
    return refit_if_due(child_id, settings, fitted);
}

StudyError ReviewRefresher::refresh_child(qint64 child_id)
{
    ChildSettings settings;
    bool fitted = false;
    if (StudyError error = settings_after_refit(child_id, settings, fitted))
        return error;
    return refresh_every_word(child_id, settings.schedule());
}

StudyError ReviewRefresher::refresh_every_word(qint64 child_id, const ScheduleSettings &schedule)
{
    std::map<QString, WordHistory> histories;
    if (StudyError error = read_histories(database_, child_id, histories))
        return error;
    // Every row of the child is deleted and only words with answers are written back, so a word
    // whose answers are all gone loses its row.
    if (StudyError error =
            database_.run(QStringLiteral("DELETE FROM reviews WHERE child_id = ?"), {child_id}))
        return error;
    for (const auto &[word, history] : histories)
        if (StudyError error = store(child_id, word, word_schedule(history, schedule)))
            return error;
    return {};
}

StudyError ReviewRefresher::refresh_word(qint64 child_id, const QString &word,
                                         const ScheduleSettings &settings)
{
    if (StudyError error =
            run(results_,
                QStringLiteral("SELECT substr(at, 1, 10), right FROM results WHERE child_id = ? "
                               "AND word = ? ORDER BY at, id"),
                {child_id, word}))
        return error;
    WordHistory answers;
    while (results_.next())
        answers.push_back({answer_day(results_.value(0)), results_.value(1).toBool()});
    // Ends the read before the word's row is written; results_ stays prepared for the next word.
    results_.finish();
    // No answers left: the word's row is removed instead of stored.
    if (answers.empty())
        return run(forget_, QStringLiteral("DELETE FROM reviews WHERE child_id = ? AND word = ?"),
                   {child_id, word});
    return store(child_id, word, word_schedule(answers, settings));
}

StudyError ReviewRefresher::store(qint64 child_id, const QString &word, const WordSchedule &schedule)
{
    // A mastered box is stored as NULL; read_statuses turns the null back into the mastered flag.
    const QVariant box_due =
        schedule.box.mastered ? QVariant() : QVariant(schedule.box.due.toString(Qt::ISODate));
    return run(
        store_,
        QStringLiteral("INSERT OR REPLACE INTO reviews (child_id, word, last_answer, stability, difficulty, "
                       "due, box, box_due) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {child_id, word, schedule.last_answer.toString(Qt::ISODate), schedule.memory.stability,
         schedule.memory.difficulty, schedule.due.toString(Qt::ISODate), schedule.box.box, box_due});
}

}  // namespace hemo
