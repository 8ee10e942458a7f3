#pragma once
// Strokes as a child's hand draws them, made from the stroke table's medians: the centre line
// followed with a smooth wobble, the whole stroke a little moved and a little larger or smaller,
// sampled as a mouse or pen reports it. What the writing check is measured against.

#include "strokes/stroke_matcher.h"

#include <QPolygonF>
#include <QStringList>

#include <random>

namespace hemo::test {

struct HandStyle {
    qreal wobble = 15;       // the largest sideways wander from the median
    qreal offset = 30;       // the stroke moved by up to this much in x and in y
    qreal scale_low = 0.95;  // and scaled about its centre by a factor in this range
    qreal scale_high = 1.05;
    qreal spacing = 8;       // between reported points
};

// `median` drawn by a hand of `style`; `random` decides this drawing's wobble, offset and scale.
QPolygonF hand_drawn(const QPolygonF &median, const HandStyle &style, std::mt19937 &random);

QPolygonF backwards(const QPolygonF &stroke);

// Every `step`-th character of the shipped list of common characters (level1_characters.txt)
// that the stroke table has, with its strokes.
struct SampleCharacter {
    QString character;
    CharacterStrokes strokes;
};
std::vector<SampleCharacter> sample_characters(int step);

// How often a drawing passed or was caught, for each kind of drawing.
struct WritingShares {
    int strokes = 0;           // drawn well
    int accepted = 0;
    int swaps = 0;             // the next stroke drawn in place of the expected one
    int swaps_caught = 0;
    int swaps_named = 0;       // caught as wrong-order
    int backwards = 0;         // the expected stroke drawn from its end
    int backwards_caught = 0;
    int backwards_named = 0;   // caught as backwards

    qreal accepted_share() const { return strokes ? qreal(accepted) / strokes : 0; }
    qreal swaps_share() const { return swaps ? qreal(swaps_caught) / swaps : 0; }
    qreal backwards_share() const { return backwards ? qreal(backwards_caught) / backwards : 0; }
};

// Draws every stroke of every character well, swapped with the next and backwards, and counts.
WritingShares measure_writing(const std::vector<SampleCharacter> &characters, const HandStyle &style,
                              Leniency leniency, unsigned seed);

}  // namespace hemo::test
