#include "copybook/sheet_pages.h"

#include "copybook/copybook_page.h"
#include "copybook/page_backgrounds.h"

namespace hemo {

std::vector<QImage> compose_sheet_pages(const SheetRequest &request)
{
    std::vector<QImage> pages;
    pages.push_back(compose_copybook_page({request.words, request.tracing, request.show_pinyin}).picture);
    if (request.lookup_meanings)
        pages.push_back(meaning_page_background());
    return pages;
}

}  // namespace hemo
