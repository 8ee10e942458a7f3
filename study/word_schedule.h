#pragma once
// A word's review schedule, recomputed from its whole history: the FSRS-6 memory after the last
// answer, the next review when the chance of recall falls to the child's desired retention, and
// the box the same answers put it in (the box view). Only the day of an answer counts: two
// answers on one day are a same-day repeat, whatever the hours between them.

#include "study/fsrs_model.h"
#include "study/review_boxes.h"

#include <QDate>

#include <span>

namespace hemo {

// The schedule's settings for one child.
struct ScheduleSettings {
    FsrsWeights weights = fsrs_default_weights;
    double retention = 0.9;  // the desired chance of recall on the review day
    int max_interval = 365;  // days

    bool operator==(const ScheduleSettings &) const = default;
};

constexpr double retention_min = 0.7;
constexpr double retention_max = 0.97;
constexpr int max_interval_min = 1;
constexpr int max_interval_max = 36500;

// A word counts as mastered (掌握) once its stability is over this many days.
constexpr double mastered_stability_days = 90.0;

struct WordSchedule {
    FsrsMemory memory;
    QDate last_answer;
    QDate due;
    int answers = 0;
    BoxState box;

    bool mastered() const { return memory.stability > mastered_stability_days; }
};

// The schedule after `answers`, oldest first (at least one).
WordSchedule word_schedule(std::span<const ReviewAnswer> answers, const ScheduleSettings &settings);

// The chance that the word is recalled on `day`.
double recall_chance(const FsrsModel &model, const FsrsMemory &memory, const QDate &last_answer,
                     const QDate &day);

}  // namespace hemo
