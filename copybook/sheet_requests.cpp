/*
 * Splits a run of words into per-sheet requests: split_into_sheets cuts the words into runs, and
 * sheet_requests copies one shared request into each run, numbering rows on across sheets.
 */
#include "copybook/sheet_requests.h"

#include "copybook/copybook_page.h"

#include <algorithm>

namespace hemo {

std::vector<std::vector<std::string>> split_into_sheets(const std::vector<std::string> &words, size_t per_sheet)
{
    std::vector<std::vector<std::string>> sheets;
    // Each run takes the next `per_sheet` words, the last one what remains: 45 words at 20 a sheet
    // give runs of 20, 20 and 5; no words give no sheets.
    for (size_t first = 0; first < words.size(); first += per_sheet) {
        const size_t last = std::min(words.size(), first + per_sheet);
        sheets.emplace_back(words.begin() + std::ptrdiff_t(first), words.begin() + std::ptrdiff_t(last));
    }
    return sheets;
}

std::vector<SheetRequest> sheet_requests(const std::vector<std::string> &words, const SheetRequest &options)
{
    std::vector<SheetRequest> sheets;
    for (auto &sheet_words : split_into_sheets(words, copybook_word_limit)) {
        SheetRequest request = options;
        request.words = std::move(sheet_words);
        // Read before the push, so with 20 words a sheet the second sheet starts at 21.
        request.first_number = sheets.size() * copybook_word_limit + 1;
        sheets.push_back(std::move(request));
    }
    return sheets;
}

SheetRequest sheet_options(const PrintRequest &request)
{
    // The meaning hook stays empty and first_number stays 1.
    return SheetRequest{{}, request.options, request.lookup_meanings};
}

}  // namespace hemo
