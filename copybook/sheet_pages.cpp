#include "copybook/sheet_pages.h"

#include "copybook/copybook_page.h"
#include "copybook/fonts.h"
#include "copybook/page_backgrounds.h"

#include <QPainter>

namespace hemo {
namespace {

constexpr size_t max_kept_stamps = 600;

CopybookInput copybook_input(const SheetRequest &request)
{
    return {request.words, request.tracing, request.show_pinyin, request.pinyin_per_character};
}

// Page 2 as vectors: its frames, then the meaning texts as real text.
void paint_meaning_vector_page(QPainter &painter, const SheetRequest &request)
{
    paint_meaning_page_background(painter);
    if (request.paint_meaning_texts)
        request.paint_meaning_texts(painter);
}

QImage meaning_raster_page(const SheetRequest &request)
{
    QImage page = meaning_page_background();
    if (request.paint_meaning_texts) {
        QPainter painter(&page);
        request.paint_meaning_texts(painter);
    }
    return page;
}

}  // namespace

std::vector<QImage> compose_sheet_pages(const SheetRequest &request)
{
    std::vector<QImage> pages;
    pages.push_back(compose_copybook_page(copybook_input(request)).picture);
    if (request.lookup_meanings)
        pages.push_back(meaning_raster_page(request));
    return pages;
}

std::vector<QImage> RasterSheetCanvas::compose(const SheetRequest &request)
{
    register_font_substitutions();
    // A sheet needs at most 240 distinct stamps; many sheets of different words would otherwise
    // keep every character ever stamped.
    if (stamps_ && stamps_->stamp_count() > max_kept_stamps)
        stamps_.reset();
    if (!stamps_)
        stamps_.emplace(copybook_character_font());
    compose_copybook_picture(copybook_page_, copybook_input(request), *stamps_);
    std::vector<QImage> pages{copybook_page_};
    if (request.lookup_meanings)
        pages.push_back(meaning_raster_page(request));
    return pages;
}

std::vector<PagePainting> sheet_vector_pages(const SheetRequest &request)
{
    std::vector<PagePainting> pages;
    pages.push_back([input = copybook_input(request)](QPainter &painter) { paint_copybook_vector_page(painter, input); });
    if (request.lookup_meanings)
        pages.push_back([&request](QPainter &painter) { paint_meaning_vector_page(painter, request); });
    return pages;
}

}  // namespace hemo
