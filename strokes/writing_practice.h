#pragma once
// One character written stroke by stroke: which stroke comes next, the misses on it, and how
// each stroke went. After two misses on a stroke the child is shown it (a hint); after the third
// it is drawn for the child, counts as helped, and the next stroke is asked for. The window's
// practice and hemo-sheets --check-writing both go through this, so they agree.

#include "strokes/stroke_matcher.h"

#include <QStringList>

#include <vector>

namespace hemo {

enum class StrokeOutcome { pending, first_time, after_misses, helped };

struct WritingTally {
    int strokes = 0;     // of the character
    int done = 0;        // written or drawn for the child
    int first_time = 0;  // right at the first try
    int helped = 0;      // drawn for the child
    int wrong_order = 0; // drawings that were another, later stroke

    bool operator==(const WritingTally &) const = default;
};

class WritingPractice {
public:
    static constexpr int misses_before_hint = 2;
    static constexpr int misses_before_help = 3;

    // What one drawn stroke did.
    struct Step {
        StrokeMatch match;
        bool hint = false;   // this miss was the second: show the stroke
        bool helped = false; // this miss was the third: the stroke was drawn for the child
    };

    WritingPractice(const CharacterStrokes &strokes, Leniency leniency);

    // Checks `drawn` against the next stroke. Once the character is done, every drawing is a
    // no_match that changes nothing.
    Step add(const QPolygonF &drawn);
    // From the first stroke again, nothing counted.
    void restart();

    int stroke_count() const { return matcher_.stroke_count(); }
    int next_stroke() const { return next_; }
    bool finished() const { return next_ >= stroke_count(); }
    int misses() const { return misses_; }
    bool hint_due() const { return misses_ >= misses_before_hint; }
    const std::vector<StrokeOutcome> &outcomes() const { return outcomes_; }
    WritingTally tally() const;
    // Finished with no stroke drawn for the child and none written out of order.
    bool right() const;

private:
    StrokeMatcher matcher_;
    std::vector<StrokeOutcome> outcomes_;
    int next_ = 0;
    int misses_ = 0;
    int wrong_order_ = 0;
};

// What the child is told after a drawn stroke, the strokes named as the data names them: "第 2 笔
// （竖）写对了", "笔顺不对：先写第 1 笔（横）", and so on.
QString step_message(const WritingPractice::Step &step, const QStringList &names);

// The verdict on a finished character.
QString verdict_text(const WritingTally &tally, bool right);

}  // namespace hemo
