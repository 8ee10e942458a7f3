#pragma once
// Where an animation of a character's strokes stands, as a brush would write it: the strokes
// before the current one are whole, the current one is drawn along its median up to a point,
// then a short pause, then the next. Plain state moved on by elapsed time, so a widget's timer
// and a test drive it alike.

#include <QtGlobal>

#include <vector>

namespace hemo {

struct CharacterStrokes;

class StrokeAnimation {
public:
    // The pause between two strokes, in the data's length units at speed 1 (a brush lifted).
    static constexpr qreal pause_length = 250;
    // Length units a second at speed 1.
    static constexpr qreal units_per_second = 1000;

    // A new character, at its start: no stroke drawn yet.
    void reset(const CharacterStrokes &strokes);
    void restart();

    int stroke_count() const { return int(lengths_.size()); }
    // Whole strokes shown (0 to the count).
    int strokes_done() const { return done_; }
    // How far the next stroke is drawn, 0 to 1.
    qreal progress() const;
    bool finished() const { return done_ == stroke_count(); }

    // Moves on by `milliseconds` at `speed` (1: normal). Returns whether the picture changed.
    bool advance(qreal milliseconds, qreal speed);
    // The next stroke whole, or the one before taken away; the drawing position starts afresh.
    void step_forward();
    void step_back();

private:
    std::vector<qreal> lengths_; // each stroke's median length
    int done_ = 0;
    qreal drawn_ = 0;  // along the next stroke's median
    qreal paused_ = 0; // of the pause before the next stroke
};

} // namespace hemo
