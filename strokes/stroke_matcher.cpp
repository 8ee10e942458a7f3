#include "strokes/stroke_matcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace hemo {
namespace {

// The limits at 标准, in the data's units where they are lengths. Chosen by the acceptance
// figures of the writing benchmark: a hand's wobble passes, a neighbouring stroke does not.
constexpr qreal average_distance_limit = 150;
constexpr qreal end_distance_limit = 200;
constexpr qreal shape_distance_limit = 0.6; // in units of the normalised curves' size
constexpr qreal shortest_share = 0.35;      // of the median's length
// Added to both lengths, so a dot's few units of difference do not count as a share.
constexpr qreal length_slack = 25;
// A drawing further out than this from the box is no drawing of the character at all.
constexpr qreal farthest_coordinate = 100'000;

constexpr qreal pi = std::numbers::pi;
constexpr qreal shape_rotations[] = {-pi / 16, -pi / 32, 0, pi / 32, pi / 16};

std::vector<QPointF> unit_pieces(const Curve &curve)
{
    std::vector<QPointF> pieces;
    for (size_t i = 1; i < curve.size(); ++i) {
        const QPointF piece = curve[i] - curve[i - 1];
        if (const qreal length = std::hypot(piece.x(), piece.y()); length > 0)
            pieces.push_back(piece / length);
    }
    return pieces;
}

bool usable(const QPolygonF &drawn)
{
    return std::all_of(drawn.begin(), drawn.end(), [](QPointF p) {
        return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) < farthest_coordinate &&
               std::abs(p.y()) < farthest_coordinate;
    });
}

QPolygonF reversed(const QPolygonF &drawn)
{
    QPolygonF back(drawn);
    std::reverse(back.begin(), back.end());
    return back;
}

}  // namespace

QString leniency_name(Leniency leniency)
{
    switch (leniency) {
    case Leniency::loose:
        return QStringLiteral("宽松");
    case Leniency::strict:
        return QStringLiteral("严格");
    case Leniency::normal:
        break;
    }
    return QStringLiteral("标准");
}

std::optional<Leniency> leniency_from_name(const QString &name)
{
    for (const Leniency each : {Leniency::loose, Leniency::normal, Leniency::strict}) {
        static const QString ascii[] = {QStringLiteral("loose"), QStringLiteral("normal"), QStringLiteral("strict")};
        if (name == leniency_name(each) || name == ascii[int(each)])
            return each;
    }
    return std::nullopt;
}

qreal leniency_factor(Leniency leniency)
{
    switch (leniency) {
    case Leniency::loose:
        return 1.5;
    case Leniency::strict:
        return 0.7;
    case Leniency::normal:
        break;
    }
    return 1.0;
}

StrokeMatcher::StrokeMatcher(const CharacterStrokes &strokes, Leniency leniency) : leniency_(leniency)
{
    medians_.reserve(strokes.medians.size());
    for (const QPolygonF &median : strokes.medians)
        medians_.push_back(measure_median(median));
}

StrokeMatcher::Median StrokeMatcher::measure_median(const QPolygonF &median)
{
    Median measured;
    measured.points = without_repeats(median);
    measured.length = curve_length(measured.points);
    measured.directions = unit_pieces(measured.points);
    const Curve shape = normalised(resampled(measured.points, shape_points));
    for (const qreal angle : shape_rotations)
        measured.shapes.push_back(rotated(shape, angle));
    return measured;
}

std::optional<StrokeMatcher::Drawn> StrokeMatcher::measure_drawn(const QPolygonF &drawn)
{
    if (!usable(drawn))
        return std::nullopt;
    const Curve distinct = without_repeats(drawn);
    if (distinct.size() < 2)
        return std::nullopt;
    // Evenly spaced points weigh each part of the stroke by its length, not by how slowly the
    // hand went over it (a resting pen gives many points in one place).
    Drawn measured;
    measured.points = resampled(distinct, drawn_points);
    measured.length = curve_length(distinct);
    measured.shape = normalised(resampled(distinct, shape_points));
    return measured;
}

bool StrokeMatcher::direction_fits(const Drawn &drawn, const Median &median)
{
    if (median.directions.empty())
        return true;
    const std::vector<QPointF> pieces = unit_pieces(drawn.points);
    if (pieces.empty())
        return false;
    qreal sum = 0;
    for (const QPointF &piece : pieces) {
        qreal best = -1;
        for (const QPointF &direction : median.directions)
            best = std::max(best, QPointF::dotProduct(piece, direction));
        sum += best;
    }
    return sum / qreal(pieces.size()) > 0;
}

bool StrokeMatcher::shape_fits(const Drawn &drawn, const Median &median, qreal leniency) const
{
    for (const Curve &shape : median.shapes)
        if (frechet_distance(drawn.shape, shape) <= shape_distance_limit * leniency)
            return true;
    return false;
}

StrokeMatcher::Fit StrokeMatcher::fit(const Drawn &drawn, int stroke, qreal leniency) const
{
    const Median &median = medians_[size_t(stroke)];
    if (median.points.empty())
        return {};
    qreal total = 0;
    for (const QPointF &point : drawn.points)
        total += distance_to_polyline(point, median.points);
    Fit result{false, total / qreal(drawn.points.size())};
    // The cheap tests first: most strokes of a character are far from the drawing.
    result.matches = result.average_distance <= average_distance_limit * leniency &&
                     distance(drawn.points.front(), median.points.front()) <= end_distance_limit * leniency &&
                     distance(drawn.points.back(), median.points.back()) <= end_distance_limit * leniency &&
                     leniency * (drawn.length + length_slack) / (median.length + length_slack) >= shortest_share &&
                     direction_fits(drawn, median) && shape_fits(drawn, median, leniency);
    return result;
}

StrokeMatch StrokeMatcher::match(const QPolygonF &drawn, int expected) const
{
    StrokeMatch result{StrokeVerdict::no_match, expected, -1};
    const std::optional<Drawn> measured = measure_drawn(drawn);
    if (expected < 0 || expected >= stroke_count() || !measured)
        return result;
    const qreal leniency = leniency_factor(leniency_);
    const Fit own = fit(*measured, expected, leniency);
    qreal closest = own.matches ? own.average_distance : std::numeric_limits<qreal>::infinity();
    for (int later = expected + 1; later < stroke_count(); ++later)
        if (const Fit other = fit(*measured, later, leniency); other.matches && other.average_distance < closest) {
            closest = other.average_distance;
            result.drawn_like = later;
        }
    if (own.matches) {
        if (result.drawn_like < 0) {
            result.verdict = StrokeVerdict::ok;
            return result;
        }
        // A later stroke fits better, yet two strokes can lie close (the dots of 氵): the expected
        // one still counts when it fits under limits tightened by how much closer the other is.
        const qreal tightening = 0.6 * (closest + own.average_distance) / (2 * own.average_distance);
        if (fit(*measured, expected, leniency * tightening).matches) {
            result.verdict = StrokeVerdict::ok;
            result.drawn_like = -1;
            return result;
        }
        result.verdict = StrokeVerdict::wrong_order;
        return result;
    }
    if (const std::optional<Drawn> back = measure_drawn(reversed(drawn));
        back && fit(*back, expected, leniency).matches) {
        result.verdict = StrokeVerdict::backwards;
        result.drawn_like = -1;
    } else if (result.drawn_like >= 0) {
        result.verdict = StrokeVerdict::wrong_order;
    }
    return result;
}

}  // namespace hemo
