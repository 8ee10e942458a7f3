#include "copybook/sheet_rows.h"

namespace hemo {

// 看拼音写词语: the pinyin in the band over empty cells; the grid shows where to write. Its
// answer key is the copybook row without tracing: the same pinyin over the black word.
void paint_pinyin_quiz_row(RowInk &ink, const CopybookInput &input, const SheetRow &row)
{
    if (input.answer_key)
        paint_black_characters(ink, row);
    // The pinyin over the word's own cells only, one line or syllable by syllable as the
    // copybook's choice says; the quiz and its key follow it alike.
    ink.pinyin(row.index, row.word, static_cast<int>(row.characters.size()));
}

}  // namespace hemo
