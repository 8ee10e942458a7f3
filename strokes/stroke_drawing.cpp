#include "strokes/stroke_drawing.h"

#include <QPainter>

namespace hemo {
namespace {

constexpr qreal data_box = 1024;
constexpr qreal data_top = 900;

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

void paint_strokes_up_to(QPainter &painter, const CharacterStrokes &strokes, const QTransform &transform,
                         int count, QColor done, QColor current)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform, true);
    const int last = std::min(count, strokes.count());
    for (int i = 0; i < last; ++i)
        painter.fillPath(strokes.outlines[size_t(i)], i + 1 == last ? current : done);
    painter.restore();
}

} // namespace hemo
