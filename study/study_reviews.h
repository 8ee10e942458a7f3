#pragma once
// The reviews table: each child's review state per word, kept as the schedule's verdict on the
// word's whole history, so answers recorded out of time order (an import from another computer)
// give the same box as answers recorded as they came.

#include "study/study_database.h"

#include <QString>

namespace hemo {

// Recomputes the review state of `word` for the child from its results. Inside a transaction.
StudyError refresh_review(StudyDatabase &database, qint64 child_id, const QString &word);

}  // namespace hemo
