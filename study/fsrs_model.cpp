/*
 * Implements the FSRS-6 model: first() gives a word's memory after its first answer, and next()
 * updates it for each later answer with a same-day, lapse or recall stability and then a new
 * difficulty. retrievability() and interval_days() read the forgetting curve both ways. Apart from
 * the weights, the only state is decay_ and factor_, set once in the constructor.
 */
#include "study/fsrs_model.h"

#include <algorithm>
#include <cmath>

namespace hemo {
namespace {

constexpr double difficulty_min = 1.0;
constexpr double difficulty_max = 10.0;

double grade_number(FsrsGrade grade)
{
    return double(int(grade));
}

double clamp_stability(double stability)
{
    return std::max(stability, fsrs_stability_min);
}

double clamp_difficulty(double difficulty)
{
    return std::clamp(difficulty, difficulty_min, difficulty_max);
}

}  // namespace

// factor_ makes recall exactly 0.9 when elapsed time equals stability, since (1 + factor_)^decay_
// = 0.9; with w20 = 0.1542, decay_ = −0.1542 and factor_ ≈ 0.98.
FsrsModel::FsrsModel(const FsrsWeights &weights)
    : w_(weights), decay_(-weights[20]), factor_(std::pow(0.9, 1.0 / decay_) - 1.0)
{
}

double FsrsModel::retrievability(double elapsed_days, double stability) const
{
    // A negative elapsed time counts as 0, which gives a chance of 1.
    return std::pow(1.0 + factor_ * std::max(elapsed_days, 0.0) / clamp_stability(stability), decay_);
}

FsrsMemory FsrsModel::first(FsrsGrade grade) const
{
    // Grades 1..4 index w0..w3; stability gets a floor here but no ceiling.
    return {clamp_stability(w_[size_t(grade) - 1]), clamp_difficulty(initial_difficulty(grade))};
}

FsrsMemory FsrsModel::next(const FsrsMemory &memory, int elapsed_days, FsrsGrade grade) const
{
    double stability = 0;
    // Any count below 1, a negative one from unordered dates included, takes the short-term
    // update.
    if (elapsed_days < 1) {
        stability = short_term_stability(memory.stability, grade);
    } else {
        const double r = retrievability(elapsed_days, memory.stability);
        stability =
            grade == FsrsGrade::again ? forget_stability(memory, r) : recall_stability(memory, r, grade);
    }
    // The new stability is reckoned with the difficulty before this answer.
    return {clamp_stability(stability), next_difficulty(memory.difficulty, grade)};
}

int FsrsModel::interval_days(double stability, double retention, int max_days) const
{
    // This inverts retrievability: at retention 0.9 days equals stability, so S = 2.3065 rounds to
    // 2 days.
    const double days = clamp_stability(stability) / factor_ * (std::pow(retention, 1.0 / decay_) - 1.0);
    return int(std::clamp<double>(std::round(days), 1.0, std::max(max_days, 1)));
}

double FsrsModel::initial_difficulty(FsrsGrade grade) const
{
    // A first "again" gives exactly w4 (6.4133 by default), and each better grade subtracts more.
    return w_[4] - std::exp(w_[5] * (grade_number(grade) - 1.0)) + 1.0;
}

double FsrsModel::next_difficulty(double difficulty, FsrsGrade grade) const
{
    // Before reversion, "good" leaves difficulty unchanged, "again" raises it by 2·w6 and "easy"
    // lowers it by w6.
    const double change = -w_[6] * (grade_number(grade) - 3.0);
    // Linear damping: the nearer to 10, the smaller a step up.
    const double damped = difficulty + change * (10.0 - difficulty) / 9.0;
    // Mean reversion towards the difficulty of a first "easy", unclamped.
    return clamp_difficulty(w_[7] * initial_difficulty(FsrsGrade::easy) + (1.0 - w_[7]) * damped);
}

double FsrsModel::recall_stability(const FsrsMemory &memory, double r, FsrsGrade grade) const
{
    // Difficulty is at most 10, so 11 − D is at least 1; with a positive w10, a lower r gives a
    // larger gain.
    const double hard_penalty = grade == FsrsGrade::hard ? w_[15] : 1.0;
    const double easy_bonus = grade == FsrsGrade::easy ? w_[16] : 1.0;
    return memory.stability *
           (1.0 + std::exp(w_[8]) * (11.0 - memory.difficulty) * std::pow(memory.stability, -w_[9]) *
                      (std::exp((1.0 - r) * w_[10]) - 1.0) * hard_penalty * easy_bonus);
}

double FsrsModel::forget_stability(const FsrsMemory &memory, double r) const
{
    const double long_term = w_[11] * std::pow(memory.difficulty, -w_[12]) *
                             (std::pow(memory.stability + 1.0, w_[13]) - 1.0) * std::exp((1.0 - r) * w_[14]);
    // A lapse always lowers stability, at least by the factor e^(w17·w18).
    const double short_term = memory.stability / std::exp(w_[17] * w_[18]);
    return std::min(long_term, short_term);
}

double FsrsModel::short_term_stability(double stability, FsrsGrade grade) const
{
    // For "good" with S = 1 this is e^(w17·w18), about 1.05 with the default weights.
    double increase = std::exp(w_[17] * (grade_number(grade) - 3.0 + w_[18])) * std::pow(stability, -w_[19]);
    // A right answer on the same day never makes a word less stable.
    if (grade >= FsrsGrade::good)
        increase = std::max(increase, 1.0);
    return stability * increase;
}

}  // namespace hemo
