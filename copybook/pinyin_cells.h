#pragma once
// Pinyin set syllable by syllable, as teachers' practice sheets have it: each syllable centred
// in the band above its own character's cell rather than one line from the row's left.

#include "copybook/pinyin_lettering.h"

#include <QColor>
#include <QString>

#include <vector>

class QPainter;

namespace hemo {

// One writing cell of a row, in page pixels, and the colour of what stands in it.
struct PinyinCell {
    qreal left = 0, right = 0;
    QColor colour = Qt::black;
};

// Paints syllables[k] centred over cells[k], condensed when wider than the cell; an empty
// syllable (the 儿 of an r ending, a character with no reading) leaves its cell bare, and cells
// past the last syllable stay bare too.
void paint_pinyin_over_cells(QPainter &painter, PinyinFace &face, const PinyinFit &fit,
                             const std::vector<QString> &syllables, const std::vector<PinyinCell> &cells,
                             PinyinText *page_text = nullptr);

}  // namespace hemo
