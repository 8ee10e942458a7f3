// The writing check: curves measured, a drawn stroke matched with the character's strokes (its
// order, its direction, bad drawings), one character practised stroke by stroke, and the shares
// of hand-drawn strokes accepted and of wrong drawings caught.

#include "strokes/curve_geometry.h"
#include "strokes/stroke_matcher.h"
#include "strokes/writing_practice.h"

#include "common/hand_strokes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hemo {
namespace {

// A missing stroke table is recorded as a failure but still yields an empty CharacterStrokes, as
// does a character the table lacks, so callers' ASSERT on count() stops the test before any median
// is indexed.
CharacterStrokes strokes_of(char32_t character)
{
    const StrokeTable *table = shipped_stroke_table();
    EXPECT_NE(table, nullptr);
    return table ? table->strokes(character).value_or(CharacterStrokes{}) : CharacterStrokes{};
}

QPolygonF moved(const QPolygonF &stroke, QPointF by)
{
    return stroke.translated(by);
}

// The bent path is 150 long, so four points fall 50 apart along it: (0,0), (50,0), (100,0) at the
// corner, and (100,50). A one-point curve is repeated to the asked count, and an empty curve stays
// empty.
TEST(CurveGeometry, ResamplingKeepsTheEndsAndSpacesEvenly)
{
    const Curve bent{{0, 0}, {100, 0}, {100, 50}};
    const Curve points = resampled(bent, 4);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.front(), QPointF(0, 0));
    EXPECT_EQ(points.back(), QPointF(100, 50));
    EXPECT_NEAR(points[1].x(), 50, 1e-9);
    EXPECT_NEAR(points[2].x(), 100, 1e-9);
    EXPECT_NEAR(points[2].y(), 0, 1e-9);
    EXPECT_EQ(resampled(Curve{{3, 4}}, 3), (Curve{{3, 4}, {3, 4}, {3, 4}}));
    EXPECT_TRUE(resampled(Curve{}, 3).empty());
}

// The lifted copy stays 7 above at every step, so the leash is 7. Reversed, the walkers start at
// (0,0) and (100,0) and must both move, so it can never be shorter than 100. Against an empty
// curve there is no walk, so the distance is infinite.
TEST(CurveGeometry, FrechetDistanceIsTheShortestLeash)
{
    const Curve line = resampled(Curve{{0, 0}, {100, 0}}, 11);
    Curve lifted;
    for (const QPointF &point : line)
        lifted.push_back(point + QPointF(0, 7));
    EXPECT_NEAR(frechet_distance(line, line), 0, 1e-9);
    EXPECT_NEAR(frechet_distance(line, lifted), 7, 1e-9);
    // The same points walked the other way: the walkers start 100 apart.
    EXPECT_NEAR(frechet_distance(line, Curve(line.rbegin(), line.rend())), 100, 1e-9);
    EXPECT_TRUE(std::isinf(frechet_distance(line, Curve{})));
}

// The large curve is the small one scaled by 30 and shifted by (500, -200), and after normalising
// the two coincide. Two equal points have no size to scale by, yet they come out as two points at
// the origin, which a NaN would not equal.
TEST(CurveGeometry, NormalisingLeavesTheShapeAlone)
{
    const Curve small = resampled(Curve{{0, 0}, {10, 0}, {10, 10}}, 9);
    Curve large;
    for (const QPointF &point : small)
        large.push_back(point * 30 + QPointF(500, -200));
    EXPECT_NEAR(frechet_distance(normalised(small), normalised(large)), 0, 1e-9);
    EXPECT_EQ(normalised(Curve{{5, 5}, {5, 5}}), (Curve{{0, 0}, {0, 0}}));
}

// 十: 横 then 竖. The medians themselves, in order, are the best drawing there is.
TEST(StrokeMatcher, TheMediansInOrderMatch)
{
    // Each median, drawn where stroke k is expected, must give ok for k at every leniency; the
    // third field, -1 here, holds another stroke's index only when the drawing matched some other
    // stroke.
    for (const char32_t character : {U'十', U'永', U'国', U'赢'}) {
        const CharacterStrokes strokes = strokes_of(character);
        ASSERT_GT(strokes.count(), 0);
        for (const Leniency leniency : {Leniency::loose, Leniency::normal, Leniency::strict}) {
            const StrokeMatcher matcher(strokes, leniency);
            for (int k = 0; k < strokes.count(); ++k)
                EXPECT_EQ(matcher.match(strokes.medians[size_t(k)], k), (StrokeMatch{StrokeVerdict::ok, k, -1}))
                    << QString::fromUcs4(&character, 1).toStdString() << " stroke " << k + 1 << " "
                    << leniency_name(leniency).toStdString();
        }
    }
}

