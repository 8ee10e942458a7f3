#pragma once
// Checks a stroke the child drew against the strokes of a character, in the stroke table's box
// (1024 units, y up). A drawn stroke matches a stroke of the character when, all at once:
//   - its points lie on average near the stroke's median (the centre line);
//   - it starts near the median's start and ends near its end;
//   - it goes the median's way (its pieces point, on average, along some piece of the median);
//   - it has the median's shape: both resampled to the same number of points, moved to their
//     centre and scaled to unit size, their discrete Fréchet distance is small at one of a few
//     small rotations (a child's hand turns the page a little);
//   - it is not much shorter than the median.
// The limits grow or shrink with the leniency. A stroke that fits a later stroke of the character
// better than the expected one is a stroke written out of order.

#include "strokes/curve_geometry.h"
#include "strokes/stroke_table.h"

#include <QPolygonF>
#include <QString>

#include <optional>
#include <vector>

namespace hemo {

enum class Leniency { loose, normal, strict };

// 宽松, 标准, 严格.
QString leniency_name(Leniency leniency);
// The Chinese names, or loose / normal / strict.
std::optional<Leniency> leniency_from_name(const QString &name);
// What every limit is multiplied by (a length limit divided by).
qreal leniency_factor(Leniency leniency);

enum class StrokeVerdict { ok, wrong_order, no_match, backwards };

struct StrokeMatch {
    StrokeVerdict verdict = StrokeVerdict::no_match;
    int expected = 0;    // the stroke asked for, from 0
    int drawn_like = -1; // with wrong_order: the later stroke the drawing fits, from 0

    bool operator==(const StrokeMatch &) const = default;
};

class StrokeMatcher {
public:
    // Points a drawn stroke is reduced to before measuring: enough for any stroke of the table,
    // and a bound on the work however many points the pen gave.
    static constexpr int drawn_points = 64;
    static constexpr int shape_points = 32;

    StrokeMatcher(const CharacterStrokes &strokes, Leniency leniency);

    int stroke_count() const { return int(medians_.size()); }
    Leniency leniency() const { return leniency_; }

    // `drawn` against stroke `expected` (from 0) and the strokes after it. Fewer than two
    // distinct points, or a point not finite or beyond any reasonable drawing, match nothing.
    StrokeMatch match(const QPolygonF &drawn, int expected) const;

private:
    // A median measured once for all the drawings compared with it.
    struct Median {
        Curve points;
        qreal length = 0;
        std::vector<QPointF> directions; // each piece as a unit vector
        std::vector<Curve> shapes;       // normalised, at each of the rotations tried
    };
    struct Drawn {
        Curve points;
        qreal length = 0;
        Curve shape;
    };
    struct Fit {
        bool matches = false;
        qreal average_distance = 0;
    };

    static Median measure_median(const QPolygonF &median);
    static std::optional<Drawn> measure_drawn(const QPolygonF &drawn);
    Fit fit(const Drawn &drawn, int stroke, qreal leniency) const;
    bool shape_fits(const Drawn &drawn, const Median &median, qreal leniency) const;
    static bool direction_fits(const Drawn &drawn, const Median &median);

    std::vector<Median> medians_;
    Leniency leniency_;
};

}  // namespace hemo
