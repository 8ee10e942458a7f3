#include "study/study_reviews.h"

#include "study/review_schedule.h"

#include <vector>

namespace hemo {

StudyError ReviewRefresher::run(QSqlQuery &query, const QString &sql, std::initializer_list<QVariant> values)
{
    return query.lastQuery() == sql ? database_.run_again(query, values) : database_.run(query, sql, values);
}

StudyError ReviewRefresher::refresh(qint64 child_id, const QString &word)
{
    // Only the day counts for the schedule: read it as text, which is much quicker than a
    // date-time parse for every answer.
    if (StudyError error =
            run(results_,
                QStringLiteral("SELECT substr(at, 1, 10), right FROM results WHERE child_id = ? "
                               "AND word = ? ORDER BY at, id"),
                {child_id, word}))
        return error;
    std::vector<ReviewAnswer> answers;
    while (results_.next())
        answers.push_back(
            {QDate::fromString(results_.value(0).toString(), Qt::ISODate), results_.value(1).toBool()});
    results_.finish();
    if (answers.empty())
        return run(forget_, QStringLiteral("DELETE FROM reviews WHERE child_id = ? AND word = ?"),
                   {child_id, word});
    const ReviewState state = review_state_after(answers);
    return run(
        store_,
        QStringLiteral(
            "INSERT OR REPLACE INTO reviews (child_id, word, box, due, mastered) VALUES (?, ?, ?, ?, ?)"),
        {child_id, word, state.box, state.mastered ? QVariant() : QVariant(state.due.toString(Qt::ISODate)),
         int(state.mastered)});
}

}  // namespace hemo
