#pragma once
// A page's painting rendered as a picture at any resolution: thumbnails and web pages get a
// page drawn at their own size, sharp, instead of a 300-dpi picture scaled down.

#include "output/page_painting.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace hemo {

inline constexpr int page_dpi = 300;

// The page at `dpi` dots per inch: white paper, then the painting, scaled from the page's
// 3508 x 2480 pixels.
QImage render_page(const PagePainting &painting, int dpi);

}  // namespace hemo

namespace hemo {

// The part `area` of the page painted at `page_size` (device-independent pixels), on a picture of
// `device_pixel_ratio` device pixels per pixel: what a screen shows of the page at any zoom,
// sharp, without painting the rest of it.
QImage render_page_area(const PagePainting &painting, QSize page_size, QRect area, qreal device_pixel_ratio);

}  // namespace hemo
