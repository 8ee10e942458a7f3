#include "copybook/page_backgrounds.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace hemo {
namespace {

constexpr QRgb line_grey = qRgb(51, 51, 51);

// The right half repeats the left half this many pixels further right.
constexpr int right_half_shift = 1717;

// Copybook frame of the left half; its lines are 4 px thick, inside these edges.
constexpr int frame_left = 59, frame_right = 1731, frame_top = 59, frame_bottom = 2428;

// Where each row block's top line starts. From the second block on, that line is the 8-px bottom
// line of the block above, and the block's own four-line band counts from its lower half.
constexpr std::array<int, 10> row_block_tops = {59, 292, 529, 766, 1003, 1240, 1477, 1714, 1951, 2188};

// Offsets from a band's top line: the pinyin band's four lines, the cell row (whose top line is
// the band's last line) and its bottom line.
constexpr std::array<int, 4> pinyin_line_offsets = {0, 36, 73, 109};
constexpr int cell_row_top = 109, cell_row_bottom = 233, cell_centre_line = 171;

// Left edges of the solid lines between the 12 cells (the first and last are the frame), and of
// the dashed centre line of each cell, in the left half.
constexpr std::array<int, 13> cell_lines = {59, 197, 337, 476, 615, 754, 893, 1032, 1171, 1310, 1450, 1588, 1728};
constexpr std::array<int, 12> cell_centres = {126, 268, 404, 546, 684, 820, 962, 1095, 1234, 1379, 1510, 1651};

constexpr int dash_length = 12, dash_gap = 7;

// Fills the rectangle whose corners are both included.
void fill(QImage &image, int left, int top, int right, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(row + left, row + right + 1, line_grey);
    }
}

// A dashed run from `from` to `to` (both included), starting with a dash; `thickness` pixels
// across from `edge`.
void dashed_horizontal(QImage &image, int from, int to, int edge, int thickness)
{
    for (int x = from; x <= to; x += dash_length + dash_gap)
        fill(image, x, edge, std::min(x + dash_length - 1, to), edge + thickness - 1);
}

void dashed_vertical(QImage &image, int from, int to, int edge, int thickness)
{
    for (int y = from; y <= to; y += dash_length + dash_gap)
        fill(image, edge, y, edge + thickness - 1, std::min(y + dash_length - 1, to));
}

QImage blank_page()
{
    QImage image(page_width, page_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void draw_frame(QImage &image, int left, int top, int right, int bottom, int thickness)
{
    fill(image, left, top, right, top + thickness - 1);
    fill(image, left, bottom - thickness + 1, right, bottom);
    fill(image, left, top, left + thickness - 1, bottom);
    fill(image, right - thickness + 1, top, right, bottom);
}

int band_top(size_t block)
{
    return block == 0 ? row_block_tops[0] : row_block_tops[block] + 4;
}

void draw_row_block(QImage &image, int shift, int top, bool last)
{
    const int left = frame_left + shift, right = frame_right + shift;
    const int cells_top = top + cell_row_top, cells_bottom = top + cell_row_bottom;
    // Dashes first: the solid lines drawn afterwards cut them cleanly where they cross.
    dashed_horizontal(image, left + 4, right - 4, top + cell_centre_line, 4);
    for (int centre : cell_centres)
        dashed_vertical(image, cells_top + 4, cells_bottom - 1, centre + shift, 4);
    for (int offset : pinyin_line_offsets)
        fill(image, left, top + offset, right, top + offset + 3);
    // The last block ends on the frame, the others on a thick line shared with the next block.
    fill(image, left, cells_bottom, right, cells_bottom + (last ? 3 : 7));
    for (int line : cell_lines)
        fill(image, line + shift, cells_top, line + shift + 3, cells_bottom);
}

// Solid, pointing left: tip at x 16, base on the left frame's outer edge, y 1200 to 1280.
void draw_margin_triangle(QImage &image)
{
    constexpr int tip_x = 16, base_x = 62, centre_y = 1240, half_height = 40;
    for (int dy = -half_height; dy <= half_height; ++dy) {
        const int reach = (half_height - std::abs(dy)) * (base_x - tip_x);
        const int start = base_x - (reach + half_height / 2) / half_height;
        fill(image, start, centre_y + dy, base_x, centre_y + dy);
    }
}

QImage draw_copybook_background()
{
    QImage image = blank_page();
    for (int shift : {0, right_half_shift}) {
        for (size_t block = 0; block < row_block_tops.size(); ++block)
            draw_row_block(image, shift, band_top(block), block + 1 == row_block_tops.size());
        draw_frame(image, frame_left + shift, frame_top, frame_right + shift, frame_bottom, 4);
    }
    draw_margin_triangle(image);
    return image;
}

QImage draw_meaning_page_background()
{
    QImage image = blank_page();
    for (int shift : {0, right_half_shift})
        draw_frame(image, 59 + shift, 59, 1731 + shift, 2428, 3);
    return image;
}

}  // namespace

const QImage &copybook_background()
{
    static const QImage image = draw_copybook_background();
    return image;
}

const QImage &meaning_page_background()
{
    static const QImage image = draw_meaning_page_background();
    return image;
}

std::array<int, 4> pinyin_band_lines(size_t row)
{
    const int top = band_top(row % row_block_tops.size());
    std::array<int, 4> lines{};
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = top + pinyin_line_offsets[i];
    return lines;
}

}  // namespace hemo
