#pragma once
// The 练习 square of the "笔顺" tab: the child writes the character stroke by stroke with the
// mouse, a pen tablet or a finger, in a 田字格 as large as the animation's. The character shows
// faint to trace over (描) or not at all (默). Each stroke is checked as the pen lifts: a right one
// becomes the clean stroke in black, a wrong one fades in red; after two misses the expected
// stroke flashes, after three it is drawn for the child (in blue).
//
// Ink is kept in the stroke data's box, not in pixels, so a window resized in mid-stroke goes
// on with the same stroke.

#include "strokes/writing_practice.h"

#include <QElapsedTimer>
#include <QPolygonF>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace hemo {

class WritingPad : public QWidget {
    Q_OBJECT
public:
    enum class Guide { faint, none }; // 描, 默

    explicit WritingPad(QWidget *parent = nullptr);

    // From the first stroke; without stroke data the pad says so and takes no ink.
    void show_character(const QString &character);
    const QString &character() const { return character_; }
    bool has_data() const { return practice_.has_value(); }
    const CharacterStrokes *strokes() const { return strokes_ ? &*strokes_ : nullptr; }
    const WritingPractice *practice() const { return practice_ ? &*practice_ : nullptr; }

    void set_guide(Guide guide);
    Guide guide() const { return guide_; }
    // A new leniency starts the character again: counts under two rules do not add up.
    void set_leniency(Leniency leniency);
    Leniency leniency() const { return leniency_; }
    void restart();

    // A whole stroke in the data's box, checked as a lifted pen's would be.
    void add_stroke(const QPolygonF &stroke);
    // From the data's box to the widget, as it is now.
    QTransform data_to_widget() const;
    // Whether the expected stroke is flashing as a hint now.
    bool hint_showing() const { return hint_timer_.isActive(); }
    bool inking() const { return inking_; }

signals:
    void stroke_checked(const hemo::WritingPractice::Step &step);
    // The character's last stroke was written or drawn for the child.
    void character_finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    bool event(QEvent *event) override;

private:
    void pen_down(QPointF at);
    void pen_moved(QPointF at);
    void pen_up(QPointF at);
    void drop_ink();
    QPointF to_data(QPointF widget_point) const;
    qreal ink_width() const;
    void update_ink_end();
    void paint_strokes(QPainter &painter, const QTransform &transform) const;
    void paint_ink(QPainter &painter, const QTransform &transform, const QPolygonF &ink, QColor colour) const;

    QString character_;
    std::optional<CharacterStrokes> strokes_;
    std::optional<WritingPractice> practice_;
    Guide guide_ = Guide::faint;
    Leniency leniency_ = Leniency::normal;
    QPolygonF ink_; // the stroke being drawn, in the data's box
    bool inking_ = false;
    QPolygonF missed_; // the last wrong drawing, fading
    QElapsedTimer missed_age_;
    QTimer missed_timer_;
    int hint_stroke_ = -1;
    QElapsedTimer hint_age_;
    QTimer hint_timer_;
};

} // namespace hemo
