#include "copybook/stroke_steps.h"

#include "copybook/glyph_outline.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace hemo {
namespace {

// Twice the area the contour encloses, positive when it runs one way and negative the other.
qreal signed_area(const QPolygonF &contour)
{
    qreal area = 0;
    for (qsizetype i = 0, j = contour.size() - 1; i < contour.size(); j = i++)
        area += contour[j].x() * contour[i].y() - contour[i].x() * contour[j].y();
    return area;
}

// The contour without the repeat of its first point at its end: every fill closes it anyway.
QPolygonF open_ended(QPolygonF contour)
{
    if (contour.size() > 1 && contour.first() == contour.last())
        contour.removeLast();
    return contour;
}

std::vector<QPolygonF> placed_contours(const QPainterPath &stroke, const QTransform &to_cell, qreal tolerance)
{
    std::vector<QPolygonF> contours;
    for (const QPolygonF &flattened : stroke.toSubpathPolygons(to_cell)) {
        QPolygonF contour = open_ended(thinned_polygon(flattened, tolerance));
        if (contour.size() < 3)
            continue;
        if (signed_area(contour) < 0)
            std::reverse(contour.begin(), contour.end());
        contours.push_back(std::move(contour));
    }
    return contours;
}

bool is_pdf(const QPainter &painter)
{
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
}

// The contour in the device's units, each point on the nearest whole unit.
QPolygonF in_whole_units(const QPolygonF &contour, const QTransform &to_device)
{
    QPolygonF whole;
    for (const QPointF &point : contour) {
        const QPointF mapped = to_device.map(point);
        const QPointF rounded(std::round(mapped.x()), std::round(mapped.y()));
        if (whole.isEmpty() || whole.last() != rounded)
            whole << rounded;
    }
    return whole;
}

// A vector page writes every point as text: a whole number in a few characters, any other in a
// dozen. Rounding moves a point by half a unit at most, 0.04 mm at the PDF's 300 units an inch.
// Only where the world transform is all that lies between the page and the device: reset, it
// then leaves the points in the device's own units. Other devices take the points as they are.
void fill(QPainter &painter, const std::vector<QPolygonF> &contours, QColor colour)
{
    if (contours.empty())
        return;
    const bool whole_units = is_pdf(painter) && painter.deviceTransform() == painter.worldTransform();
    const QTransform to_device = painter.deviceTransform();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF &contour : contours)
        path.addPolygon(whole_units ? in_whole_units(contour, to_device) : contour);
    painter.save();
    if (whole_units)
        painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, colour);
    painter.restore();
}

}  // namespace

StepStrokes step_strokes(const CharacterStrokes &strokes, const QTransform &to_cell, qreal tolerance)
{
    StepStrokes placed;
    placed.strokes.reserve(strokes.outlines.size());
    for (const QPainterPath &stroke : strokes.outlines)
        placed.strokes.push_back(placed_contours(stroke, to_cell, tolerance));
    return placed;
}

void StepInk::add(const StepStrokes &strokes, int step, QPointF corner)
{
    for (int k = 0; k < step && k < strokes.count(); ++k) {
        std::vector<QPolygonF> &into = k + 1 == step ? current_ : earlier_;
        for (const QPolygonF &contour : strokes.strokes[size_t(k)])
            into.push_back(contour.translated(corner));
    }
}

void StepInk::paint(QPainter &painter, QColor earlier, QColor current)
{
    fill(painter, earlier_, earlier);
    fill(painter, current_, current);
    earlier_.clear();
    current_.clear();
}

}  // namespace hemo
