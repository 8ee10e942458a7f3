// The FSRS-6 review schedule: its formulas against values worked out by hand from the published
// equations with the default parameters, the desired retention and the longest interval, the box
// view kept beside it, and the fit of the starting stabilities to a child's own answers.

#include "study/fsrs_fit.h"
#include "study/fsrs_model.h"
#include "study/recall_predictions.h"
#include "study/word_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace hemo;

namespace {

const QDate monday(2026, 3, 2);

WordHistory history_of(const std::vector<std::pair<int, bool>> &answers)
{
    WordHistory history;
    for (const auto &[day, right] : answers)
        history.push_back({monday.addDays(day), right});
    return history;
}

}  // namespace

TEST(FsrsModel, TheCurveHasNinetyPercentAtTheStability)
{
    const FsrsModel model;
    // FACTOR = 0.9^(1/-0.1542) - 1 = 0.98035; R = (1 + FACTOR·t/S)^-0.1542.
    EXPECT_NEAR(model.retrievability(2.3065, 2.3065), 0.9, 1e-12);
    EXPECT_NEAR(model.retrievability(2, 2.3065), 0.90949, 1e-5);
    EXPECT_NEAR(model.retrievability(5, 2.3065), 0.83886, 1e-5);
    EXPECT_DOUBLE_EQ(model.retrievability(0, 2.3065), 1.0);
}

struct FormulaCase {
    const char *name;
    std::vector<std::pair<int, bool>> answers;  // day after Monday, right
    double stability;
    double difficulty;
    int due_day;
};

TEST(FsrsModel, PassFailSequencesGiveTheHandWorkedMemoryAndNextReview)
{
    // Right is "good" (3), wrong is "again" (1). The stability after a first "good" is w2 =
    // 2.3065 (w0..w3 are the first answer's stabilities by grade), so a first right answer
    // comes back after round(2.3065) = 2 days at 90%.
    const FormulaCase cases[] = {
        {"right first", {{0, true}}, 2.3065, 2.1181, 2},
        {"wrong first: w0, back the next day", {{0, false}}, 0.2120, 6.4133, 1},
        {"right, then right on its day", {{0, true}, {2, true}}, 10.9643, 2.1112, 13},
        {"right, then a lapse on its day", {{0, true}, {2, false}}, 0.6076, 7.3945, 3},
        {"right, then right the same day", {{0, true}, {0, true}}, 2.3065, 2.1112, 2},
        {"right, then wrong the same day", {{0, true}, {0, false}}, 0.7751, 7.3945, 1},
        {"wrong, right, right", {{0, false}, {1, true}, {4, true}}, 7.6382, 6.3909, 12},
        {"four rights", {{0, true}, {2, true}, {12, true}, {50, true}}, 144.8331, 2.0975, 195},
        {"a late lapse", {{0, true}, {2, true}, {12, true}, {60, false}}, 2.9028, 7.3900, 63},
    };
    for (const FormulaCase &c : cases) {
        const WordSchedule schedule = word_schedule(history_of(c.answers), ScheduleSettings{});
        EXPECT_NEAR(schedule.memory.stability, c.stability, 5e-5) << c.name;
        EXPECT_NEAR(schedule.memory.difficulty, c.difficulty, 5e-5) << c.name;
        EXPECT_EQ(schedule.due, monday.addDays(c.due_day)) << c.name;
        EXPECT_EQ(schedule.answers, int(c.answers.size())) << c.name;
    }
}

TEST(FsrsModel, RetentionAndTheLongestIntervalSetTheInterval)
{
    const FsrsModel model;
    const struct {
        double retention;
        int days_at_2_3065, days_at_10, days_at_100;
    } cases[] = {
        {0.70, 21, 93, 365}, {0.80, 8, 33, 332}, {0.90, 2, 10, 100}, {0.95, 1, 4, 40}, {0.97, 1, 2, 22},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(model.interval_days(2.3065, c.retention, 365), c.days_at_2_3065) << c.retention;
        EXPECT_EQ(model.interval_days(10, c.retention, 365), c.days_at_10) << c.retention;
        EXPECT_EQ(model.interval_days(100, c.retention, 365), c.days_at_100) << c.retention;
        EXPECT_LE(model.interval_days(100, c.retention, 30), 30) << c.retention;
    }
    EXPECT_EQ(model.interval_days(fsrs_stability_min, 0.97, 365), 1);  // never the same day

    // The same answers, a child who wants more certainty: sooner reviews.
    const WordHistory answers = history_of({{0, true}, {2, true}});
    EXPECT_EQ(word_schedule(answers, {fsrs_default_weights, 0.8, 365}).due, monday.addDays(2 + 36));
    EXPECT_EQ(word_schedule(answers, {fsrs_default_weights, 0.95, 365}).due, monday.addDays(2 + 4));
    EXPECT_EQ(word_schedule(answers, {fsrs_default_weights, 0.9, 7}).due, monday.addDays(2 + 7));
}

