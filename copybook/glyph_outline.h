#pragma once
// Hollow characters: the outline of a character's glyph, stroked thin instead of filled, as
// hollow practice characters are printed.

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <map>

class QPainter;

namespace hemo {

// The outline of `text` in `font` with its baseline starting at `baseline`. Taken from the
// face's own glyph outlines; a character the face lacks comes from the font's fallback instead.
QPainterPath glyph_outline(const QFont &font, const QString &text, QPointF baseline);

// The points of `polygon` its shape needs, each dropped point within `tolerance` of the line
// left in its place; the first and the last always stay.
QPolygonF thinned_polygon(const QPolygonF &polygon, qreal tolerance);

// The area `path` fills as one outline with no overlaps, its curves as lines that stray at most
// `tolerance` (the path's own units) from them: far fewer points for a vector page to carry.
QPainterPath simplified_outline(const QPainterPath &path, qreal tolerance);

// How far a simplified outline on the 300-dpi page may stray: far below what a 2-px pen or the
// edge of a filled shape shows.
inline constexpr qreal page_outline_tolerance = 0.3;

// The pen of a hollow character: about 2 px on a 300-dpi page, centred on the outline.
QPen hollow_outline_pen(QColor colour);

// Hollow characters as vector strokes; each character's outline is made once, since a row repeats
// its characters.
class GlyphOutlines {
public:
    explicit GlyphOutlines(const QFont &font);

    // Strokes `text` hollow with its text cell's top-left corner at `cell`.
    void stroke(QPainter &painter, QPoint cell, const QString &text, QColor colour);

private:
    QFont font_;
    qreal ascent_;
    std::map<QString, QPainterPath> outlines_;  // with the text cell's corner at the origin
};

}  // namespace hemo
