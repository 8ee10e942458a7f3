/*
 * Draws a character's writing square and plays its stroke animation in a widget. show_character
 * looks the character up, resets the animation and starts playing; a precise timer calls
 * next_frame, which hands the time really passed to advance. advance moves the animation, stops
 * playing once it has finished, and emits changed only when a stroke starts or ends or playing
 * starts or stops. run_timer ties the timer to playing and visibility, so show and hide events
 * start and stop it. A character without stroke data is drawn in grey with a note beneath it.
 */
#include "app/strokes/stroke_animation_view.h"

#include "copybook/copybook_page.h"

#include <QPainter>

namespace hemo {
namespace {

constexpr int frame_interval_ms = 16; // 60 frames a second
const QColor grid_red(205, 70, 60);

char32_t code_of(const QString &character)
{
    // toUcs4 joins a surrogate pair into one code point, so a character outside the basic plane
    // still gives its single code; an empty string gives 0.
    const QList<uint> codes = character.toUcs4();
    return codes.isEmpty() ? 0 : codes.first();
}

void paint_without_data(QPainter &painter, const QRectF &square, const QString &character)
{
    QFont font = copybook_character_font();
    font.setPixelSize(qRound(square.height() * 0.8));
    painter.setFont(font);
    painter.setPen(QColor(170, 170, 170));
    painter.drawText(square, Qt::AlignCenter, character);
    QFont note;
    // Never below 12 px; a square 400 high gives 20 px.
    note.setPixelSize(std::max(12, qRound(square.height() / 20)));
    painter.setFont(note);
    painter.setPen(Qt::darkRed);
    painter.drawText(square.adjusted(0, 0, 0, -square.height() / 40), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("无笔顺数据"));
}

} // namespace

QRectF writing_square_of(const QSize &size)
{
    // The smaller side less 2, centred: a 300 by 200 widget gives a side of 198 at (51, 1).
    const qreal side = std::min(size.width(), size.height()) - 2;
    return QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

void paint_writing_square(QPainter &painter, const QRectF &square)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(square, Qt::white);
    // The border pen is twice this width and its rectangle is inset by this width, so the border's
    // outer edge lies on the square's edge.
    const qreal line = std::max<qreal>(1, square.width() / 200);
    QPen dashed(grid_red, line, Qt::DashLine);
    painter.setPen(dashed);
    const QPointF centre = square.center();
    painter.drawLine(QPointF(square.left(), centre.y()), QPointF(square.right(), centre.y()));
    painter.drawLine(QPointF(centre.x(), square.top()), QPointF(centre.x(), square.bottom()));
    painter.setPen(QPen(grid_red, 2 * line));
    painter.drawRect(square.adjusted(line, line, -line, -line));
    painter.restore();
}

void paint_animation_frame(QPainter &painter, const QRectF &square, const QString &character,
                           const CharacterStrokes *strokes, const StrokeAnimation &animation,
                           const StrokeFrameStyle &style)
{
    paint_writing_square(painter, square);
    if (strokes)
        paint_stroke_frame(painter, *strokes, stroke_box_transform(square), animation.strokes_done(),
                           animation.progress(), style);
    else if (!character.isEmpty())
        paint_without_data(painter, square, character);
}

StrokeAnimationView::StrokeAnimationView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("笔顺动画"));
    setMinimumSize(smallest_side, smallest_side);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    timer_.setInterval(frame_interval_ms);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &StrokeAnimationView::next_frame);
}

void StrokeAnimationView::show_character(const QString &character)
{
    character_ = character;
    // No character (the tab before any word is picked) needs no table: it opens with the first.
    const StrokeTable *table = character.isEmpty() ? nullptr : shipped_stroke_table();
    // An unknown code gives no strokes, so the animation is reset with none and play leaves
    // playing false.
    strokes_ = table ? table->strokes(code_of(character)) : std::nullopt;
    animation_.reset(strokes_ ? *strokes_ : CharacterStrokes{});
    play();
    update();
}

void StrokeAnimationView::play()
{
    if (animation_.finished())
        animation_.restart();
    playing_ = !animation_.finished(); // nothing to play without strokes
    run_timer();
    Q_EMIT changed();
}

void StrokeAnimationView::pause()
{
    playing_ = false;
    run_timer();
    Q_EMIT changed();
}

void StrokeAnimationView::replay()
{
    animation_.restart();
    update();
    play();
}

void StrokeAnimationView::step_forward()
{
    playing_ = false;
    animation_.step_forward();
    run_timer();
    update();
    Q_EMIT changed();
}

void StrokeAnimationView::step_back()
{
    playing_ = false;
    animation_.step_back();
    run_timer();
    update();
    Q_EMIT changed();
}

void StrokeAnimationView::set_radical_highlighted(bool on)
{
    style_.highlight_radical = on;
    update();
}

void StrokeAnimationView::advance(qreal milliseconds)
{
    // Listeners hear of a stroke when it starts and when it ends, not of every frame.
    const auto stroke_shown = [this] { return animation_.strokes_done() * 2 + (animation_.progress() > 0); };
    // Twice the strokes done, plus one while a stroke is under way: 3 done with the fourth begun
    // gives 7, and the fourth ending gives 8.
    const int before = stroke_shown();
    if (animation_.advance(milliseconds, speed_))
        update();
    const bool was_playing = playing_;
    // Stops the timer on the last frame, so a finished animation costs no further timer ticks.
    if (animation_.finished()) {
        playing_ = false;
        run_timer();
    }
    if (before != stroke_shown() || was_playing != playing_)
        Q_EMIT changed();
}

void StrokeAnimationView::next_frame()
{
    // The time that really passed: a late frame catches up instead of slowing the brush down.
    const qreal elapsed = qreal(since_frame_.restart());
    advance(elapsed);
}

// The timer runs exactly while the animation plays and the view is shown.
void StrokeAnimationView::run_timer()
{
    const bool wanted = playing_ && isVisible();
    // A timer already running keeps its clock, so repeated calls do not cut the next frame's
    // elapsed time short.
    if (wanted && !timer_.isActive()) {
        since_frame_.start();
        timer_.start();
    } else if (!wanted) {
        timer_.stop();
    }
}

void StrokeAnimationView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint_animation_frame(painter, writing_square_of(size()), character_, strokes(), animation_, style_);
}

void StrokeAnimationView::showEvent(QShowEvent *event)
{
    // Called after the base handler, so isVisible already reports the new state.
    QWidget::showEvent(event);
    run_timer();
}

void StrokeAnimationView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    run_timer();
}

} // namespace hemo
