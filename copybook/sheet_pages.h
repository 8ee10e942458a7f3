#pragma once
// The printable pages of one sheet, composed the way the preview window shows them.

#include <QImage>

#include <string>
#include <vector>

namespace hemo {

struct SheetRequest {
    std::vector<std::string> words;  // GBK; the copybook page takes the first 20
    bool tracing = true;
    bool show_pinyin = true;
    bool lookup_meanings = false;
};

// Page 1, the copybook page, then page 2 when meanings are asked for. Page 2 is the meaning
// page's frame until the dictionary lookups fill it.
std::vector<QImage> compose_sheet_pages(const SheetRequest &request);

}  // namespace hemo
