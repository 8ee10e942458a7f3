#pragma once
// Each child's review settings in the study record: the desired retention, the longest interval,
// and the starting stabilities fitted to the child's own answers (with how many answers the fit
// saw). A child without a row has the defaults.

#include "study/study_database.h"
#include "study/word_schedule.h"

#include <array>
#include <optional>

namespace hemo {

struct ChildSettings {
    double retention = 0.9;
    int max_interval = 365;
    // w0..w3 fitted to the child's history; nothing while the defaults are in use.
    std::optional<std::array<double, 4>> fitted;
    int fitted_answers = 0;

    ScheduleSettings schedule() const;
};

StudyError read_child_settings(StudyDatabase &database, qint64 child_id, ChildSettings &settings);
StudyError write_child_settings(StudyDatabase &database, qint64 child_id, const ChildSettings &settings);

}  // namespace hemo
