/*
 * Pure size and position rules for the preview window, worked out from the given numbers alone.
 */
#include "app/preview/preview_geometry.h"

#include "copybook/page_backgrounds.h"

#include <algorithm>

namespace hemo {

QRect window_geometry_on_screen(QSize designed, QMargins frame, QRect available)
{
    const QSize room = available.size().shrunkBy(frame);
    // Each side is clamped separately: a 1055 x 910 design on a 1366 x 728 screen with the assumed
    // frame gets 1055 x 692.
    const QSize client(std::min(designed.width(), room.width()), std::min(designed.height(), room.height()));
    QRect outer(QPoint(), client.grownBy(frame));
    outer.moveCenter(available.center());
    return outer.marginsRemoved(frame);
}

int scroll_limit(int content_end, int view_end)
{
    // A view edge at 600 and content ending at 1000 give 401, that is, 400 pixels of scrolling
    // past position 1.
    return std::max(1, content_end - view_end + 1);
}

QSize page_size_for_width(int width)
{
    return {width, int(qint64(width) * page_height / page_width)};
}

}  // namespace hemo