// With 十's second stroke drawn first, the verdict keeps the expected index 0 and names stroke 1 as
// the one drawn; a median drawn end to start gives backwards for its own index.
TEST(StrokeMatcher, NamesTheStrokeThatComesFirstAndTheWayBack)
{
    const CharacterStrokes ten = strokes_of(U'十');
    ASSERT_EQ(ten.count(), 2);
    const StrokeMatcher matcher(ten, Leniency::normal);
    EXPECT_EQ(matcher.match(ten.medians[1], 0), (StrokeMatch{StrokeVerdict::wrong_order, 0, 1}));
    EXPECT_EQ(matcher.match(test::backwards(ten.medians[0]), 0), (StrokeMatch{StrokeVerdict::backwards, 0, -1}));
    EXPECT_EQ(matcher.match(test::backwards(ten.medians[1]), 1), (StrokeMatch{StrokeVerdict::backwards, 1, -1}));
    // The first stroke again, where the second is expected: no later stroke is like it.
    EXPECT_EQ(matcher.match(ten.medians[0], 1).verdict, StrokeVerdict::no_match);
}

// Drawings no hand makes well, and one a pen that reports very often makes.
TEST(StrokeMatcher, BadDrawingsMatchNothingAndNeverCrash)
{
    const CharacterStrokes one = strokes_of(U'一');
    ASSERT_EQ(one.count(), 1);
    const QPolygonF line = one.medians[0];
    // Duplicate points are dropped before resampling, so the 10,000 points all lie along the line;
    // this case must still match.
    const Curve many = resampled(without_repeats(line), 10'000);
    const QPolygonF dense(many.begin(), many.end());
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    struct Case {
        const char *what;
        QPolygonF drawn;
        int expected;
        StrokeVerdict verdict;
    };
    // Expected indexes 1 and -1 lie outside 一's single stroke and must give no_match, not an
    // out-of-range read.
    const Case cases[] = {
        {"nothing", QPolygonF(), 0, StrokeVerdict::no_match},
        {"one point", QPolygonF{line.first()}, 0, StrokeVerdict::no_match},
        {"one point many times", QPolygonF(50, line.first()), 0, StrokeVerdict::no_match},
        {"10,000 points", dense, 0, StrokeVerdict::ok},
        {"far outside the box", moved(line, {5000, -7000}), 0, StrokeVerdict::no_match},
        {"beyond any screen", moved(line, {1e300, 1e300}), 0, StrokeVerdict::no_match},
        {"not a number", QPolygonF{line.first(), QPointF(nan, 3), line.last()}, 0, StrokeVerdict::no_match},
        {"no such stroke", line, 1, StrokeVerdict::no_match},
        {"before the first stroke", line, -1, StrokeVerdict::no_match},
        {"a dot in its place", QPolygonF{line.first(), line.first() + QPointF(3, 0)}, 0, StrokeVerdict::no_match},
    };
    const StrokeMatcher matcher(one, Leniency::loose);
    for (const Case &c : cases)
        EXPECT_EQ(matcher.match(c.drawn, c.expected).verdict, c.verdict) << c.what;
}

// The English name "strict" parses as well as leniency_name's own names, an unknown name gives
// nullopt, and the factors rise from strict to loose.
TEST(StrokeMatcher, LeniencyNames)
{
    for (const Leniency leniency : {Leniency::loose, Leniency::normal, Leniency::strict})
        EXPECT_EQ(leniency_from_name(leniency_name(leniency)), leniency);
    EXPECT_EQ(leniency_from_name(QStringLiteral("strict")), Leniency::strict);
    EXPECT_EQ(leniency_from_name(QStringLiteral("很松")), std::nullopt);
    EXPECT_LT(leniency_factor(Leniency::strict), leniency_factor(Leniency::normal));
    EXPECT_LT(leniency_factor(Leniency::normal), leniency_factor(Leniency::loose));
}

// A stroke far from every stroke of 十.
const QPolygonF scribble{{900, 100}, {950, 120}, {1000, 90}};

// As the cases read it, the tally holds the stroke count, strokes done, strokes right at the first
// try, strokes helped, and wrong-order drawings. right is true when all strokes are done with no
// help and no wrong order; a scribbled miss still leaves it true.
struct PracticeCase {
    const char *what;
    // o: the expected stroke's median; n: the next stroke's median; b: the expected one backwards;
    // x: a scribble
    const char *drawings;
    WritingTally tally;
    bool right;
};

TEST(WritingPractice, CountsEachStrokeAsTheChildWroteIt)
{
    const CharacterStrokes ten = strokes_of(U'十');
    const PracticeCase cases[] = {
        {"clean", "oo", {2, 2, 2, 0, 0}, true},
        {"a miss, then right", "xoo", {2, 2, 1, 0, 0}, true},
        {"the second stroke first", "noo", {2, 2, 1, 0, 1}, false},
        {"three misses: drawn for the child", "xbxo", {2, 2, 1, 1, 0}, false},
        {"half done", "o", {2, 1, 1, 0, 0}, false},
        {"more strokes than it has", "ooxx", {2, 2, 2, 0, 0}, true},
    };
    for (const PracticeCase &c : cases) {
        WritingPractice practice(ten, Leniency::normal);
        for (const char *drawing = c.drawings; *drawing; ++drawing) {
            // next_stroke() runs past the last index once 十 is finished, as in "ooxx", so it is
            // held at 1 to keep the median lookup in range. For the same reason 'n' on the last
            // stroke draws that stroke again.
            const int next = std::min(practice.next_stroke(), 1);
            const QPolygonF &expected = ten.medians[size_t(next)];
            practice.add(*drawing == 'o'   ? expected
                         : *drawing == 'n' ? ten.medians[size_t(std::min(next + 1, 1))]
                         : *drawing == 'b' ? test::backwards(expected)
                                           : scribble);
        }
        EXPECT_EQ(practice.tally(), c.tally) << c.what;
        EXPECT_EQ(practice.right(), c.right) << c.what;
    }
}

// Misses count per stroke: the second one sets the hint, and the third draws the stroke for the
// child, moves on to stroke 1 and resets misses to 0. restart() clears all but the stroke count.
TEST(WritingPractice, HintsAtTheSecondMissAndHelpsAtTheThird)
{
    WritingPractice practice(strokes_of(U'十'), Leniency::normal);
    const WritingPractice::Step first = practice.add(scribble);
    EXPECT_FALSE(first.hint);
    EXPECT_FALSE(practice.hint_due());
    const WritingPractice::Step second = practice.add(scribble);
    EXPECT_TRUE(second.hint);
    EXPECT_TRUE(practice.hint_due());
    EXPECT_EQ(practice.next_stroke(), 0);
    const WritingPractice::Step third = practice.add(scribble);
    EXPECT_TRUE(third.helped);
    EXPECT_EQ(practice.next_stroke(), 1);
    EXPECT_EQ(practice.misses(), 0);
    EXPECT_EQ(practice.outcomes().front(), StrokeOutcome::helped);
    practice.restart();
    EXPECT_EQ(practice.tally(), (WritingTally{2, 0, 0, 0, 0}));
}

// The hand of the benchmark on every tenth common character: the thresholds keep at least these
// shares (the benchmark prints them for every character and leniency).
TEST(WritingShares, HandDrawnStrokesPassAndWrongOnesAreCaught)
{
    // Every tenth common character, more than 300 in all, drawn by the default HandStyle at normal
    // leniency. At least 97% of strokes must be accepted and at least 98% of swapped and of
    // reversed strokes caught.
    const std::vector<test::SampleCharacter> sample = test::sample_characters(10);
    ASSERT_GT(sample.size(), 300u);
    const test::WritingShares shares = test::measure_writing(sample, test::HandStyle{}, Leniency::normal, 11);
    EXPECT_GE(shares.accepted_share(), 0.97) << shares.accepted << " of " << shares.strokes;
    EXPECT_GE(shares.swaps_share(), 0.98) << shares.swaps_caught << " of " << shares.swaps;
    EXPECT_GE(shares.backwards_share(), 0.98) << shares.backwards_caught << " of " << shares.backwards;
}

}  // namespace
}  // namespace hemo
