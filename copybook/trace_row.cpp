#include "copybook/sheet_rows.h"

#include <algorithm>

namespace hemo {
namespace {


// How many cells the row fills: without tracing the word's own (past the row's end if it is
// long); with tracing the black word and its copies, at most the row's 12 cells, the cells after
// them left empty for free writing. A word with no characters leaves its row empty.
int filled_cells(int count, const CopybookInput &input)
{
    if (!input.options.tracing || count == 0)
        return count;
    if (input.options.tracing_copies < 0)
        return copybook_cells_per_row;
    const long long wanted = static_cast<long long>(count) * (1LL + input.options.tracing_copies);
    return int(std::min<long long>(wanted, copybook_cells_per_row));
}

}  // namespace

// The word once in black, then repeated in grey (or hollow) for tracing.
void paint_trace_row(RowInk &ink, const CopybookInput &input, const SheetRow &row)
{
    const int count = static_cast<int>(row.characters.size());
    const int cells = filled_cells(count, input);
    for (int cell = 0; cell < cells; ++cell) {
        const QPoint corner(row.anchor.x() + cell * copybook_cell_width, row.anchor.y());
        const QString &item = row.characters[size_t(cell % count)];
        if (cell < count)
            ink.character(corner, item, Qt::black);
        else if (input.options.hollow)
            ink.hollow(corner, item, tracing_grey);
        else
            ink.character(corner, item, tracing_grey);
    }
    if (input.options.show_pinyin)
        ink.pinyin(row.index, row.word, cells);
}

}  // namespace hemo
