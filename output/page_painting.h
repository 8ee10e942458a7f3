#pragma once
// One whole page as painting: it paints onto any painter whose coordinates are the page's
// 3508 x 2480 pixels, so a screen, a printer, a vector PDF and a raster picture all take it.

#include <functional>

class QPainter;

namespace hemo {

// A4 landscape at 300 dots per inch.
inline constexpr int page_width = 3508;
inline constexpr int page_height = 2480;

using PagePainting = std::function<void(QPainter &painter)>;

}  // namespace hemo
