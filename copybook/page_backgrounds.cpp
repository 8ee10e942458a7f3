#include "copybook/page_backgrounds.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace hemo {
namespace {

const QColor line_grey(51, 51, 51);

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

class LinePainter {
public:
    LinePainter(QPainter &painter, BackgroundStyle style) : painter_(painter), style_(style) {}

    // Fills the rectangle whose corners are both included. Strokes gather the rectangles and
    // fill them after one change of brush (one colour, so their order does not matter): a PDF
    // page then holds a bare fill for each instead of a colour and state change for each. Each
    // stays a fill of its own, which viewers snap to whole pixels as they did each fillRect.
    void fill(int left, int top, int right, int bottom)
    {
        const QRect rect(QPoint(left, top), QPoint(right, bottom));
        if (style_ == BackgroundStyle::strokes)
            pending_fills_.push_back(rect);
        else
            painter_.fillRect(rect, line_grey);
    }

    void flush_fills()
    {
        if (pending_fills_.isEmpty())
            return;
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(line_grey);
        for (const QRect &rect : pending_fills_)
            painter_.drawRect(rect);
        pending_fills_.clear();
    }

    // A dashed run from `from` to `to` (both included), starting with a dash; `thickness`
    // pixels across from `edge`.
    void dashed_horizontal(int from, int to, int edge, int thickness)
    {
        if (style_ == BackgroundStyle::strokes)
            return dashed_stroke(QPointF(from, edge + thickness / 2.0), QPointF(to + 1, edge + thickness / 2.0), thickness);
        for (int x = from; x <= to; x += dash_length + dash_gap)
            fill(x, edge, std::min(x + dash_length - 1, to), edge + thickness - 1);
    }

    void dashed_vertical(int from, int to, int edge, int thickness)
    {
        if (style_ == BackgroundStyle::strokes)
            return dashed_stroke(QPointF(edge + thickness / 2.0, from), QPointF(edge + thickness / 2.0, to + 1), thickness);
        for (int y = from; y <= to; y += dash_length + dash_gap)
            fill(edge, y, edge + thickness - 1, std::min(y + dash_length - 1, to));
    }

    void frame(int left, int top, int right, int bottom, int thickness)
    {
        fill(left, top, right, top + thickness - 1);
        fill(left, bottom - thickness + 1, right, bottom);
        fill(left, top, left + thickness - 1, bottom);
        fill(right - thickness + 1, top, right, bottom);
    }

    // Solid, pointing left: tip at x 16, base on the left frame's outer edge, y 1200 to 1280.
    void margin_triangle()
    {
        constexpr int tip_x = 16, base_x = 62, centre_y = 1240, half_height = 40;
        if (style_ == BackgroundStyle::strokes) {
            const QPolygonF triangle({QPointF(tip_x, centre_y + 0.5), QPointF(base_x + 1, centre_y - half_height),
                                      QPointF(base_x + 1, centre_y + half_height + 1)});
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(line_grey);
            painter_.drawPolygon(triangle);
            return;
        }
        for (int dy = -half_height; dy <= half_height; ++dy) {
            const int reach = (half_height - std::abs(dy)) * (base_x - tip_x);
            const int start = base_x - (reach + half_height / 2) / half_height;
            fill(start, centre_y + dy, base_x, centre_y + dy);
        }
    }

private:
    // Qt counts dash lengths in pen widths.
    void dashed_stroke(QPointF from, QPointF to, int thickness)
    {
        QPen pen(line_grey, thickness, Qt::CustomDashLine, Qt::FlatCap);
        pen.setDashPattern({qreal(dash_length) / thickness, qreal(dash_gap) / thickness});
        painter_.setPen(pen);
        painter_.drawLine(from, to);
    }

    QPainter &painter_;
    BackgroundStyle style_;
    QList<QRect> pending_fills_;
};

int band_top(size_t block)
{
    return block == 0 ? row_block_tops[0] : row_block_tops[block] + 4;
}

void paint_row_block(LinePainter &lines, int shift, int top, bool last)
{
    const int left = frame_left + shift, right = frame_right + shift;
    const int cells_top = top + cell_row_top, cells_bottom = top + cell_row_bottom;
    // Dashes first: the solid lines drawn afterwards cut them cleanly where they cross.
    lines.dashed_horizontal(left + 4, right - 4, top + cell_centre_line, 4);
    for (int centre : cell_centres)
        lines.dashed_vertical(cells_top + 4, cells_bottom - 1, centre + shift, 4);
    for (int offset : pinyin_line_offsets)
        lines.fill(left, top + offset, right, top + offset + 3);
    // The last block ends on the frame, the others on a thick line shared with the next block.
    lines.fill(left, cells_bottom, right, cells_bottom + (last ? 3 : 7));
    for (int line : cell_lines)
        lines.fill(line + shift, cells_top, line + shift + 3, cells_bottom);
}

QImage blank_page()
{
    QImage image(page_width, page_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

void paint_copybook_background(QPainter &painter, BackgroundStyle style)
{
    painter.save();
    LinePainter lines(painter, style);
    for (int shift : {0, right_half_shift}) {
        for (size_t block = 0; block < row_block_tops.size(); ++block)
            paint_row_block(lines, shift, band_top(block), block + 1 == row_block_tops.size());
        lines.frame(frame_left + shift, frame_top, frame_right + shift, frame_bottom, 4);
    }
    lines.margin_triangle();
    lines.flush_fills();
    painter.restore();
}

void paint_meaning_page_background(QPainter &painter)
{
    LinePainter lines(painter, BackgroundStyle::pixels);
    for (int shift : {0, right_half_shift})
        lines.frame(59 + shift, 59, 1731 + shift, 2428, 3);
}

const QImage &copybook_background()
{
    static const QImage image = [] {
        QImage page = blank_page();
        QPainter painter(&page);
        paint_copybook_background(painter, BackgroundStyle::pixels);
        return page;
    }();
    return image;
}

const QImage &meaning_page_background()
{
    static const QImage image = [] {
        QImage page = blank_page();
        QPainter painter(&page);
        paint_meaning_page_background(painter);
        return page;
    }();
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

QRect writing_cells(size_t row, int first, int count)
{
    const std::array<int, 13> lines = copybook_cell_lines(row);
    const int top = band_top(row % row_block_tops.size());
    return QRect(QPoint(lines[size_t(first)], top + cell_row_top),
                 QPoint(lines[size_t(first + count)] + cell_line_width, top + cell_row_bottom + cell_line_width));
}

std::array<int, 13> copybook_cell_lines(size_t row)
{
    const int shift = row % (2 * row_block_tops.size()) < row_block_tops.size() ? 0 : right_half_shift;
    std::array<int, 13> lines = cell_lines;
    for (int &line : lines)
        line += shift;
    return lines;
}

}  // namespace hemo
