#pragma once
// Page 1, the copybook page: a row of writing cells for each of up to 20 words, the word's
// characters in a regular-script (Kai) font, optionally repeated in light grey for tracing and
// optionally with the word's pinyin above the row.
//
// Composition runs on a worker thread and touches nothing but its own image, so a window may
// start it and simply drop the result if it has closed meanwhile. Page 2's meanings are looked
// up apart from it (meaning/), so page 1 never waits for the network.

#include "copybook/sheet_options.h"

#include <QColor>
#include <QFont>
#include <QImage>

class QPainter;

#include <atomic>
#include <string>
#include <vector>

namespace hemo {

struct CopybookInput {
    std::vector<std::string> words;  // GBK; only the first 20 are drawn
    SheetOptions options;            // tracing, pinyin, the kind and its choices
    bool answer_key = false;  // the kind's answer key: its rows with the characters in black
    size_t first_number = 1;  // dictation paper: the number of the first row
};

struct ComposedPage {
    QImage picture;               // 3508 x 2480, the copybook background with the words on it
    bool words_dropped = false;   // more than 20 words came in; the rest are not on the page
    bool complete = false;        // false when the stop flag ended the composition early
};

inline constexpr size_t copybook_word_limit = 20;
// The grey of the tracing copies and of the pinyin over them.
inline const QColor tracing_grey(178, 178, 166);
inline constexpr int copybook_cells_per_row = 12;
inline constexpr int copybook_cell_width = 139;

// The composed page. `stop` is checked between words; once it is set the composition returns
// what it has, marked incomplete.
ComposedPage compose_copybook_page(const CopybookInput &input, const std::atomic<bool> *stop = nullptr);

class GlyphStamps;

// The one paint path of page 1: the words (characters, tracing copies, pinyin) onto any painter
// whose coordinates are the page's 3508 x 2480 pixels. With `stamps` the characters are stamped
// (raster pages: one blend per cell instead of filling an outline); without, they go down as
// text, so a vector page holds real, searchable glyphs. False when `stop` cut it short.
bool paint_copybook_words(QPainter &painter, const CopybookInput &input, GlyphStamps *stamps,
                          const std::atomic<bool> *stop = nullptr);

// The whole page as vectors: the grid's lines and the words as text. The lookups of page 2 are
// not made here.
void paint_copybook_vector_page(QPainter &painter, const CopybookInput &input);

// The raster page into `buffer`, which is reused when it already is a page of its own: the
// background's pixels are copied into it and the words stamped on, with no page allocated.
// Page-2 lookups are not made here either. False when `stop` cut it short.
bool compose_copybook_picture(QImage &buffer, const CopybookInput &input, GlyphStamps &stamps,
                              const std::atomic<bool> *stop = nullptr);

// The fonts of the page: "楷体" at 80 pt and the pinyin face (Arial's metrics), regular, as
// pixel sizes at 96 dpi. The pinyin is painted at the size its band fits (pinyin_lettering.h);
// 60 pt is the face's nominal size for whatever asks for the font itself.
QFont copybook_character_font();
QFont copybook_pinyin_font();

struct BandLines;
// The four lines of the pinyin band above copybook row `row` (0 to 19).
BandLines pinyin_band(size_t row);
// Where a pinyin line above row `row` must end: inside the half's frame.
int pinyin_row_right(size_t row);

}  // namespace hemo
