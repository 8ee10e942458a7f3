#pragma once
// The reviews table: each child's schedule per word, kept as the schedule's verdict on the word's
// whole history, so answers recorded out of time order (an import from another computer) give the
// same schedule as answers recorded as they came, and a change of schedule needs no change of the
// answers: the table is only ever recomputed from them.

#include "study/child_settings.h"
#include "study/study_database.h"

#include <QSqlQuery>
#include <QString>

#include <set>

namespace hemo {

// Recomputes schedules inside the caller's transaction; its statements are prepared once for all
// the words of a save.
class ReviewRefresher {
public:
    explicit ReviewRefresher(StudyDatabase &database) : database_(database) {}

    // After new answers for `words`: the child's starting stabilities are fitted again once the
    // child has enough new answers (then every word is recomputed), else only those words are.
    StudyError refresh(qint64 child_id, const std::set<QString> &words);
    // Every word of the child, with its settings as they are now; fits first when it is time.
    StudyError refresh_child(qint64 child_id);

private:
    StudyError refresh_word(qint64 child_id, const QString &word, const ScheduleSettings &settings);
    StudyError store(qint64 child_id, const QString &word, const WordSchedule &schedule);
    // Fits the child's starting stabilities when the answers have grown by a tenth since the
    // last fit (or reached the minimum); true in `fitted` when it did.
    StudyError refit_if_due(qint64 child_id, ChildSettings &settings, bool &fitted);
    // The child's settings as stored, fitted again first when it is time.
    StudyError settings_after_refit(qint64 child_id, ChildSettings &settings, bool &fitted);
    // Every word of the child recomputed from its answers with `schedule`.
    StudyError refresh_every_word(qint64 child_id, const ScheduleSettings &schedule);
    StudyError run(QSqlQuery &query, const QString &sql, std::initializer_list<QVariant> values);

    StudyDatabase &database_;
    QSqlQuery results_ = database_.query();
    QSqlQuery store_ = database_.query();
    QSqlQuery forget_ = database_.query();
};

}  // namespace hemo
