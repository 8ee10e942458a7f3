#pragma once
// Places the stroke data on a page or a widget, and draws a character stroke by stroke.

#include "strokes/stroke_table.h"

#include <QColor>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace hemo {

// The data's box onto a square `box` (y down), the box being the glyph's em square: the data's
// top (y = 900) at the box's top, its baseline (y = 0) at 900/1024 of the way down.
QTransform stroke_box_transform(const QRectF &box);

// The em square of a glyph drawn as copybook text: its text cell's top-left corner at `cell`, in
// a face with `ascent` (pixels) at `pixel_size`. The data's outlines come from the same Kai face
// family as the page font, so they then lie on the font's glyph.
QRectF em_box_of_text_cell(QPointF cell, qreal ascent, qreal pixel_size);

// How a frame of the stroke animation looks.
struct StrokeFrameStyle {
    QColor guide{225, 225, 225}; // the strokes still to come, faint, so the child sees the whole
    QColor ink{Qt::black};
    QColor radical{200, 30, 30};
    bool highlight_radical = false; // the radical's strokes (where the data names them) in `radical`
};

// One frame of the animation: every stroke in `guide`, the first `done` whole in ink, and stroke
// `done` + 1 revealed along its median up to `progress` (0 to 1) by a growing mask, as a brush
// would draw it.
void paint_stroke_frame(QPainter &painter, const CharacterStrokes &strokes, const QTransform &transform,
                        int done, qreal progress, const StrokeFrameStyle &style);

} // namespace hemo
