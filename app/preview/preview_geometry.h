#pragma once
// Geometry rules of the print preview that do not need the window: where it opens on a screen,
// how far the pages may scroll, and the page size that fits a width.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace hemo {

// The preview window's client size as designed; it opens at it where the screen allows.
inline constexpr QSize preview_designed_size(1055, 910);

// The decoration a window manager usually adds, for windows not yet shown (whose frame is
// still unknown): a title bar and thin borders.
inline constexpr QMargins assumed_window_frame(4, 32, 4, 4);

// The client rectangle for a window designed with client size `designed`: shrunk where the
// window with its `frame` would not fit into `available` (the screen without its panels), and
// centred there.
QRect window_geometry_on_screen(QSize designed, QMargins frame, QRect available);

// The largest scroll position worth having: at it, the content's far edge `content_end` (at
// position 1) meets the view's edge `view_end`. Never below 1, the scroll bars' minimum.
int scroll_limit(int content_end, int view_end);

// A page picture `width` wide, with the page's own proportions (3508 x 2480).
QSize page_size_for_width(int width);

}  // namespace hemo
