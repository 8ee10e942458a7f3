// Pinyin set syllable by syllable over the writing cells, looked at pixel by pixel on the 300-dpi
// page and on a page painted at 96 dpi: each syllable centred over its own character's cell, the
// 儿 of an r ending bare, the tracing copies' syllables grey like the copies.

#include "common/user_folders.h"
#include "copybook/page_backgrounds.h"
#include "copybook/sheet_pages.h"
#include "output/page_image.h"
#include "support/text/codec.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Row {
    size_t row;
    const char *word;
    std::vector<bool> syllables;  // whether each character has a syllable over it
};

QImage page_of(const std::vector<Row> &rows, bool with_words, int dpi)
{
    hemo::SheetRequest request;
    request.options.tracing = true;
    request.options.show_pinyin = true;
    request.options.pinyin_per_character = true;
    request.words.resize(20);
    if (with_words)
        for (const Row &r : rows)
            request.words[r.row] = hemo::codec::utf8_to_gbk(r.word);
    if (dpi == 300)
        return hemo::compose_sheet_pages(request).front();
    return hemo::render_page(hemo::sheet_vector_pages(request).front(), dpi);
}

// The pinyin's ink over one cell: its columns and its darkest grey, between the band's top line
// and the cells' top line.
struct CellInk {
    int left = -1, right = -1, darkest = 255;
    bool any() const { return left >= 0; }
    double centre() const { return (left + right) / 2.0; }
};

// Page pixels from..to on a page painted at `scale` of 300 dpi.
CellInk ink_over(const QImage &page, const QImage &background, double scale, size_t row, int from, int to)
{
    const std::array<int, 4> lines = hemo::pinyin_band_lines(row);
    const auto device = [scale](int x) { return int(std::lround(x * scale)); };
    CellInk ink;
    for (int x = device(from); x <= device(to); ++x)
        for (int y = device(lines[0]); y < device(lines[3] + hemo::band_line_width); ++y) {
            const int g = qGray(page.pixel(x, y));
            if (std::abs(g - qGray(background.pixel(x, y))) <= 40)
                continue;
            ink.left = ink.left < 0 ? x : ink.left;
            ink.right = x;
            if (qGray(background.pixel(x, y)) > 200)  // on paper, not blended into a line
                ink.darkest = std::min(ink.darkest, g);
        }
    return ink;
}

class PinyinCells : public ::testing::TestWithParam<int> {
protected:
    hemo::test::TemporaryUserFolders folders_;
};

TEST_P(PinyinCells, EachSyllableStandsCentredOverItsOwnCell)
{
    const int dpi = GetParam();
    const double scale = dpi / 300.0;
    const std::vector<Row> rows = {
        // the r ending over 会, 儿's cell bare, in the word and in each grey copy
        {0, "一会儿", {true, true, false}},
        {1, "绿色", {true, true}},
        // long syllables are narrowed to their cells rather than running into the next
        {2, "长长的", {true, true, true}},
        // the right half
        {12, "月牙儿", {true, true, false}},
    };
    const QImage page = page_of(rows, true, dpi), background = page_of(rows, false, dpi);
    for (const Row &r : rows) {
        const std::array<int, 13> lines = hemo::copybook_cell_lines(r.row);
        for (size_t k = 0; k + 1 < lines.size(); ++k) {
            const int left = lines[k] + hemo::cell_line_width, right = lines[k + 1] - 1;
            const CellInk ink = ink_over(page, background, scale, r.row, left, right);
            const std::string where =
                std::string(r.word) + " cell " + std::to_string(k + 1) + " at " + std::to_string(dpi);
            const bool syllable = r.syllables[k % r.syllables.size()];
            ASSERT_EQ(ink.any(), syllable) << where;
            if (!syllable)
                continue;
            // Clear of the cell's sides, and centred within a pixel or two.
            EXPECT_GT(ink.left, (left + 2) * scale) << where;
            EXPECT_LT(ink.right, (right - 2) * scale) << where;
            EXPECT_NEAR(ink.centre(), (left + right) / 2.0 * scale, 3) << where;
            if (k < r.syllables.size())  // the word itself, then its grey copies
                EXPECT_LT(ink.darkest, 100) << where;
            else
                EXPECT_GT(ink.darkest, 150) << where;  // the tracing copies' grey, nothing darker
        }
        // Nothing between the cells: the ink of one syllable never reaches the next.
        for (size_t k = 1; k + 1 < lines.size(); ++k)
            EXPECT_FALSE(
                ink_over(page, background, scale, r.row, lines[k], lines[k] + hemo::cell_line_width - 1).any())
                << r.word << " line " << k << " at " << dpi;
    }
}

// The printed page, and a page painted for the screen at 96 dpi.
INSTANTIATE_TEST_SUITE_P(Resolutions, PinyinCells, ::testing::Values(300, 96));

}  // namespace
