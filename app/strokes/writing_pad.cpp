/*
 * Lets the child write the shown character in the same 田字格 the animation uses, checking each
 * stroke through a WritingPractice. Mouse, tablet and touch input all go to pen_down, pen_moved
 * and pen_up, which collect the points in stroke-data coordinates in ink_; on pen up the stroke
 * goes to add_stroke, which takes practice_'s verdict, starts the fading red of a missed stroke or
 * the orange hint pulses, and emits stroke_checked and, at the end, character_finished. Two timers
 * repaint those effects every frame_ms and stop once their time is over. paintEvent draws the
 * square, the strokes by outcome, the missed stroke and the ink being written.
 */
#include "app/strokes/writing_pad.h"

#include "app/strokes/stroke_animation_view.h"
#include "strokes/stroke_drawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTouchEvent>

#include <cmath>
#include <numbers>

namespace hemo {
namespace {

// 30 ms between repaints is about 33 frames a second for the fading and the pulses.
constexpr int frame_ms = 30;
constexpr int missed_fade_ms = 700;
constexpr int hint_ms = 1800;
// Over hint_ms the pulse phase runs from 0 to 3, so |sin(phase·π)| peaks three times.
constexpr qreal hint_pulses = 3;
// Ink as wide as a pencil line of the character's size: about half a printed stroke's width.
constexpr qreal ink_width_units = 36;
// A pen held down and wandering for minutes stops adding points here; the check needs far fewer.
constexpr qsizetype most_ink_points = 50'000;

const QColor guide_grey(215, 215, 215);
const QColor written_black(20, 20, 20);
const QColor helped_blue(45, 95, 185);
const QColor ink_colour(40, 40, 40);
const QColor missed_red(215, 40, 40);
const QColor hint_orange(240, 130, 20);

char32_t code_of(const QString &character)
{
    const QList<uint> codes = character.toUcs4();
    return codes.isEmpty() ? 0 : codes.first();
}

// A line through the pen's points that turns smoothly: curves through the midpoints, each point
// the control of its curve, so the ink has no corners where the mouse reported sparsely.
QPainterPath smooth_path(const QPolygonF &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    if (points.size() == 1) {
        // A lone point still gives the path a segment to draw, so a tap leaves a mark.
        path.lineTo(points.first());
        return path;
    }
    for (qsizetype i = 1; i < points.size(); ++i)
        path.quadTo(points[i - 1], (points[i - 1] + points[i]) / 2);
    path.lineTo(points.last());
    return path;
}

} // namespace

WritingPad::WritingPad(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("练习写字板"));
    setMinimumSize(StrokeAnimationView::smallest_side, StrokeAnimationView::smallest_side);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::CrossCursor);
    // One lambda serves both timers, telling them apart by pointer.
    for (QTimer *timer : {&missed_timer_, &hint_timer_}) {
        timer->setInterval(frame_ms);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            const bool over = timer == &missed_timer_ ? missed_age_.elapsed() > missed_fade_ms
                                                      : hint_age_.elapsed() > hint_ms;
            if (over) {
                timer->stop();
                if (timer == &missed_timer_)
                    missed_.clear();
            }
            update();
        });
    }
}

void WritingPad::show_character(const QString &character)
{
    character_ = character;
    // An empty pad never opens the table, so the window shows without waiting for it.
    const StrokeTable *table = character.isEmpty() ? nullptr : shipped_stroke_table();
    strokes_ = table ? table->strokes(code_of(character)) : std::nullopt;
    // Practice is set up only for a character with at least one stroke; otherwise the pad is
    // disabled and takes no input.
    if (strokes_ && strokes_->count() > 0)
        practice_.emplace(*strokes_, leniency_);
    else
        practice_.reset();
    setEnabled(practice_.has_value());
    // Restarting drops any ink, missed stroke or hint left from the previous character.
    restart();
}

void WritingPad::set_guide(Guide guide)
{
    guide_ = guide;
    update();
}

void WritingPad::set_leniency(Leniency leniency)
{
    leniency_ = leniency;
    if (strokes_ && practice_)
        practice_.emplace(*strokes_, leniency_);
    restart();
}

void WritingPad::restart()
{
    if (practice_)
        practice_->restart();
    drop_ink();
    missed_.clear();
    missed_timer_.stop();
    hint_timer_.stop();
    // -1 means no stroke is hinted.
    hint_stroke_ = -1;
    update();
}

QTransform WritingPad::data_to_widget() const
{
    // The same square and transform as the animation, so the child's ink lines up with the stroke
    // outlines.
    return stroke_box_transform(writing_square_of(size()));
}

QPointF WritingPad::to_data(QPointF widget_point) const
{
    return data_to_widget().inverted().map(widget_point);
}

qreal WritingPad::ink_width() const
{
    // The square's side stands for 1024 data units, so a 512-pixel square gives ink 18 pixels
    // wide.
    return writing_square_of(size()).width() * ink_width_units / 1024;
}

void WritingPad::add_stroke(const QPolygonF &stroke)
{
    if (!practice_ || practice_->finished())
        return;
    const WritingPractice::Step step = practice_->add(stroke);
    // Any verdict but ok keeps the stroke to show it in red, fading out.
    if (step.match.verdict != StrokeVerdict::ok) {
        missed_ = stroke;
        missed_age_.start();
        missed_timer_.start();
    }
    if (step.hint) {
        hint_stroke_ = step.match.expected;
        hint_age_.start();
        hint_timer_.start();
    } else if (step.match.verdict == StrokeVerdict::ok || step.helped) {
        hint_timer_.stop();
    }
    update();
    Q_EMIT stroke_checked(step);
    if (practice_->finished())
        Q_EMIT character_finished();
}

