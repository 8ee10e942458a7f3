/*
 * A sheet request becomes its pages in three forms: images, a page count, and paintings kept for a
 * vector page such as a PDF. The images come from compose_sheet_pages or from RasterSheetCanvas,
 * which keeps its page images and character stamps from one call to the next. Every form follows
 * one order: the 笔顺 sheet's pages, or else the copybook page and then its answer key when the kind
 * has one, and last the meanings page when it is asked for. sheet_page_count must give the same
 * total as that order.
 */
#include "copybook/sheet_pages.h"

#include "copybook/copybook_page.h"
#include "copybook/fonts.h"
#include "copybook/page_backgrounds.h"
#include "copybook/stroke_order_page.h"

#include <QPainter>

#include <memory>

namespace hemo {
namespace {

// Above this many stamps the canvas drops its whole cache and builds a new one for the next sheet.
constexpr size_t max_kept_stamps = 600;

CopybookInput copybook_input(const SheetRequest &request, bool answer_key = false)
{
    // With answer_key true it is the same rows with the words written in, for the key page.
    return CopybookInput{request.words, request.options, answer_key, request.first_number};
}

// Page 2 as vectors: its frames, then the meaning texts as real text.
void paint_meaning_vector_page(QPainter &painter, const std::function<void(QPainter &)> &paint_texts)
{
    paint_meaning_page_background(painter);
    // Without a texts function only the frames are painted.
    if (paint_texts)
        paint_texts(painter);
}

QImage meaning_raster_page(const SheetRequest &request)
{
    // The texts go onto the background image only when the request carries a function to paint
    // them.
    QImage page = meaning_page_background();
    if (request.paint_meaning_texts) {
        QPainter painter(&page);
        request.paint_meaning_texts(painter);
    }
    return page;
}

// The 笔顺 sheet's pages, as many as its characters' rows fill.
void add_stroke_order_pictures(std::vector<QImage> &pages, const SheetRequest &request)
{
    // The sheet itself decides how many pages its characters' rows fill.
    const StrokeOrderSheet sheet(copybook_input(request));
    for (int page = 0; page < sheet.page_count(); ++page)
        pages.push_back(sheet.picture(page));
}

}  // namespace

std::vector<QImage> compose_sheet_pages(const SheetRequest &request)
{
    std::vector<QImage> pages;
    if (request.options.kind == SheetKind::strokes) {
        add_stroke_order_pictures(pages, request);
    } else {
        pages.push_back(compose_copybook_page(copybook_input(request)).picture);
        if (sheet_kind_has_answer_key(request.options.kind))
            pages.push_back(compose_copybook_page(copybook_input(request, true)).picture);
    }
    if (request.lookup_meanings)
        pages.push_back(meaning_raster_page(request));
    return pages;
}

std::vector<QImage> RasterSheetCanvas::compose(const SheetRequest &request)
{
    // Called before anything is painted, on every path through compose.
    register_font_substitutions();
    // Stroke sheets never touch the stamp cache and take the same path as compose_sheet_pages.
    if (request.options.kind == SheetKind::strokes) {
        std::vector<QImage> pages;
        add_stroke_order_pictures(pages, request);
        if (request.lookup_meanings)
            pages.push_back(meaning_raster_page(request));
        return pages;
    }
    // A sheet needs at most 240 distinct stamps; many sheets of different words would otherwise
    // keep every character ever stamped.
    if (stamps_ && stamps_->stamp_count() > max_kept_stamps)
        stamps_.reset();
    // Made lazily, in the copybook's character font, after any reset above.
    if (!stamps_)
        stamps_.emplace(copybook_character_font());
    // The page image is kept as a member and drawn over again on the next call; QImage's implicit
    // sharing detaches the copy returned here before that drawing.
    compose_copybook_picture(copybook_page_, copybook_input(request), *stamps_);
    std::vector<QImage> pages{copybook_page_};
    if (sheet_kind_has_answer_key(request.options.kind)) {
        compose_copybook_picture(answer_key_page_, copybook_input(request, true), *stamps_);
        pages.push_back(answer_key_page_);
    }
    if (request.lookup_meanings)
        pages.push_back(meaning_raster_page(request));
    return pages;
}

int sheet_page_count(const SheetRequest &request)
{
    // For example, a pinyin quiz with meanings gives 1 + 1 + 1 = 3 pages, and 描红 without meanings
    // gives 1.
    const int first_pages = request.options.kind == SheetKind::strokes
                                ? stroke_order_page_count(copybook_input(request))
                                : 1 + (sheet_kind_has_answer_key(request.options.kind) ? 1 : 0);
    return first_pages + (request.lookup_meanings ? 1 : 0);
}

std::vector<PagePainting> sheet_vector_pages(const SheetRequest &request)
{
    std::vector<PagePainting> pages;
    const CopybookInput input = copybook_input(request);
    if (request.options.kind == SheetKind::strokes) {
        // Shared by the pages, so each character is looked up and placed once for all of them.
        const auto sheet = std::make_shared<const StrokeOrderSheet>(input);
        for (int page = 0; page < sheet->page_count(); ++page)
            pages.push_back([sheet, page](QPainter &painter) { sheet->paint_page(painter, page); });
    } else {
        // The input is captured by value, so the painting can run after this function has
        // returned.
        pages.push_back([input](QPainter &painter) { paint_copybook_vector_page(painter, input); });
        if (sheet_kind_has_answer_key(request.options.kind)) {
            // The key's input is built here and captured, so it stays separate from the exercise's
            // input.
            pages.push_back([key = copybook_input(request, true)](QPainter &painter) {
                paint_copybook_vector_page(painter, key);
            });
        }
    }
    // By value: the paintings may outlive the request they came from.
    if (request.lookup_meanings)
        pages.push_back([texts = request.paint_meaning_texts](QPainter &painter) {
            paint_meaning_vector_page(painter, texts);
        });
    return pages;
}

}  // namespace hemo
