#pragma once
// A scroll bar of the print preview. Its position is a stored number that may lie outside the
// bar's range: a position written by the program is kept after limiting it to 0..32767, the
// thumb shows the nearest position inside the range, and reading gives back what was stored.
// This is what lets the wheel's counter run ahead of the bar's range.

#include <QScrollBar>

namespace hemo {

class PreviewScrollBar : public QScrollBar {
    Q_OBJECT
public:
    PreviewScrollBar(Qt::Orientation orientation, QWidget *parent);

    int position() const { return position_; }
    // Stores the position without reporting it as a change, as a program's write does.
    void set_position(int position);
    // The furthest the pages may go (`maximum`) and one page's length, without reporting a
    // change. A stored position beyond the new maximum is brought back to it; returns whether
    // that happened.
    bool set_limit(int maximum, int page);

signals:
    // The user moved the bar.
    void position_changed(int position);

protected:
    // The wheel belongs to the preview window, which moves the pages by its own counter.
    void wheelEvent(QWheelEvent *event) override;

private:
    void follow_thumb(int value);

    int position_ = 1;
};

}  // namespace hemo
