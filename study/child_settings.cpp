/*
 * Reads and writes one child_settings row per child and turns it into ScheduleSettings. The fitted
 * stabilities are four nullable columns: NULL means the defaults are in use.
 */
#include "study/child_settings.h"

namespace hemo {

ScheduleSettings ChildSettings::schedule() const
{
    // Starts from the default weights; a fit replaces only the first four (w0..w3) and the rest
    // stay default.
    ScheduleSettings schedule{fsrs_default_weights, retention, max_interval};
    if (fitted)
        std::copy(fitted->begin(), fitted->end(), schedule.weights.begin());
    return schedule;
}

StudyError read_child_settings(StudyDatabase &database, qint64 child_id, ChildSettings &settings)
{
    // Reset first, so a missing row or a failed query leaves the defaults.
    settings = {};
    QSqlQuery query = database.query();
    if (StudyError error = database.run(
            query,
            QStringLiteral("SELECT retention, max_interval, fitted_answers, initial_again, initial_hard, "
                           "initial_good, initial_easy FROM child_settings WHERE child_id = ?"),
            {child_id}))
        return error;
    if (!query.next())
        return {};
    settings.retention = query.value(0).toDouble();
    settings.max_interval = query.value(1).toInt();
    settings.fitted_answers = query.value(2).toInt();
    // Only initial_again is checked for NULL; write_child_settings writes all four together, NULL
    // or not.
    if (!query.value(3).isNull())
        settings.fitted = std::array<double, 4>{query.value(3).toDouble(), query.value(4).toDouble(),
                                                query.value(5).toDouble(), query.value(6).toDouble()};
    return {};
}

StudyError write_child_settings(StudyDatabase &database, qint64 child_id, const ChildSettings &settings)
{
    auto fitted = [&settings](size_t i) {
        // An empty QVariant binds as NULL, which read_child_settings reads back as no fit.
        return settings.fitted ? QVariant((*settings.fitted)[i]) : QVariant();
    };
    return database.run(
        QStringLiteral(
            "INSERT OR REPLACE INTO child_settings (child_id, retention, max_interval, fitted_answers, "
            "initial_again, initial_hard, initial_good, initial_easy) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {child_id, settings.retention, settings.max_interval, settings.fitted_answers, fitted(0), fitted(1),
         fitted(2), fitted(3)});
}

}  // namespace hemo
