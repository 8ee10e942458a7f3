// Figures of the writing check: how often strokes drawn from the medians by a wobbly hand are
// accepted, and how often the next stroke drawn in place of the expected one (swapped) and a
// stroke drawn from its end (backwards) are caught, at each leniency, at the hand's usual wobble
// (15 units) and at double it; then the time to match one stroke (target ≤ 2 ms), for a
// character of few strokes and one of many, and for a pen that reported 10,000 points.

#include "strokes/stroke_matcher.h"
#include "strokes/stroke_table.h"

#include "common/hand_strokes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using hemo::Leniency;
using hemo::test::HandStyle;

void print_shares()
{
    // Every common character of the stroke table (the 3,500 of level 1, some 34,000 strokes).
    const std::vector<hemo::test::SampleCharacter> characters = hemo::test::sample_characters(1);
    std::printf("writing check on %zu characters (seed 7)\n", characters.size());
    std::printf("%-6s %-8s %7s %9s %13s %13s %13s %13s\n", "wobble", "leniency", "strokes", "accepted",
                "swaps caught", "as wrong-order", "backw. caught", "as backwards");
    for (const qreal wobble : {15.0, 30.0})
        for (const Leniency leniency : {Leniency::loose, Leniency::normal, Leniency::strict}) {
            HandStyle style;
            style.wobble = wobble;
            const hemo::test::WritingShares s = hemo::test::measure_writing(characters, style, leniency, 7);
            std::printf("%-6.0f %-8s %7d %8.2f%% %12.2f%% %12.2f%% %12.2f%% %12.2f%%\n", wobble,
                        qPrintable(hemo::leniency_name(leniency)), s.strokes, 100 * s.accepted_share(),
                        100 * s.swaps_share(), 100.0 * s.swaps_named / std::max(s.swaps, 1),
                        100 * s.backwards_share(), 100.0 * s.backwards_named / std::max(s.backwards, 1));
        }
    std::fflush(stdout);
}

// The first stroke of a character: it is compared with every later stroke as well, the most work
// a stroke takes.
void match_first_stroke(benchmark::State &state)
{
    const char32_t character = state.range(0) == 0 ? U'人' : U'赢';
    const hemo::CharacterStrokes strokes = *hemo::shipped_stroke_table()->strokes(character);
    HandStyle style;
    if (state.range(1) > 0)
        style.spacing = hemo::curve_length(strokes.medians[0]) / qreal(state.range(1));
    std::mt19937 random(3);
    const QPolygonF drawn = hemo::test::hand_drawn(strokes.medians[0], style, random);
    const hemo::StrokeMatcher matcher(strokes, Leniency::normal);
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.match(drawn, 0));
    state.SetLabel(QStringLiteral("%1, %2 points").arg(QString::fromUcs4(&character, 1)).arg(drawn.size()).toStdString());
}
BENCHMARK(match_first_stroke)->Args({0, 0})->Args({1, 0})->Args({1, 10'000})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication application(argc, argv);
    print_shares();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
