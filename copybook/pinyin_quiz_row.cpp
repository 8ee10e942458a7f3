#include "copybook/sheet_rows.h"

namespace hemo {

// 看拼音写词语: the pinyin in the band over empty cells; the grid shows where to write. Its
// answer key is the copybook row without tracing: the same pinyin over the black word.
void paint_pinyin_quiz_row(RowInk &ink, const CopybookInput &input, const SheetRow &row)
{
    if (input.answer_key)
        paint_black_characters(ink, row);
    // The one place the quiz's pinyin is set down; placing it syllable by syllable over the
    // cells belongs in ink.pinyin, so the quiz and its key follow the copybook's choice.
    ink.pinyin(row.index, row.word);
}

}  // namespace hemo
