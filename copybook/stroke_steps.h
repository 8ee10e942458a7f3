#pragma once
// The step cells of the 笔顺 sheet: step k shows the strokes before it in grey and stroke k in
// black. A page's steps are gathered into one fill per colour: the strokes overlap as they
// are, each outline wound the same way so that a nonzero fill covers their union without
// working the union out, and a vector page carries two fills instead of two per cell.

#include "strokes/stroke_table.h"

#include <QColor>
#include <QPolygonF>
#include <QTransform>

#include <vector>

class QPainter;

namespace hemo {

// One character's strokes as they lie in a step cell whose corner is at the origin: each
// stroke's contours with their curves as lines, every contour wound the same way.
struct StepStrokes {
    std::vector<std::vector<QPolygonF>> strokes;

    int count() const { return int(strokes.size()); }
};

// The strokes placed by `to_cell`; the lines stray at most `tolerance` (page pixels) from the
// data's curves.
StepStrokes step_strokes(const CharacterStrokes &strokes, const QTransform &to_cell, qreal tolerance);

// The step cells of one page, set down together.
class StepInk {
public:
    // Step `step` (from 1) of `strokes` in the cell whose corner is `corner`.
    void add(const StepStrokes &strokes, int step, QPointF corner);

    // The earlier strokes of every step in `earlier`, then each step's own stroke in `current`;
    // empties the gathering.
    void paint(QPainter &painter, QColor earlier, QColor current);

private:
    std::vector<QPolygonF> earlier_, current_;
};

}  // namespace hemo
