#include "study/fsrs_fit.h"

#include "study/recall_predictions.h"

#include <cmath>

namespace hemo {
namespace {

constexpr double search_low = 0.01;
constexpr double search_high = fsrs_initial_stability_max;
constexpr int sweep_points = 24;
constexpr int golden_steps = 24;

// The words of one first grade, with the sum of their log losses for a starting stability.
class GradeLoss {
public:
    GradeLoss(std::span<const WordHistory> histories, FsrsGrade grade, const FsrsWeights &weights)
        : grade_(grade), weights_(weights), default_(weights[size_t(grade) - 1])
    {
        for (const WordHistory &history : histories)
            if (!history.empty() && fsrs_grade(history.front().right) == grade)
                words_.push_back(&history);
    }

    int scored(double stability) { return predict(stability).count; }
    // The summed log loss, and a pull towards the default: ln(S / default)² costs as much as
    // being wrong about a few answers, so a handful of all-right words cannot send a first
    // answer's stability to the limit.
    double loss(double stability)
    {
        const PredictionScore score = predict(stability);
        const double pull = std::log(stability / default_);
        return score.log_loss * score.count + pull * pull;
    }

private:
    PredictionScore predict(double stability)
    {
        FsrsWeights weights = weights_;
        weights[size_t(grade_) - 1] = stability;
        const FsrsModel model(weights);
        predictions_.clear();
        for (const WordHistory *history : words_)
            fsrs_predictions(*history, model, predictions_);
        return score_predictions(predictions_);
    }

    FsrsGrade grade_;
    FsrsWeights weights_;
    double default_;
    std::vector<const WordHistory *> words_;
    std::vector<RecallPrediction> predictions_;
};

// The stability between `low` and `high` (days, searched on a log scale) with the least loss,
// or `start` when nothing found beats it.
double best_stability(GradeLoss &grade, double start)
{
    double best = start, best_loss = grade.loss(start);
    const double step = std::log(search_high / search_low) / (sweep_points - 1);
    int best_point = -1;
    for (int i = 0; i < sweep_points; ++i) {
        const double stability = search_low * std::exp(step * i);
        if (const double loss = grade.loss(stability); loss < best_loss) {
            best = stability;
            best_loss = loss;
            best_point = i;
        }
    }
    if (best_point < 0)
        return best;
    // Golden-section search between the sweep's neighbours of its best point.
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = std::log(search_low) + step * std::max(best_point - 1, 0);
    double b = std::log(search_low) + step * std::min(best_point + 1, sweep_points - 1);
    double c = b - golden * (b - a), d = a + golden * (b - a);
    double loss_c = grade.loss(std::exp(c)), loss_d = grade.loss(std::exp(d));
    for (int i = 0; i < golden_steps; ++i) {
        if (loss_c < loss_d) {
            b = d;
            d = c;
            loss_d = loss_c;
            c = b - golden * (b - a);
            loss_c = grade.loss(std::exp(c));
        } else {
            a = c;
            c = d;
            loss_c = loss_d;
            d = a + golden * (b - a);
            loss_d = grade.loss(std::exp(d));
        }
    }
    const double found = std::exp((a + b) / 2.0);
    return grade.loss(found) < best_loss ? found : best;
}

}  // namespace

FsrsWeights fit_initial_stabilities(std::span<const WordHistory> histories, const FsrsWeights &start)
{
    FsrsWeights fitted = start;
    size_t answers = 0;
    for (const WordHistory &history : histories)
        answers += history.size();
    if (answers < size_t(fsrs_fit_min_answers))
        return fitted;
    for (const FsrsGrade grade : {FsrsGrade::again, FsrsGrade::hard, FsrsGrade::good, FsrsGrade::easy}) {
        GradeLoss loss(histories, grade, start);
        const size_t index = size_t(grade) - 1;
        if (loss.scored(start[index]) >= fsrs_fit_min_scored)
            fitted[index] = best_stability(loss, start[index]);
    }
    return fitted;
}

PredictionScore fsrs_score(std::span<const WordHistory> histories, const FsrsWeights &weights)
{
    const FsrsModel model(weights);
    std::vector<RecallPrediction> predictions;
    for (const WordHistory &history : histories)
        fsrs_predictions(history, model, predictions);
    return score_predictions(predictions);
}

}  // namespace hemo
