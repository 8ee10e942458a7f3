// The study record's review schedule: the due list, each word's status and the children's review
// settings.

#include "study/study_record.h"
#include "study/study_reviews.h"

#include <algorithm>
#include <tuple>

namespace hemo {
namespace {

// Wraps a message as a StudyFailure::other error; set_review_settings uses it for out-of-range
// values and for a record that is not ready.
StudyError refusal(const QString &message)
{
    return {StudyFailure::other, message};
}

}  // namespace

// Shared reader behind the status queries: `where` is appended after "WHERE", so it may also carry
// an ORDER BY, and `values` bind its placeholders in order. The model is built once from the
// child's settings and used for every row. An unready record gives an empty list; a failed query
// leaves its error in last_error_, overwriting whatever the settings read stored there.
std::vector<WordStatus> StudyRecord::read_statuses(qint64 child_id, const QDate &today, const QString &where,
                                                   std::initializer_list<QVariant> values)
{
    std::vector<WordStatus> statuses;
    if (!ready())
        return statuses;
    const FsrsModel model(child_settings(child_id).schedule().weights);
    QSqlQuery query = database_.query();
    last_error_ =
        database_.run(query,
                      QStringLiteral("SELECT word, last_answer, due, stability, difficulty, box, box_due "
                                     "FROM reviews WHERE ") +
                          where,
                      values);
    while (query.next()) {
        WordStatus status;
        status.word = query.value(0).toString();
        status.last_answer = QDate::fromString(query.value(1).toString(), Qt::ISODate);
        status.due = QDate::fromString(query.value(2).toString(), Qt::ISODate);
        status.memory = {query.value(3).toDouble(), query.value(4).toDouble()};
        // Recall is worked out for `today` and not stored: with the last answer 3 days back, it is
        // the model's retrievability at 3 days with the stored stability.
        status.recall = recall_chance(model, status.memory, status.last_answer, today);
        // A NULL box_due is how ReviewRefresher::store marks a word mastered in the box view, so
        // its null test becomes the box's third field.
        status.box = {query.value(5).toInt(), QDate::fromString(query.value(6).toString(), Qt::ISODate),
                      query.value(6).isNull()};
        statuses.push_back(status);
    }
    return statuses;
}

std::vector<DueWord> StudyRecord::due_words(qint64 child_id, const QDate &today)
{
    std::vector<DueWord> due;
    // Dates are ISO text, which sorts in date order, so "due <= ?" picks every word due today or
    // earlier.
    for (const WordStatus &status :
         read_statuses(child_id, today, QStringLiteral("child_id = ? AND due <= ?"),
                       {child_id, today.toString(Qt::ISODate)}))
        due.push_back({status.word, status.due, status.recall});
    // The word most likely forgotten first; words alike by their due date, then by themselves.
    std::sort(due.begin(), due.end(), [](const DueWord &a, const DueWord &b) {
        // Lowest recall first: 0.62 comes before 0.80. At equal recall 0.7, the earlier due date
        // goes first, then the word text, so the order never depends on how the rows came back.
        return std::tie(a.recall, a.due, a.word) < std::tie(b.recall, b.due, b.word);
    });
    return due;
}

// counts[i] holds the number of words due on today + i + 1. Words due today or earlier are left
// out, since "due > ?" excludes them. A `days` of 0 or less gives an empty vector.
std::vector<int> StudyRecord::due_in_next_days(qint64 child_id, const QDate &today, int days)
{
    std::vector<int> counts(size_t(std::max(days, 0)), 0);
    if (!ready() || days <= 0)
        return counts;
    QSqlQuery query = database_.query();
    last_error_ = database_.run(
        query,
        QStringLiteral(
            "SELECT due, COUNT(*) FROM reviews WHERE child_id = ? AND due > ? AND due <= ? GROUP BY due"),
        {child_id, today.toString(Qt::ISODate), today.addDays(days).toString(Qt::ISODate)});
    while (query.next()) {
        const qint64 offset = today.daysTo(QDate::fromString(query.value(0).toString(), Qt::ISODate));
        // Keeps the index inside the vector, even for a row whose date text does not parse.
        if (offset >= 1 && offset <= days)
            counts[size_t(offset - 1)] = query.value(1).toInt();
    }
    return counts;
}

std::optional<WordStatus> StudyRecord::word_status(qint64 child_id, const QString &word, const QDate &today)
{
    std::vector<WordStatus> found =
        read_statuses(child_id, today, QStringLiteral("child_id = ? AND word = ?"), {child_id, word});
    // (child_id, word) is the reviews table's primary key, so at most one row is found; a word
    // never answered has none.
    return found.empty() ? std::nullopt : std::optional<WordStatus>(found.front());
}

std::vector<WordStatus> StudyRecord::word_statuses(qint64 child_id, const QDate &today)
{
    return read_statuses(child_id, today, QStringLiteral("child_id = ? ORDER BY word"), {child_id});
}

// Returns default settings when the record is not ready; otherwise any read error is left in
// last_error_.
ChildSettings StudyRecord::child_settings(qint64 child_id)
{
    ChildSettings settings;
    if (ready())
        last_error_ = read_child_settings(database_, child_id, settings);
    return settings;
}

// Either setting may be absent, and an absent one keeps its stored value. Values are checked
// before the database is touched. Inside database_.write the steps run in this order: child check,
// read, merge, write, then recompute every word, because both settings move due dates. The first
// error stops the chain and is returned.
StudyError StudyRecord::set_review_settings(qint64 child_id, std::optional<double> retention,
                                            std::optional<int> max_interval)
{
    // NaN fails every comparison: it is refused with the rest.
    if (retention && !(*retention >= retention_min && *retention <= retention_max))
        return refusal(QStringLiteral("记得的把握应在 %1% 到 %2% 之间。")
                           .arg(qRound(retention_min * 100))
                           .arg(qRound(retention_max * 100)));
    // Range 1 to 36500 days.
    if (max_interval && (*max_interval < max_interval_min || *max_interval > max_interval_max))
        return refusal(
            QStringLiteral("最长复习间隔应在 %1 到 %2 天之间。").arg(max_interval_min).arg(max_interval_max));
    // problem_ carries the reason the record is not ready.
    if (!ready())
        return refusal(problem_);
    return database_.write([&]() -> StudyError {
        if (StudyError missing = check_child(child_id))
            return missing;
        ChildSettings settings;
        if (StudyError error = read_child_settings(database_, child_id, settings))
            return error;
        settings.retention = retention.value_or(settings.retention);
        settings.max_interval = max_interval.value_or(settings.max_interval);
        if (StudyError error = write_child_settings(database_, child_id, settings))
            return error;
        // refresh_child may also fit the starting stabilities again first, if enough answers have
        // been added.
        return ReviewRefresher(database_).refresh_child(child_id);
    });
}

}  // namespace hemo
