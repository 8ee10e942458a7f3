#pragma once
// A page's painting rendered as a picture at any resolution: thumbnails and web pages get a
// page drawn at their own size, sharp, instead of a 300-dpi picture scaled down.

#include "output/page_painting.h"

#include <QImage>

namespace hemo {

inline constexpr int page_dpi = 300;

// The page at `dpi` dots per inch: white paper, then the painting, scaled from the page's
// 3508 x 2480 pixels.
QImage render_page(const PagePainting &painting, int dpi);

}  // namespace hemo
