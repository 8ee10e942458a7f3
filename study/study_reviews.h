#pragma once
// The reviews table: each child's review state per word, kept as the schedule's verdict on the
// word's whole history, so answers recorded out of time order (an import from another computer)
// give the same box as answers recorded as they came.

#include "study/study_database.h"

#include <QSqlQuery>
#include <QString>

namespace hemo {

// Recomputes review states inside the caller's transaction; its statements are prepared once
// for all the words of a save.
class ReviewRefresher {
public:
    explicit ReviewRefresher(StudyDatabase &database) : database_(database) {}

    // The review state of `word` for the child, from its results.
    StudyError refresh(qint64 child_id, const QString &word);

private:
    StudyError run(QSqlQuery &query, const QString &sql, std::initializer_list<QVariant> values);

    StudyDatabase &database_;
    QSqlQuery results_ = database_.query();
    QSqlQuery store_ = database_.query();
    QSqlQuery forget_ = database_.query();
};

}  // namespace hemo
