#pragma once
// One row of a practice sheet, as each sheet kind fills it. The copybook page supplies the ink
// (stamped on raster pages, text and paths on vector pages), so every kind goes through the one
// paint path.

#include "copybook/copybook_page.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace hemo {

using CellText = std::function<void(QPoint cell, const QString &text, QColor colour)>;

struct RowInk {
    QPainter &painter;
    CellText character;  // a character with its text cell's top-left corner at `cell`
    CellText hollow;     // the same, as a thin outline
    // The word's pinyin in its band; `cells` is how many cells the row fills with the word and its
    // copies, over which per-character pinyin repeats (black over the word, grey over copies).
    std::function<void(size_t row, const std::string &word, int cells)> pinyin;
};

struct SheetRow {
    size_t index;                     // 0 to 19
    QPoint anchor;                    // top-left of the first character's text cell
    const std::string &word;          // GBK
    std::vector<QString> characters;  // the word's items, one a cell
};

// Paints one row the way `input.kind` (and its answer key) wants it.
void paint_sheet_row(RowInk &ink, const CopybookInput &input, const SheetRow &row);

// The kinds' rows, each in its own file.
void paint_trace_row(RowInk &ink, const CopybookInput &input, const SheetRow &row);
void paint_pinyin_quiz_row(RowInk &ink, const CopybookInput &input, const SheetRow &row);
void paint_dictation_row(RowInk &ink, const CopybookInput &input, const SheetRow &row);

// The word's characters in black, one a cell, as the copybook writes them without tracing.
void paint_black_characters(RowInk &ink, const SheetRow &row);

}  // namespace hemo
