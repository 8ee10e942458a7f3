#pragma once
// The large animated character of the "笔顺" tab: a 田字格 square as big as the widget allows,
// the character's strokes drawn one after the other along their medians. Its timer runs only
// while it plays and is shown: hiding the tab stops it, showing it again goes on.

#include "strokes/stroke_animation.h"
#include "strokes/stroke_drawing.h"
#include "strokes/stroke_table.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace hemo {

// The largest square a widget of `size` holds, centred, a pixel clear of its edges.
QRectF writing_square_of(const QSize &size);

// The 田字格 in `square`: a solid border and a dashed cross through the centre, red as in school
// writing books, on white.
void paint_writing_square(QPainter &painter, const QRectF &square);

// One frame in `square`: the 田字格, then the strokes as `animation` stands (or, without stroke
// data, `character` in grey with "无笔顺数据").
void paint_animation_frame(QPainter &painter, const QRectF &square, const QString &character,
                           const CharacterStrokes *strokes, const StrokeAnimation &animation,
                           const StrokeFrameStyle &style);

class StrokeAnimationView : public QWidget {
    Q_OBJECT
public:
    static constexpr int smallest_side = 300;

    explicit StrokeAnimationView(QWidget *parent = nullptr);

    // Shows `character` from its start and plays it; an empty text shows the empty square.
    void show_character(const QString &character);
    const QString &character() const { return character_; }
    // Null when the data lacks the character.
    const CharacterStrokes *strokes() const { return strokes_ ? &*strokes_ : nullptr; }
    const StrokeAnimation &animation() const { return animation_; }

    void play();
    void pause();
    void replay();
    void step_forward();
    void step_back();
    // 1 is the normal pace.
    void set_speed(qreal speed) { speed_ = speed; }
    void set_radical_highlighted(bool on);

    bool playing() const { return playing_; }
    bool timer_running() const { return timer_.isActive(); }
    // Moves the animation on by `milliseconds`, as the timer does frame by frame.
    void advance(qreal milliseconds);

signals:
    // The stroke shown or the playing state changed.
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void next_frame();
    void run_timer();

    QString character_;
    std::optional<CharacterStrokes> strokes_;
    StrokeAnimation animation_;
    StrokeFrameStyle style_;
    qreal speed_ = 1;
    bool playing_ = false;
    QTimer timer_;
    QElapsedTimer since_frame_;
};

} // namespace hemo
