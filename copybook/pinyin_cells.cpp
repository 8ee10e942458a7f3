#include "copybook/pinyin_cells.h"

#include <algorithm>

namespace hemo {

namespace {

// Air kept on each side of a syllable, so neighbours that fill their cells never touch.
constexpr qreal cell_margin = 7;

}  // namespace

void paint_pinyin_over_cells(QPainter &painter, PinyinFace &face, const PinyinFit &fit,
                             const std::vector<QString> &syllables, const std::vector<PinyinCell> &cells,
                             PinyinText *page_text)
{
    for (size_t k = 0; k < std::min(syllables.size(), cells.size()); ++k) {
        if (syllables[k].isEmpty())
            continue;
        const PinyinCell &cell = cells[k];
        const qreal room = std::max<qreal>(1, cell.right - cell.left - 2 * cell_margin);
        paint_pinyin_run(painter, face, fit, syllables[k],
                         {(cell.left + cell.right) / 2, room, true, cell.colour}, page_text);
    }
}

}  // namespace hemo
