/*
 * Turns one word's answers into recall predictions, under FSRS or under the box view, and scores a
 * list of predictions. Both functions update their state on every answer. They record a prediction
 * only when an answer comes at least a day after the one before it, so same-day answers still move
 * the state.
 */
#include "study/recall_predictions.h"

#include <algorithm>
#include <cmath>

namespace hemo {
namespace {

// Keeps a certain-sounding prediction that turns out wrong from costing an infinite log loss.
constexpr double least_chance = 1e-6;

}  // namespace

void fsrs_predictions(std::span<const ReviewAnswer> answers, const FsrsModel &model,
                      std::vector<RecallPrediction> &out)
{
    FsrsMemory memory;
    for (size_t i = 0; i < answers.size(); ++i) {
        const FsrsGrade grade = fsrs_grade(answers[i].right);
        if (i == 0) {
            memory = model.first(grade);
            continue;
        }
        const int days = int(answers[i - 1].date.daysTo(answers[i].date));
        if (days >= 1)
            out.push_back({model.retrievability(days, memory.stability), answers[i].right});
        memory = model.next(memory, days, grade);
    }
}

void box_predictions(std::span<const ReviewAnswer> answers, const FsrsModel &model, double finished_days,
                     std::vector<RecallPrediction> &out)
{
    BoxState box;
    for (size_t i = 0; i < answers.size(); ++i) {
        if (i > 0) {
            const int days = int(answers[i - 1].date.daysTo(answers[i].date));
            // due was set to the previous answer's date plus its box interval, so this is that
            // interval: after a first right answer it is 2 days, and an answer 3 days later is
            // predicted below 90%.
            const double promised =
                box.mastered ? finished_days : double(answers[i - 1].date.daysTo(box.due));
            if (days >= 1)
                out.push_back({model.retrievability(days, promised), answers[i].right});
        }
        box = next_box_state(box, answers[i]);
    }
}

PredictionScore score_predictions(std::span<const RecallPrediction> predictions)
{
    PredictionScore score;
    double log_sum = 0, square_sum = 0;
    for (const RecallPrediction &p : predictions) {
        // Only log loss uses the clamped chance; RMSE uses the raw one. A chance of 0.9 costs
        // 0.105 when the answer is right and 2.303 when it is wrong.
        const double chance = std::clamp(p.recall, least_chance, 1.0 - least_chance);
        log_sum -= std::log(p.right ? chance : 1.0 - chance);
        const double miss = (p.right ? 1.0 : 0.0) - p.recall;
        square_sum += miss * miss;
    }
    score.count = int(predictions.size());
    // An empty list leaves both scores at 0.
    if (score.count > 0) {
        score.log_loss = log_sum / score.count;
        score.rmse = std::sqrt(square_sum / score.count);
    }
    return score;
}

}  // namespace hemo
