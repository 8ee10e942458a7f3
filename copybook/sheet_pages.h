#pragma once
// The printable pages of one sheet, composed the way the preview window shows them, as raster
// pictures or painted as vectors onto any paged painter.

#include "copybook/glyph_stamps.h"
#include "copybook/sheet_options.h"
#include "output/page_painting.h"

#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace hemo {

struct SheetRequest {
    std::vector<std::string> words;  // GBK; the copybook page takes the first 20
    SheetOptions options;            // how page 1 looks
    bool lookup_meanings = false;
    // Page 2's meaning texts, painted over its background in page coordinates; empty: the
    // frames only. A hook, so the meaning code (which builds on this library) fills it.
    std::function<void(QPainter &painter)> paint_meaning_texts = {};
    size_t first_number = 1;   // dictation paper: the number of the sheet's first row
};

// Page 1 (the copybook page, or the exercise of another kind), its answer key when the kind has
// one, then page 2 when meanings are asked for: the meaning page's frames with the texts that
// paint_meaning_texts draws.
std::vector<QImage> compose_sheet_pages(const SheetRequest &request);

// What one raster worker keeps from sheet to sheet: the page buffer and the stamped glyphs.
class RasterSheetCanvas {
public:
    // The sheet's pages as compose_sheet_pages makes them. Page 1 lives in the canvas's buffer:
    // let go of the returned pictures before the next sheet, or that one needs a new buffer.
    std::vector<QImage> compose(const SheetRequest &request);

private:
    QImage copybook_page_;
    QImage answer_key_page_;
    std::optional<GlyphStamps> stamps_;
};

// The sheet's pages as vector painting, in order.
std::vector<PagePainting> sheet_vector_pages(const SheetRequest &request);

// How many pages the sheet makes (a 笔顺 sheet may make several), counted without painting.
int sheet_page_count(const SheetRequest &request);

}  // namespace hemo