TEST(FsrsModel, TheBoxViewFollowsTheSameAnswers)
{
    const WordSchedule schedule =
        word_schedule(history_of({{0, true}, {2, true}, {6, false}, {7, true}}), ScheduleSettings{});
    EXPECT_EQ(schedule.box, (BoxState{2, monday.addDays(9), false}));
}

TEST(RecallPredictions, OnlyAnswersOnALaterDayAreScored)
{
    const FsrsModel model;
    std::vector<RecallPrediction> predictions;
    fsrs_predictions(history_of({{0, true}, {0, true}, {5, false}}), model, predictions);
    ASSERT_EQ(predictions.size(), 1u);
    EXPECT_NEAR(predictions[0].recall, 0.83886, 1e-5);  // 5 days on w2's stability
    EXPECT_FALSE(predictions[0].right);

    const PredictionScore score = score_predictions(predictions);
    EXPECT_NEAR(score.log_loss, -std::log(1 - 0.8388614), 1e-6);
    EXPECT_NEAR(score.rmse, 0.8388614, 1e-6);

    // The boxes: box 2 promises 90% after its 2 days; 4 days on, the chance has fallen.
    predictions.clear();
    box_predictions(history_of({{0, true}, {2, true}}), model, 365, predictions);
    ASSERT_EQ(predictions.size(), 1u);
    EXPECT_NEAR(predictions[0].recall, 0.9, 1e-12);
}

namespace {

// A class of children whose first-time words are remembered far longer than the defaults expect:
// answers drawn from FSRS's own curve with w0 = 1.5 and w2 = 12 days.
std::vector<WordHistory> generated_histories(unsigned seed, int words)
{
    FsrsWeights truth = fsrs_default_weights;
    truth[0] = 1.5;
    truth[2] = 12.0;
    const FsrsModel model(truth);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> gap(1, 20);
    std::vector<WordHistory> histories;
    for (int w = 0; w < words; ++w) {
        WordHistory history;
        int day = 0;
        const bool first_right = chance(random) < 0.7;
        history.push_back({monday.addDays(day), first_right});
        FsrsMemory memory = model.first(fsrs_grade(first_right));
        for (int n = 1; n < 4; ++n) {
            const int days = gap(random);
            const bool right = chance(random) < model.retrievability(days, memory.stability);
            day += days;
            history.push_back({monday.addDays(day), right});
            memory = model.next(memory, days, fsrs_grade(right));
        }
        histories.push_back(history);
    }
    return histories;
}

}  // namespace

TEST(FsrsFit, FittingNeverScoresWorseThanTheDefaultsOnTheFittedAnswers)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        const std::vector<WordHistory> histories = generated_histories(seed, 60);
        const FsrsWeights fitted = fit_initial_stabilities(histories);
        const double fitted_loss = fsrs_score(histories, fitted).log_loss;
        const double default_loss = fsrs_score(histories, fsrs_default_weights).log_loss;
        EXPECT_LE(fitted_loss, default_loss) << seed;
        // Only the starting stabilities move, and "hard" and "easy" never occur in pass/fail answers.
        for (size_t i = 4; i < fitted.size(); ++i)
            EXPECT_EQ(fitted[i], fsrs_default_weights[i]) << i;
        EXPECT_EQ(fitted[1], fsrs_default_weights[1]);
        EXPECT_EQ(fitted[3], fsrs_default_weights[3]);
        EXPECT_GT(fitted[2], fsrs_default_weights[2]) << seed;  // the class remembers longer
    }
}

TEST(FsrsFit, TooFewAnswersKeepTheDefaults)
{
    const std::vector<WordHistory> histories = generated_histories(4, 24);  // 96 answers
    EXPECT_EQ(fit_initial_stabilities(histories), fsrs_default_weights);
}
