#include "strokes/stroke_drawing.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace hemo {
namespace {

constexpr qreal data_box = 1024;
constexpr qreal data_top = 900;
// Wide enough to cover a stroke's full width on both sides of its median.
constexpr qreal mask_width = 200;
// Medians start and end inside the stroke; the mask reaches this far past them.
constexpr qreal mask_overshoot = 70;

QPointF along(QPointF from, QPointF to, qreal distance)
{
    const QLineF line(from, to);
    return line.length() > 0 ? line.pointAt(distance / line.length()) : from;
}

// The median up to `fraction` of its length, lengthened at its start (and at its end when whole).
QPainterPath median_part(const QPolygonF &median, qreal fraction)
{
    QPainterPath path;
    if (median.isEmpty())
        return path;
    if (median.size() == 1) {
        path.addEllipse(median.first(), mask_width / 2, mask_width / 2);
        return path;
    }
    qreal length = 0;
    for (qsizetype i = 1; i < median.size(); ++i)
        length += QLineF(median[i - 1], median[i]).length();
    path.moveTo(along(median[0], median[1], -mask_overshoot));
    qreal left = length * fraction;
    for (qsizetype i = 1; i < median.size() && left > 0; ++i) {
        const qreal segment = QLineF(median[i - 1], median[i]).length();
        path.lineTo(along(median[i - 1], median[i], std::min(left, segment)));
        left -= segment;
    }
    if (fraction >= 1)
        path.lineTo(along(median[median.size() - 1], median[median.size() - 2], -mask_overshoot));
    QPainterPathStroker stroker;
    stroker.setWidth(mask_width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

bool in_radical(const CharacterStrokes &strokes, int stroke)
{
    return std::find(strokes.radical_strokes.begin(), strokes.radical_strokes.end(), stroke) !=
           strokes.radical_strokes.end();
}

} // namespace

QTransform stroke_box_transform(const QRectF &box)
{
    const qreal scale = box.width() / data_box;
    return QTransform(scale, 0, 0, -scale, box.left(), box.top() + data_top * scale);
}

QRectF em_box_of_text_cell(QPointF cell, qreal ascent, qreal pixel_size)
{
    // The font's baseline lies at the data's y = 0, which is 900/1024 of the em below its top.
    const qreal baseline = cell.y() + ascent;
    return QRectF(cell.x(), baseline - pixel_size * data_top / data_box, pixel_size, pixel_size);
}

void paint_stroke_frame(QPainter &painter, const CharacterStrokes &strokes, const QTransform &transform,
                        int done, qreal progress, const StrokeFrameStyle &style)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform, true);
    const auto ink_of = [&](int stroke) {
        return style.highlight_radical && in_radical(strokes, stroke) ? style.radical : style.ink;
    };
    for (int i = 0; i < strokes.count(); ++i)
        painter.fillPath(strokes.outlines[size_t(i)], i < done ? ink_of(i) : style.guide);
    if (done < strokes.count() && progress > 0) {
        painter.setClipPath(median_part(strokes.medians[size_t(done)], progress));
        painter.fillPath(strokes.outlines[size_t(done)], ink_of(done));
    }
    painter.restore();
}

} // namespace hemo
