/*
 * Point-list geometry for comparing strokes. Resampling spaces points evenly, normalising removes
 * position and size, and rotation turns a curve by a chosen angle. The Fréchet and polyline
 * distances measure how far apart two curves, or a point and a curve, lie. Every function takes a
 * span and returns a new vector or a number, keeping no state between calls.
 */
#include "strokes/curve_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hemo {

qreal distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

qreal curve_length(std::span<const QPointF> curve)
{
    qreal length = 0;
    for (size_t i = 1; i < curve.size(); ++i)
        length += distance(curve[i - 1], curve[i]);
    return length;
}

Curve without_repeats(std::span<const QPointF> curve)
{
    Curve kept;
    kept.reserve(curve.size());
    for (const QPointF &point : curve)
        if (kept.empty() || point != kept.back())
            kept.push_back(point);
    return kept;
}

Curve resampled(std::span<const QPointF> curve, int count)
{
    // Fewer than two points cannot hold both ends, so count is raised to 2 before anything else.
    count = std::max(count, 2);
    if (curve.empty())
        return {};
    const qreal length = curve_length(curve);
    if (curve.size() == 1 || length <= 0)
        return Curve(size_t(count), curve.front());
    Curve points;
    points.reserve(size_t(count));
    points.push_back(curve.front());
    // Example: a straight curve 10 long with count 5 gives a step of 2.5, so the inner points sit
    // at 2.5, 5 and 7.5 along it.
    const qreal step = length / (count - 1);
    size_t segment = 1;
    qreal segment_start = 0; // the length along the curve where `segment` begins
    for (int i = 1; i + 1 < count; ++i) {
        const qreal wanted = step * i;
        qreal segment_length = distance(curve[segment - 1], curve[segment]);
        // segment only moves forward across the loop, since wanted grows with i. The bound on
        // curve.size() keeps it on the last segment when rounding makes wanted overshoot the
        // length.
        while (segment + 1 < curve.size() && segment_start + segment_length < wanted) {
            segment_start += segment_length;
            ++segment;
            segment_length = distance(curve[segment - 1], curve[segment]);
        }
        const qreal t = segment_length > 0 ? std::clamp((wanted - segment_start) / segment_length, 0.0, 1.0) : 0;
        points.push_back(curve[segment - 1] + (curve[segment] - curve[segment - 1]) * t);
    }
    // The last point is copied rather than computed, so rounding never moves the curve's end.
    points.push_back(curve.back());
    return points;
}

Curve normalised(std::span<const QPointF> curve)
{
    if (curve.empty())
        return {};
    QPointF mean;
    for (const QPointF &point : curve)
        mean += point;
    mean /= qreal(curve.size());
    qreal square_sum = 0;
    for (const QPointF &point : curve)
        square_sum += QPointF::dotProduct(point - mean, point - mean);
    // Example: the points (0,0) and (2,0) have mean (1,0) and scale 1, so they become (-1,0) and
    // (1,0).
    const qreal scale = std::sqrt(square_sum / qreal(curve.size()));
    Curve shape;
    shape.reserve(curve.size());
    for (const QPointF &point : curve)
        shape.push_back(scale > 0 ? (point - mean) / scale : QPointF());
    return shape;
}

Curve rotated(std::span<const QPointF> curve, qreal radians)
{
    // This is the usual rotation matrix: a positive quarter turn takes (1,0) to (0,1).
    const qreal c = std::cos(radians), s = std::sin(radians);
    Curve turned;
    turned.reserve(curve.size());
    for (const QPointF &p : curve)
        turned.emplace_back(c * p.x() - s * p.y(), s * p.x() + c * p.y());
    return turned;
}

qreal frechet_distance(std::span<const QPointF> a, std::span<const QPointF> b)
{
    if (a.empty() || b.empty())
        return std::numeric_limits<qreal>::infinity();
    // Row by row over a: `row[j]` is the leash needed to reach (i, j); `diagonal` keeps the row
    // before's value at j - 1, which this row has overwritten by the time j is reached.
    std::vector<qreal> row(b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        qreal diagonal = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            const qreal above = row[j];
            qreal before;
            // On the first row only j advances, so each cell carries the largest point distance
            // met so far along b.
            if (i == 0)
                before = j == 0 ? 0 : row[j - 1];
            else if (j == 0)
                before = above;
            else
                before = std::min({above, diagonal, row[j - 1]});
            diagonal = above;
            row[j] = std::max(before, distance(a[i], b[j]));
        }
    }
    return row.back();
}

qreal distance_to_polyline(QPointF point, std::span<const QPointF> polyline)
{
    if (polyline.empty())
        return std::numeric_limits<qreal>::infinity();
    qreal nearest = distance(point, polyline.front());
    for (size_t i = 1; i < polyline.size(); ++i) {
        const QPointF from = polyline[i - 1];
        const QPointF along = polyline[i] - from;
        const qreal squared = QPointF::dotProduct(along, along);
        // t is the projection of point onto the segment, clamped to its ends; a zero-length
        // segment uses its start.
        const qreal t = squared > 0 ? std::clamp(QPointF::dotProduct(point - from, along) / squared, 0.0, 1.0) : 0;
        nearest = std::min(nearest, distance(point, from + along * t));
    }
    return nearest;
}

}  // namespace hemo
