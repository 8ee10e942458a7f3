#include "copybook/glyph_outline.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QRawFont>

#include <cmath>
#include <vector>

namespace hemo {
namespace {

// The square of `point`'s distance from the line through `a` and `b` (from `a` when they meet).
qreal squared_distance_to_line(QPointF point, QPointF a, QPointF b)
{
    const QPointF along = b - a, from_a = point - a;
    const qreal length2 = QPointF::dotProduct(along, along);
    if (length2 == 0)
        return QPointF::dotProduct(from_a, from_a);
    const qreal cross = along.x() * from_a.y() - along.y() * from_a.x();
    return cross * cross / length2;
}

// Douglas-Peucker: keeps the points the polyline's shape needs within `tolerance`.
void keep_needed_points(const QPolygonF &line, qsizetype first, qsizetype last, qreal tolerance, std::vector<bool> &keep)
{
    qreal farthest = 0;
    qsizetype at = first;
    for (qsizetype i = first + 1; i < last; ++i) {
        if (const qreal d = squared_distance_to_line(line[i], line[first], line[last]); d > farthest) {
            farthest = d;
            at = i;
        }
    }
    if (farthest <= tolerance * tolerance)
        return;
    keep[size_t(at)] = true;
    keep_needed_points(line, first, at, tolerance, keep);
    keep_needed_points(line, at, last, tolerance, keep);
}

// The union comes back with its curves cut into hundreds of short lines per glyph; most of
// them lie on a straight line with their neighbours, and a vector page would carry them all.
QPainterPath thinned(const QPainterPath &flattened, qreal tolerance)
{
    QPainterPath result;
    for (const QPolygonF &polygon : flattened.toSubpathPolygons()) {
        if (polygon.size() < 3)
            continue;
        result.addPolygon(thinned_polygon(polygon, tolerance));
        result.closeSubpath();
    }
    return result;
}

}  // namespace

QPainterPath glyph_outline(const QFont &font, const QString &text, QPointF baseline)
{
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>{};
    QPainterPath path;
    if (glyphs.size() == 1 && glyphs[0] != 0)
        path = raw.pathForGlyph(glyphs[0]).translated(baseline);
    else
        path.addText(baseline, font, text);
    // Strokes of a glyph often overlap as separate contours; the union keeps their crossings
    // from showing as lines inside the hollow character.
    return simplified_outline(path, page_outline_tolerance);
}

QPolygonF thinned_polygon(const QPolygonF &polygon, qreal tolerance)
{
    if (polygon.size() < 3)
        return polygon;
    std::vector<bool> keep(size_t(polygon.size()), false);
    keep.front() = keep.back() = true;
    keep_needed_points(polygon, 0, polygon.size() - 1, tolerance, keep);
    QPolygonF kept;
    for (qsizetype i = 0; i < polygon.size(); ++i)
        if (keep[size_t(i)])
            kept << polygon[i];
    return kept;
}

QPainterPath simplified_outline(const QPainterPath &path, qreal tolerance)
{
    return thinned(path.simplified(), tolerance);
}

QPen hollow_outline_pen(QColor colour)
{
    QPen pen(colour, 2.0);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

GlyphOutlines::GlyphOutlines(const QFont &font) : font_(font), ascent_(QFontMetricsF(font).ascent()) {}

void GlyphOutlines::stroke(QPainter &painter, QPoint cell, const QString &text, QColor colour)
{
    auto found = outlines_.find(text);
    if (found == outlines_.end())
        found = outlines_.emplace(text, glyph_outline(font_, text, QPointF(0, ascent_))).first;
    painter.strokePath(found->second.translated(cell), hollow_outline_pen(colour));
}

}  // namespace hemo
