#pragma once
// How well a schedule foretells answers: for each answer, the chance of recall the schedule gave
// the word just before it, scored by log loss and RMSE (lower is better) over the answers it can
// be judged on: every answer after a word's first one, on a later day than the answer before.
// Same-day repeats still change the memory but are not scored: a word seen an hour ago is
// remembered by any schedule, and would only flatter them all.

#include "study/fsrs_model.h"
#include "study/review_boxes.h"

#include <span>
#include <vector>

namespace hemo {

struct RecallPrediction {
    double recall = 0;  // the chance of recall given before the answer
    bool right = false;
};

struct PredictionScore {
    double log_loss = 0;
    double rmse = 0;  // root of the mean squared difference between chance and answer (0 or 1)
    int count = 0;

    bool operator==(const PredictionScore &) const = default;
};

// FSRS's predictions for one word's answers, oldest first, appended to `out`.
void fsrs_predictions(std::span<const ReviewAnswer> answers, const FsrsModel &model,
                      std::vector<RecallPrediction> &out);

// The box view's predictions: a box taken as a promise of 90% recall on its review day, the
// chance falling on FSRS's curve with the box's interval as stability. A word whose boxes are
// finished is taken as promised for `finished_days`.
void box_predictions(std::span<const ReviewAnswer> answers, const FsrsModel &model, double finished_days,
                     std::vector<RecallPrediction> &out);

PredictionScore score_predictions(std::span<const RecallPrediction> predictions);

}  // namespace hemo