void WritingPad::pen_down(QPointF at)
{
    // A press outside the square starts no stroke, and neither does one after the character is
    // finished.
    if (!practice_ || practice_->finished() || !writing_square_of(size()).contains(at))
        return;
    inking_ = true;
    ink_ = QPolygonF{to_data(at)};
    update_ink_end();
}

void WritingPad::pen_moved(QPointF at)
{
    if (!inking_ || ink_.size() >= most_ink_points)
        return;
    const QPointF point = to_data(at);
    // Repeated reports of the same spot add no point.
    if (point == ink_.last())
        return;
    ink_ << point;
    update_ink_end();
}

void WritingPad::pen_up(QPointF at)
{
    if (!inking_)
        return;
    pen_moved(at); // where the pen left the surface ends the stroke
    // The copy is taken before drop_ink clears ink_.
    const QPolygonF stroke = ink_;
    drop_ink();
    add_stroke(stroke);
}

void WritingPad::drop_ink()
{
    inking_ = false;
    ink_.clear();
    update();
}

// Only the newest piece of ink is painted again, so the line keeps up with a quick hand.
void WritingPad::update_ink_end()
{
    // The last three points are taken because the newest curve of smooth_path depends on them; the
    // dirty rectangle is their bounds widened by the ink width and 2 pixels.
    const QPolygonF tail = data_to_widget().map(QPolygonF(ink_.mid(std::max<qsizetype>(0, ink_.size() - 3))));
    const qreal margin = ink_width() + 2;
    update(tail.boundingRect().adjusted(-margin, -margin, margin, margin).toAlignedRect());
}

void WritingPad::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF square = writing_square_of(size());
    if (!practice_) {
        // The animation's look of a character without data: grey, with "无笔顺数据".
        paint_animation_frame(painter, square, character_, nullptr, StrokeAnimation{}, StrokeFrameStyle{});
        return;
    }
    paint_writing_square(painter, square);
    const QTransform transform = stroke_box_transform(square);
    paint_strokes(painter, transform);
    if (!missed_.isEmpty()) {
        QColor fading = missed_red;
        // The red fades linearly: 350 ms after the miss it is half opaque, and past 700 ms the
        // clamp holds it at 0.
        fading.setAlphaF(std::clamp(1.0 - qreal(missed_age_.elapsed()) / missed_fade_ms, 0.0, 1.0));
        paint_ink(painter, transform, missed_, fading);
    }
    if (inking_)
        paint_ink(painter, transform, ink_, ink_colour);
}

void WritingPad::paint_strokes(QPainter &painter, const QTransform &transform) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    // Combining with the painter's transform lets the outlines be filled in stroke-data
    // coordinates.
    painter.setTransform(transform, true);
    const std::vector<StrokeOutcome> &outcomes = practice_->outcomes();
    // Outcomes and outlines share the stroke index: helped strokes blue, other written ones black,
    // and strokes still pending grey only under the faint guide.
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const StrokeOutcome outcome = outcomes[i];
        if (outcome == StrokeOutcome::helped)
            painter.fillPath(strokes_->outlines[i], helped_blue);
        else if (outcome != StrokeOutcome::pending)
            painter.fillPath(strokes_->outlines[i], written_black);
        else if (guide_ == Guide::faint)
            painter.fillPath(strokes_->outlines[i], guide_grey);
    }
    if (hint_timer_.isActive() && hint_stroke_ >= 0 && hint_stroke_ < strokes_->count()) {
        // Pulses that fade in and out, so the eye catches the stroke even in 默.
        const qreal phase = qreal(hint_age_.elapsed()) / hint_ms * hint_pulses;
        QColor flash = hint_orange;
        flash.setAlphaF(0.25 + 0.75 * std::abs(std::sin(phase * std::numbers::pi)));
        // The pulse's alpha stays between 0.25 and 1, so the hinted stroke never vanishes between
        // pulses.
        painter.fillPath(strokes_->outlines[size_t(hint_stroke_)], flash);
    }
    painter.restore();
}

void WritingPad::paint_ink(QPainter &painter, const QTransform &transform, const QPolygonF &ink,
                           QColor colour) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, ink_width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The points are mapped to widget coordinates before drawing, so the pen width stays in pixels
    // and is not scaled by the transform.
    painter.drawPath(smooth_path(transform.map(ink)));
    painter.restore();
}

void WritingPad::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pen_down(event->position());
}

void WritingPad::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        pen_moved(event->position());
}

void WritingPad::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pen_up(event->position());
}

// A pen tablet's own events: accepted, so Qt sends no mouse events made from them as well.
void WritingPad::tabletEvent(QTabletEvent *event)
{
    if (event->type() == QEvent::TabletPress)
        pen_down(event->position());
    else if (event->type() == QEvent::TabletMove)
        pen_moved(event->position());
    else if (event->type() == QEvent::TabletRelease)
        pen_up(event->position());
    event->accept();
}

// A finger on a touch screen: the first touch point writes, like the pen.
bool WritingPad::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        // A touch event without points is still accepted but writes nothing.
        if (!touch->points().isEmpty()) {
            const QPointF at = touch->points().first().position();
            if (event->type() == QEvent::TouchBegin)
                pen_down(at);
            else if (event->type() == QEvent::TouchUpdate)
                pen_moved(at);
            else
                pen_up(at);
        }
        // Accepting TouchBegin is what makes Qt keep sending this widget the later updates and the
        // end of the touch.
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        // A cancelled touch drops its ink without checking it as a stroke.
        drop_ink();
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace hemo
