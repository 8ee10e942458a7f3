#pragma once
// The FSRS-6 memory model of one word, from the open-spaced-repetition project's published
// equations: a word's memory is its stability S (days until the chance of recall falls to 90%)
// and its difficulty D (1 to 10); the chance of recall t days after the last answer is
// R = (1 + FACTOR·t/S)^DECAY, with DECAY = -w20 and FACTOR = 0.9^(1/DECAY) - 1.
// Answers are graded 1 (again) to 4 (easy); a checked dictation gives only again or good.

#include <array>

namespace hemo {

constexpr int fsrs_weight_count = 21;
using FsrsWeights = std::array<double, fsrs_weight_count>;

// FSRS-6's default parameters, w0 to w20. w0..w3 are the stabilities after a first answer of
// grade 1..4: a first answer right (good) starts at w2 = 2.3065 days.
constexpr FsrsWeights fsrs_default_weights{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                           0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                           1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// The bounds the model keeps stability and difficulty in.
constexpr double fsrs_stability_min = 0.001;
constexpr double fsrs_initial_stability_max = 100.0;

enum class FsrsGrade { again = 1, hard = 2, good = 3, easy = 4 };

// A right answer is good, a wrong one again: pass/fail is all a checked answer tells.
constexpr FsrsGrade fsrs_grade(bool right)
{
    return right ? FsrsGrade::good : FsrsGrade::again;
}

struct FsrsMemory {
    double stability = 0;
    double difficulty = 0;
};

class FsrsModel {
public:
    explicit FsrsModel(const FsrsWeights &weights = fsrs_default_weights);

    const FsrsWeights &weights() const { return w_; }

    // The chance of recall `elapsed_days` after the last answer.
    double retrievability(double elapsed_days, double stability) const;
    // The memory after a word's first answer.
    FsrsMemory first(FsrsGrade grade) const;
    // The memory after one more answer, `elapsed_days` whole days after the last one; an answer
    // on the same day as the last one takes the short-term update.
    FsrsMemory next(const FsrsMemory &memory, int elapsed_days, FsrsGrade grade) const;
    // Whole days until the chance of recall falls to `retention`: at least 1, at most `max_days`.
    int interval_days(double stability, double retention, int max_days) const;

private:
    double initial_difficulty(FsrsGrade grade) const;
    double next_difficulty(double difficulty, FsrsGrade grade) const;
    double recall_stability(const FsrsMemory &memory, double retrievability, FsrsGrade grade) const;
    double forget_stability(const FsrsMemory &memory, double retrievability) const;
    double short_term_stability(double stability, FsrsGrade grade) const;

    FsrsWeights w_;
    double decay_;
    double factor_;
};

}  // namespace hemo
