#include "strokes/stroke_animation.h"

#include "strokes/stroke_table.h"

#include <QLineF>

#include <algorithm>

namespace hemo {
namespace {

qreal length_of(const QPolygonF &median)
{
    qreal length = 0;
    for (qsizetype i = 1; i < median.size(); ++i)
        length += QLineF(median[i - 1], median[i]).length();
    // A stroke of one point (a dot the data gives so) still takes a moment to draw.
    return std::max<qreal>(length, 50);
}

} // namespace

void StrokeAnimation::reset(const CharacterStrokes &strokes)
{
    lengths_.clear();
    for (const QPolygonF &median : strokes.medians)
        lengths_.push_back(length_of(median));
    restart();
}

void StrokeAnimation::restart()
{
    done_ = 0;
    drawn_ = 0;
    paused_ = 0;
}

qreal StrokeAnimation::progress() const
{
    return finished() ? 0 : std::min<qreal>(drawn_ / lengths_[size_t(done_)], 1);
}

bool StrokeAnimation::advance(qreal milliseconds, qreal speed)
{
    qreal budget = std::max<qreal>(milliseconds, 0) / 1000 * units_per_second * speed;
    const bool moving = !finished() && budget > 0;
    while (budget > 0 && !finished()) {
        // The first stroke starts at once; each later one waits for the brush to come back.
        if (done_ > 0 && paused_ < pause_length) {
            const qreal wait = std::min(budget, pause_length - paused_);
            paused_ += wait;
            budget -= wait;
            continue;
        }
        const qreal left = lengths_[size_t(done_)] - drawn_;
        if (budget < left) {
            drawn_ += budget;
            break;
        }
        budget -= left;
        ++done_;
        drawn_ = 0;
        paused_ = 0;
    }
    return moving;
}

void StrokeAnimation::step_forward()
{
    done_ = std::min(done_ + 1, stroke_count());
    drawn_ = 0;
    // A step is a stroke the user asked for: the next one, when played, comes at once.
    paused_ = pause_length;
}

void StrokeAnimation::step_back()
{
    done_ = std::max(done_ - 1, 0);
    drawn_ = 0;
    paused_ = pause_length;
}

} // namespace hemo
