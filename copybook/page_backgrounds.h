#pragma once
// The fixed backgrounds both printable pages are drawn on: the copybook grid of page 1 and the
// two frames of page 2. Every anchor of the page composition is measured in their pixels, so
// they are drawn by code to the exact pixel rather than shipped as pictures.

#include "output/page_painting.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstddef>

class QPainter;

namespace hemo {

// How the lines go down. `pixels` fills every dash as its own rectangle, exact to the pixel on a
// raster page; `strokes` draws each dashed line as one stroke with a dash pattern of the same
// lengths, which keeps a vector page small (one operator instead of ninety per line).
enum class BackgroundStyle { pixels, strokes };

// Paints the backgrounds onto any painter whose coordinates are the page's 3508 x 2480 pixels.
// The paper is left as it is (white on a fresh page).
void paint_copybook_background(QPainter &painter, BackgroundStyle style);
void paint_meaning_page_background(QPainter &painter);

// 3508 x 2480 RGB pictures, grey #333333 lines on white. Each is drawn once per process, on
// first use from whichever thread asks first, and shared afterwards: a copy of the returned
// image costs nothing until it is painted on, which then detaches it.
const QImage &copybook_background();
const QImage &meaning_page_background();

// The pinyin band above copybook row `row` (0 to 19: rows 1 to 10 left, 11 to 20 right) has four
// lines, each `band_line_width` px thick; these are their top edges, top line first. Its three
// writing spaces lie between them.
inline constexpr int band_line_width = 4;
std::array<int, 4> pinyin_band_lines(size_t row);

// The outer edges of `count` writing cells of copybook row `row` from cell `first` (0 to 11),
// the solid lines around them included.
QRect writing_cells(size_t row, int first, int count);
// The left edges of the solid lines (3 px thick) that bound the 12 writing cells of copybook row
// `row`, the frame's two included: cell k lies between lines k and k + 1.
inline constexpr int cell_line_width = 3;
std::array<int, 13> copybook_cell_lines(size_t row);

}  // namespace hemo
