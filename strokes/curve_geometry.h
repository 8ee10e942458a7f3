#pragma once
// Plane curves as lists of points: what the stroke matcher measures a drawn stroke with. Pure
// arithmetic, no Qt objects beyond QPointF.

#include <QPointF>

#include <span>
#include <vector>

namespace hemo {

using Curve = std::vector<QPointF>;

qreal curve_length(std::span<const QPointF> curve);

// The curve without points that repeat the one before (a pen resting yields many).
Curve without_repeats(std::span<const QPointF> curve);

// `count` points (at least 2) spaced evenly along the curve, its ends kept. A curve of one point
// gives that point `count` times; an empty curve, nothing.
Curve resampled(std::span<const QPointF> curve, int count);

// The curve moved so its mean is the origin and scaled so its points lie at a mean square
// distance of 1 from it: what is left is the shape alone. A curve of no extent stays at the
// origin.
Curve normalised(std::span<const QPointF> curve);

Curve rotated(std::span<const QPointF> curve, qreal radians);

// The discrete Fréchet distance: the shortest leash that lets two walkers go along the curves,
// each only forward, from start to end. Infinite when a curve is empty.
qreal frechet_distance(std::span<const QPointF> a, std::span<const QPointF> b);

// From `point` to the nearest point of the polyline (to the point itself when it has one).
qreal distance_to_polyline(QPointF point, std::span<const QPointF> polyline);

qreal distance(QPointF a, QPointF b);

}  // namespace hemo
