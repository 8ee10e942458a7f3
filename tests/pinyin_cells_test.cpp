// Pinyin set syllable by syllable over the writing cells, looked at pixel by pixel on the 300-dpi
// page: each syllable centred over its own character's cell, the 儿 of an r ending bare, the
// tracing copies' syllables grey like the copies.

#include "common/user_folders.h"
#include "copybook/page_backgrounds.h"
#include "copybook/sheet_pages.h"
#include "support/text/codec.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Row {
    size_t row;
    const char *word;
    std::vector<bool> syllables; // whether each character has a syllable over it
};

QImage page_of(const std::vector<Row> &rows, bool with_words)
{
    hemo::SheetRequest request;
    request.tracing = true;
    request.show_pinyin = true;
    request.pinyin_per_character = true;
    request.words.resize(20);
    if (with_words)
        for (const Row &r : rows)
            request.words[r.row] = hemo::codec::utf8_to_gbk(r.word);
    return hemo::compose_sheet_pages(request).front();
}

// The pinyin's ink over one cell: its columns and its darkest grey, between the band's top line
// and the cells' top line.
struct CellInk {
    int left = -1, right = -1, darkest = 255;
    bool any() const { return left >= 0; }
    double centre() const { return (left + right) / 2.0; }
};

CellInk ink_over(const QImage &page, const QImage &background, size_t row, int from, int to)
{
    const std::array<int, 4> lines = hemo::pinyin_band_lines(row);
    CellInk ink;
    for (int x = from; x <= to; ++x)
        for (int y = lines[0]; y < lines[3] + hemo::band_line_width; ++y) {
            const int g = qGray(page.pixel(x, y));
            if (std::abs(g - qGray(background.pixel(x, y))) <= 40)
                continue;
            ink.left = ink.left < 0 ? x : ink.left;
            ink.right = x;
            if (qGray(background.pixel(x, y)) > 200) // on paper, not blended into a line
                ink.darkest = std::min(ink.darkest, g);
        }
    return ink;
}

class PinyinCells : public ::testing::Test {
protected:
    hemo::test::TemporaryUserFolders folders_;
};

TEST_F(PinyinCells, EachSyllableStandsCentredOverItsOwnCell)
{
    const std::vector<Row> rows = {
        // the r ending over 会, 儿's cell bare, in the word and in each grey copy
        {0, "一会儿", {true, true, false}},
        {1, "绿色", {true, true}},
        // long syllables are narrowed to their cells rather than running into the next
        {2, "长长的", {true, true, true}},
        // the right half
        {12, "月牙儿", {true, true, false}},
    };
    const QImage page = page_of(rows, true), background = page_of(rows, false);
    for (const Row &r : rows) {
        const std::array<int, 13> lines = hemo::copybook_cell_lines(r.row);
        for (size_t k = 0; k + 1 < lines.size(); ++k) {
            const int left = lines[k] + hemo::cell_line_width, right = lines[k + 1] - 1;
            const CellInk ink = ink_over(page, background, r.row, left, right);
            const std::string where = std::string(r.word) + " cell " + std::to_string(k + 1);
            const bool syllable = r.syllables[k % r.syllables.size()];
            ASSERT_EQ(ink.any(), syllable) << where;
            if (!syllable)
                continue;
            // Clear of the cell's sides, and centred within a pixel or two.
            EXPECT_GT(ink.left, left + 2) << where;
            EXPECT_LT(ink.right, right - 2) << where;
            EXPECT_NEAR(ink.centre(), (left + right) / 2.0, 3) << where;
            if (k < r.syllables.size()) // the word itself, then its grey copies
                EXPECT_LT(ink.darkest, 60) << where;
            else
                EXPECT_GT(ink.darkest, 150) << where; // the tracing copies' grey, nothing darker
        }
        // Nothing between the cells: the ink of one syllable never reaches the next.
        for (size_t k = 1; k + 1 < lines.size(); ++k)
            EXPECT_FALSE(
                ink_over(page, background, r.row, lines[k], lines[k] + hemo::cell_line_width - 1).any())
                << r.word << " line " << k;
    }
}

} // namespace
