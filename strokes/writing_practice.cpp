/*
 * Runs one character's practice through a StrokeMatcher. add compares each drawing with stroke
 * next_, and moves next_ on when the drawing matches or when misses reach the help limit,
 * recording that stroke's outcome. restart clears every counter. tally and right read the outcomes
 * and counters. step_message and verdict_text turn a Step or a tally into the Chinese text the
 * child sees.
 */
#include "strokes/writing_practice.h"

#include <algorithm>

namespace hemo {

WritingPractice::WritingPractice(const CharacterStrokes &strokes, Leniency leniency)
    : matcher_(strokes, leniency), outcomes_(size_t(matcher_.stroke_count()), StrokeOutcome::pending)
{
}

WritingPractice::Step WritingPractice::add(const QPolygonF &drawn)
{
    Step step;
    // Set before the finished check, so a drawing made after the last stroke still reports next_
    // (equal to stroke_count) with the default no_match verdict.
    step.match.expected = next_;
    if (finished())
        return step;
    step.match = matcher_.match(drawn, next_);
    if (step.match.verdict == StrokeVerdict::ok) {
        // misses_ counts only the misses since the last advance, so zero means the stroke was
        // right at the first try.
        outcomes_[size_t(next_)] = misses_ == 0 ? StrokeOutcome::first_time : StrokeOutcome::after_misses;
        ++next_;
        // Reset so the next stroke starts with no misses.
        misses_ = 0;
        return step;
    }
    // Counted per drawing, not per stroke, so one stroke drawn out of order twice adds two.
    if (step.match.verdict == StrokeVerdict::wrong_order)
        ++wrong_order_;
    ++misses_;
    // Equality, not >=, so the hint flag is set only on the second miss, while hint_due stays true
    // after it. Misses 1, 2 (hint), 3 (helped) is the whole sequence for one stroke.
    step.hint = misses_ == misses_before_hint;
    if (misses_ >= misses_before_help) {
        step.helped = true;
        outcomes_[size_t(next_)] = StrokeOutcome::helped;
        ++next_;
        misses_ = 0;
    }
    return step;
}

void WritingPractice::restart()
{
    std::fill(outcomes_.begin(), outcomes_.end(), StrokeOutcome::pending);
    next_ = 0;
    misses_ = 0;
    wrong_order_ = 0;
}

WritingTally WritingPractice::tally() const
{
    WritingTally tally;
    tally.strokes = stroke_count();
    // next_ counts every stroke passed, whether written (first_time, after_misses) or helped.
    tally.done = next_;
    tally.first_time = int(std::count(outcomes_.begin(), outcomes_.end(), StrokeOutcome::first_time));
    tally.helped = int(std::count(outcomes_.begin(), outcomes_.end(), StrokeOutcome::helped));
    tally.wrong_order = wrong_order_;
    return tally;
}

bool WritingPractice::right() const
{
    const WritingTally counted = tally();
    // Strokes right only after misses do not spoil the result; only helped strokes and
    // out-of-order drawings do.
    return finished() && counted.helped == 0 && counted.wrong_order == 0;
}

namespace {

// "第 k 笔（横）", or "第 k 笔" where the data names no stroke; `stroke` from 0.
QString stroke_words(int stroke, const QStringList &names)
{
    // value() gives an empty string past the list's end, so a stroke without a name falls back to
    // the bare number.
    const QString name = names.value(stroke);
    return name.isEmpty() ? QStringLiteral("第 %1 笔").arg(stroke + 1)
                          : QStringLiteral("第 %1 笔（%2）").arg(stroke + 1).arg(name);
}

}  // namespace

QString step_message(const WritingPractice::Step &step, const QStringList &names)
{
    // For wrong_order this is still the expected stroke, so the message names the stroke to write
    // first, not drawn_like.
    const int stroke = step.match.expected;
    if (step.match.verdict == StrokeVerdict::ok)
        return QStringLiteral("%1写对了").arg(stroke_words(stroke, names));
    QString message;
    if (step.match.verdict == StrokeVerdict::wrong_order)
        message = QStringLiteral("笔顺不对：先写%1").arg(stroke_words(stroke, names));
    else if (step.match.verdict == StrokeVerdict::backwards)
        message = QStringLiteral("%1写反了，要从另一头起笔").arg(stroke_words(stroke, names));
    else
        message = QStringLiteral("这一笔不像%1，再写一次").arg(stroke_words(stroke, names));
    if (step.helped)
        return message + QStringLiteral("。这一笔帮你写好了，接着写下一笔");
    if (step.hint)
        return message + QStringLiteral("。看，闪的就是这一笔");
    return message;
}

QString verdict_text(const WritingTally &tally, bool right)
{
    const QString counts = QStringLiteral("共 %1 笔：一次写对 %2 笔，帮写 %3 笔，笔顺错 %4 次。")
                               .arg(tally.strokes)
                               .arg(tally.first_time)
                               .arg(tally.helped)
                               .arg(tally.wrong_order);
    return counts + (right ? QStringLiteral("写对了，真棒！") : QStringLiteral("再练一练吧。"));
}

}  // namespace hemo
