/*
 * Keeps the preview's position in position_, apart from QScrollBar's value. Writes by the program
 * go through a signal blocker and report nothing, while a user's drag updates position_ and emits
 * position_changed.
 */
#include "app/preview/preview_scroll_bar.h"

#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace hemo {

PreviewScrollBar::PreviewScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    // 1 is the least position, matching the preview's offset of 1 - position.
    setRange(1, 100);
    setValue(1);
    setPageStep(10);
    setSingleStep(1);
    resize(sizeHint());
    connect(this, &QScrollBar::valueChanged, this, &PreviewScrollBar::follow_thumb);
}

void PreviewScrollBar::set_position(int position)
{
    // A negative position is stored as 0, below the bar's minimum of 1.
    position_ = std::clamp(position, 0, 32767);
    const QSignalBlocker quiet(this);
    setValue(position_);  // the bar keeps the thumb inside its range
}

bool PreviewScrollBar::set_limit(int maximum, int page)
{
    const QSignalBlocker quiet(this);
    setMaximum(maximum);
    setPageStep(page);
    // A position equal to the new maximum stays, and false is returned.
    if (position_ <= maximum)
        return false;
    set_position(maximum);
    return true;
}

void PreviewScrollBar::follow_thumb(int value)
{
    position_ = value;
    Q_EMIT position_changed(value);
}

void PreviewScrollBar::wheelEvent(QWheelEvent *event)
{
    // Ignored, so Qt passes the event on to the parent widget.
    event->ignore();  // passed on to the window
}

}  // namespace hemo
