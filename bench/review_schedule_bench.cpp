// How well the review schedules foretell a child's answers, on a generated record of 100,000
// answers (ten children of 10,000 each over a year). For every answer after a word's first one,
// on a later day than the answer before, each schedule's chance of recall just before it:
// - the box view (Leitner boxes 1, 2, 4, 7, 15, 30 days), taken as 90% on its review day and
//   falling on FSRS's curve, a finished word as promised for a year;
// - FSRS-6 with its default parameters;
// - FSRS-6 with w0..w3 fitted to the child: on all its answers (in-sample, as the program does),
//   and fitted on the earlier half of the child's words, judged on the later half (held out).
// Prints log loss and RMSE (lower is better) per schedule, and the time one fit takes.
// `--each` also prints every judged answer: child, word, day, right, box, FSRS, fitted FSRS.
//
// The generated children do not forget as FSRS says they do: each word has a true memory that
// fades exponentially (not on FSRS's power curve), grows by a word- and child-dependent factor on
// each right answer and shrinks on a wrong one; reviews come on the box view's days (as the
// record scheduled them before FSRS) with a few days' delay, and a missed word is sometimes
// written again the same day. What that can show: how each schedule copes with a memory it does
// not model exactly, and that fitting moves the starting stabilities towards a child's truth.
// What it cannot show: how real children forget, which only real records can tell.

#include "study/fsrs_fit.h"
#include "study/recall_predictions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace hemo;

constexpr int children = 10;
constexpr int answers_per_child = 10'000;
constexpr int days = 365;
const QDate first_day(2025, 9, 1);

struct Child {
    std::vector<WordHistory> histories;  // by word, in the order the words came
};

// One word's answers for a child of `ability` over the year, from the day it comes.
WordHistory generated_word(std::mt19937 &random, double ability, int start)
{
    std::uniform_real_distribution<double> chance(0, 1);
    std::lognormal_distribution<double> ease(0.0, 0.5);
    const double word_ease = ease(random);
    double memory = 6.0 * ability * word_ease;  // days for the chance of recall to fall to 1/e
    WordHistory history;
    BoxState box;
    int day = start;
    bool first = true;
    int last = start;
    while (day < days) {
        const double recall =
            first ? std::clamp(1.0 - 0.25 / word_ease, 0.3, 0.97) : std::exp(-(day - last) / memory);
        const bool right = chance(random) < recall;
        history.push_back({first_day.addDays(day), right});
        if (!first)
            memory = right ? memory * (2.0 + 1.5 * word_ease * ability) : std::max(2.0, memory * 0.6);
        first = false;
        last = day;
        box = next_box_state(box, history.back());
        if (box.mastered)
            break;
        // A missed word is written again the same day now and then.
        if (!right && chance(random) < 0.3)
            continue;
        day = int(first_day.daysTo(box.due)) + int(chance(random) * chance(random) * 5);
    }
    return history;
}

Child generated_child(unsigned seed)
{
    std::mt19937 random(seed);
    std::lognormal_distribution<double> abilities(0.0, 0.4);
    const double ability = abilities(random);
    Child child;
    int answers = 0;
    for (int word = 0; answers < answers_per_child; ++word) {
        const int start = std::min(word / 5, days - 1);  // five new words a day
        child.histories.push_back(generated_word(random, ability, start));
        answers += int(child.histories.back().size());
    }
    return child;
}

struct Scores {
    std::vector<RecallPrediction> box, defaults, fitted, held_out_defaults, held_out_fitted;
};

void print_score(const char *name, const std::vector<RecallPrediction> &predictions)
{
    const PredictionScore score = score_predictions(predictions);
    std::printf("  %-34s log loss %.4f   RMSE %.4f   (%d answers judged)\n", name, score.log_loss, score.rmse,
                score.count);
}

void print_each(int child, const Child &data, const FsrsWeights &fitted)
{
    const FsrsModel defaults, own(fitted);
    for (size_t w = 0; w < data.histories.size(); ++w) {
        std::vector<RecallPrediction> box, plain, fit;
        box_predictions(data.histories[w], defaults, days, box);
        fsrs_predictions(data.histories[w], defaults, plain);
        fsrs_predictions(data.histories[w], own, fit);
        for (size_t i = 0; i < box.size(); ++i)
            std::printf("%d\t%zu\t%d\t%.4f\t%.4f\t%.4f\n", child, w, int(box[i].right), box[i].recall,
                        plain[i].recall, fit[i].recall);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool each = app.arguments().contains(QStringLiteral("--each"));
    const FsrsModel defaults;
    Scores all;
    qint64 fit_ms = 0;
    int total_answers = 0, right_answers = 0, words = 0;
    std::vector<FsrsWeights> fits;
    for (int c = 0; c < children; ++c) {
        const Child child = generated_child(unsigned(1000 + c));
        for (const WordHistory &history : child.histories)
            total_answers += int(history.size());
        words += int(child.histories.size());
        QElapsedTimer timer;
        timer.start();
        const FsrsWeights fitted = fit_initial_stabilities(child.histories);
        fit_ms = std::max(fit_ms, timer.elapsed());
        fits.push_back(fitted);
        const FsrsModel own(fitted);
        std::vector<WordHistory> early, late;
        for (size_t w = 0; w < child.histories.size(); ++w) {
            box_predictions(child.histories[w], defaults, days, all.box);
            fsrs_predictions(child.histories[w], defaults, all.defaults);
            fsrs_predictions(child.histories[w], own, all.fitted);
            (w < child.histories.size() / 2 ? early : late).push_back(child.histories[w]);
            for (const ReviewAnswer &answer : child.histories[w])
                right_answers += answer.right;
        }
        const FsrsModel early_fit(fit_initial_stabilities(early));
        for (const WordHistory &history : late) {
            fsrs_predictions(history, defaults, all.held_out_defaults);
            fsrs_predictions(history, early_fit, all.held_out_fitted);
        }
        if (each)
            print_each(c, child, fitted);
    }
    std::printf("Generated record: %d children, %d words, %d answers, %.1f%% right.\n", children, words,
                total_answers, 100.0 * right_answers / total_answers);
    print_score("Boxes (90% on the review day)", all.box);
    print_score("FSRS-6, default parameters", all.defaults);
    print_score("FSRS-6, w0..w3 fitted (in-sample)", all.fitted);
    std::printf("The later half of each child's words, fitted on the earlier half (held out):\n");
    print_score("FSRS-6, default parameters", all.held_out_defaults);
    print_score("FSRS-6, fitted on the first half", all.held_out_fitted);
    std::printf("Fitted w0 (first wrong) / w2 (first right), days, per child:\n ");
    for (const FsrsWeights &w : fits)
        std::printf(" %.2f/%.2f", w[0], w[2]);
    std::printf("\nThe longest fit of one child's %d answers took %lld ms.\n", answers_per_child, fit_ms);
    return 0;
}
