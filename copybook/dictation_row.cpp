#include "copybook/copybook_anchors.h"
#include "copybook/page_backgrounds.h"
#include "copybook/pinyin_lettering.h"
#include "copybook/sheet_rows.h"

#include <QPainter>

#include <algorithm>

namespace hemo {
namespace {

// Thick enough to tell at a glance from the grid's 4-px lines.
constexpr int count_frame_width = 10;

// The row's number ("1.") in its band, where the pinyin would stand, on the band's third line as
// the pinyin's letters are.
void paint_row_number(QPainter &painter, size_t row, size_t number)
{
    painter.setFont(copybook_pinyin_font());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(pinyin_anchors()[row].x(), pinyin_band(row).tops[2]),
                     QStringLiteral("%1.").arg(number));
}

// A thick frame around the cells the word needs, so the pupil sees how many characters to write.
void frame_word_cells(QPainter &painter, size_t row, int count)
{
    const QRect cells = writing_cells(row, 0, std::min(count, copybook_cells_per_row));
    const int w = count_frame_width, inset = (w - band_line_width) / 2;
    const QRect outer = cells.adjusted(-inset, -inset, inset, inset);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), Qt::black);
    painter.fillRect(QRect(outer.left(), outer.bottom() - w + 1, outer.width(), w), Qt::black);
    painter.fillRect(QRect(outer.left(), outer.top(), w, outer.height()), Qt::black);
    painter.fillRect(QRect(outer.right() - w + 1, outer.top(), w, outer.height()), Qt::black);
}

}  // namespace

// 听写纸: each row numbered, its cells left empty for the dictated word; the answer key writes
// the words in.
void paint_dictation_row(RowInk &ink, const CopybookInput &input, const SheetRow &row)
{
    paint_row_number(ink.painter, row.index, input.first_number + row.index);
    if (input.options.count_cells && !row.characters.empty())
        frame_word_cells(ink.painter, row.index, int(row.characters.size()));
    if (input.answer_key)
        paint_black_characters(ink, row);
}

}  // namespace hemo
