/*
 * Sends each sheet row to its kind's painter, all drawing through the same RowInk.
 */
#include "copybook/sheet_rows.h"

namespace hemo {

void paint_sheet_row(RowInk &ink, const CopybookInput &input, const SheetRow &row)
{
    // Stroke sheets reach this only as tracing rows.
    switch (input.options.kind) {
    case SheetKind::pinyin_quiz:
        paint_pinyin_quiz_row(ink, input, row);
        return;
    case SheetKind::dictation_paper:
        paint_dictation_row(ink, input, row);
        return;
    case SheetKind::trace:
    case SheetKind::strokes:  // the stroke sheet paints pages of its own; its rows read as tracing
        paint_trace_row(ink, input, row);
        return;
    }
}

void paint_black_characters(RowInk &ink, const SheetRow &row)
{
    for (size_t cell = 0; cell < row.characters.size(); ++cell) {
        // Cell n sits n cell widths right of the anchor: cell 2 starts at anchor.x() + 2 *
        // copybook_cell_width.
        const QPoint corner(row.anchor.x() + int(cell) * copybook_cell_width, row.anchor.y());
        ink.character(corner, row.characters[cell], Qt::black);
    }
}

}  // namespace hemo
