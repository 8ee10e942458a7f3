#pragma once
// Fits FSRS's first four parameters, the stabilities after a first answer of each grade, to one
// child's history; the other seventeen stay at FSRS-6's defaults. The log loss of a grade's
// answers depends only on that grade's starting stability (it touches only the words whose first
// answer had that grade), so each is found by its own one-dimensional search: a coarse sweep over
// 0.01 to 100 days on a log scale, then a golden-section search around the best point. The
// starting value is a candidate too, so a fit never scores worse on the history it was fitted to.
//
// A child's own figures are used from fsrs_fit_min_answers answers on. With fewer the search
// follows the noise of a handful of words: 100 answers are five dictations of twenty words, which
// give each grade at least a few dozen later answers to be judged on. A grade with fewer than
// fsrs_fit_min_scored later answers keeps its default; a checked dictation gives only "again" and
// "good", so w1 (hard) and w3 (easy) always do.

#include "study/fsrs_model.h"
#include "study/recall_predictions.h"
#include "study/review_boxes.h"

#include <span>
#include <vector>

namespace hemo {

constexpr int fsrs_fit_min_answers = 100;
constexpr int fsrs_fit_min_scored = 20;

using WordHistory = std::vector<ReviewAnswer>;  // one word's answers, oldest first

// `start` with w0..w3 fitted to `histories` where they have enough answers.
FsrsWeights fit_initial_stabilities(std::span<const WordHistory> histories,
                                    const FsrsWeights &start = fsrs_default_weights);

// FSRS's log loss and RMSE over `histories` with `weights`.
PredictionScore fsrs_score(std::span<const WordHistory> histories, const FsrsWeights &weights);

}  // namespace hemo
