#include "study/study_reviews.h"

#include "study/review_schedule.h"
#include "study/study_result.h"

#include <vector>

namespace hemo {

StudyError refresh_review(StudyDatabase &database, qint64 child_id, const QString &word)
{
    QSqlQuery results = database.query();
    if (StudyError error = database.run(results,
                                        QStringLiteral("SELECT at, right FROM results WHERE child_id = ? AND word = ? "
                                                       "ORDER BY at, id"),
                                        {child_id, word}))
        return error;
    std::vector<ReviewAnswer> answers;
    while (results.next())
        answers.push_back({study_time_from_text(results.value(0).toString()).date(), results.value(1).toBool()});
    if (answers.empty())
        return database.run(QStringLiteral("DELETE FROM reviews WHERE child_id = ? AND word = ?"), {child_id, word});
    const ReviewState state = review_state_after(answers);
    return database.run(QStringLiteral("INSERT OR REPLACE INTO reviews (child_id, word, box, due, mastered) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {child_id, word, state.box,
                         state.mastered ? QVariant() : QVariant(state.due.toString(Qt::ISODate)),
                         int(state.mastered)});
}

}  // namespace hemo
