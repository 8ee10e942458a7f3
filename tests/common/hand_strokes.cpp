/*
 * Draws synthetic strokes and measures the stroke matcher against them. hand_drawn resamples a
 * median at even spacing, then moves and scales it about its centre and adds a smooth Wander in x
 * and y. sample_characters takes characters from the shipped list that the stroke table knows.
 * measure_writing draws each stroke three ways: well, reversed, and with the next stroke in its
 * place. It tallies the matcher's verdicts in WritingShares. All randomness flows from one seeded
 * generator, so a seed gives repeatable shares.
 */
#include "common/hand_strokes.h"

#include "config/folders.h"
#include "strokes/curve_geometry.h"

#include <QFile>

#include <cmath>
#include <numbers>

namespace hemo::test {
namespace {

// A smooth wander along the stroke: two waves of random length (150 to 400 units of stroke) and
// phase, as a hand drifts rather than trembles; at most `amplitude` away.
class Wander {
public:
    Wander(qreal amplitude, std::mt19937 &random)
    {
        // A wavelength of 200 units gives a frequency of 2π/200 ≈ 0.031 radians per unit of stroke
        // length.
        std::uniform_real_distribution<qreal> wavelength(150, 400), phase(0, 2 * std::numbers::pi);
        for (Wave &wave : waves_)
            wave = {2 * std::numbers::pi / wavelength(random), phase(random)};
        amplitude_ = amplitude;
    }

    qreal at(qreal along) const
    {
        // The weights 0.6 and 0.4 sum to 1, so the result never exceeds the amplitude in size.
        return amplitude_ * (0.6 * std::sin(waves_[0].frequency * along + waves_[0].phase) +
                             0.4 * std::sin(waves_[1].frequency * along + waves_[1].phase));
    }

private:
    struct Wave {
        qreal frequency = 0, phase = 0;
    };
    Wave waves_[2];
    qreal amplitude_ = 0;
};

}  // namespace

QPolygonF hand_drawn(const QPolygonF &median, const HandStyle &style, std::mt19937 &random)
{
    const Curve line = without_repeats(median);
    const qreal length = curve_length(line);
    // There is one point per spacing plus one, at least two: length 100 at spacing 8 gives 13
    // points.
    const Curve points = resampled(line, std::max(2, int(length / style.spacing) + 1));
    std::uniform_real_distribution<qreal> shift(-style.offset, style.offset);
    std::uniform_real_distribution<qreal> scale_of(style.scale_low, style.scale_high);
    // One offset and one scale are drawn per stroke, so the whole stroke moves and grows together
    // rather than point by point.
    const QPointF offset(shift(random), shift(random));
    const qreal scale = scale_of(random);
    // Separate wanders for x and y make the drift wander in both directions instead of along one
    // line.
    const Wander across_x(style.wobble, random), across_y(style.wobble, random);
    QPointF centre;
    for (const QPointF &point : points)
        centre += point;
    // Scaling about the mean of the points keeps the stroke roughly where it was instead of
    // pulling it toward the origin.
    centre /= qreal(points.size());
    QPolygonF drawn;
    qreal along = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            along += distance(points[i - 1], points[i]);
        const QPointF wander(across_x.at(along), across_y.at(along));
        drawn << centre + (points[i] - centre) * scale + offset + wander;
    }
    return drawn;
}

QPolygonF backwards(const QPolygonF &stroke)
{
    QPolygonF back(stroke);
    std::reverse(back.begin(), back.end());
    return back;
}

std::vector<SampleCharacter> sample_characters(int step)
{
    std::vector<SampleCharacter> sample;
    QFile file(data_folder(QStringLiteral(HEMO_BIN_DIR)) + QStringLiteral("/level1_characters.txt"));
    const StrokeTable *table = shipped_stroke_table();
    // Without a stroke table or the list file, the sample is empty.
    if (!table || !file.open(QIODevice::ReadOnly))
        return sample;
    const QList<uint> codes = QString::fromUtf8(file.readAll()).trimmed().toUcs4();
    // A step below 1 counts as 1. Characters the table lacks are skipped, so the sample can be
    // smaller than size/step.
    for (qsizetype i = 0; i < codes.size(); i += std::max(step, 1)) {
        const char32_t code = codes[i];
        if (std::optional<CharacterStrokes> strokes = table->strokes(code))
            sample.push_back({QString::fromUcs4(&code, 1), *strokes});
    }
    return sample;
}

WritingShares measure_writing(const std::vector<SampleCharacter> &characters, const HandStyle &style,
                              Leniency leniency, unsigned seed)
{
    // Every random draw below comes from this generator in a fixed order, so the same seed and
    // inputs give the same shares.
    std::mt19937 random(seed);
    WritingShares shares;
    for (const SampleCharacter &sample : characters) {
        const StrokeMatcher matcher(sample.strokes, leniency);
        const auto &medians = sample.strokes.medians;
        for (int k = 0; k < matcher.stroke_count(); ++k) {
            const QPolygonF drawn = hand_drawn(medians[size_t(k)], style, random);
            ++shares.strokes;
            shares.accepted += matcher.match(drawn, k).verdict == StrokeVerdict::ok;
            // The reversed drawing is the same polygon as the well-drawn one, so only its
            // direction differs.
            const StrokeVerdict back = matcher.match(backwards(drawn), k).verdict;
            ++shares.backwards;
            shares.backwards_caught += back != StrokeVerdict::ok;
            shares.backwards_named += back == StrokeVerdict::backwards;
            // The last stroke has no next stroke, so there are fewer swap trials than strokes.
            if (k + 1 < matcher.stroke_count()) {
                // The next stroke is drawn afresh and matched as stroke k; any verdict other than
                // ok counts as caught.
                const StrokeVerdict swap = matcher.match(hand_drawn(medians[size_t(k + 1)], style, random), k).verdict;
                ++shares.swaps;
                shares.swaps_caught += swap != StrokeVerdict::ok;
                shares.swaps_named += swap == StrokeVerdict::wrong_order;
            }
        }
    }
    return shares;
}

}  // namespace hemo::test
