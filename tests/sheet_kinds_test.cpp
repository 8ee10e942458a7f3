// The kinds of practice sheet at 300 dpi: ink only where each kind puts it, the answer keys,
// how many tracing copies, hollow tracing, and the vector pages against the raster ones.

#include "common/pdf_tools.h"
#include "common/user_folders.h"
#include "copybook/copybook_anchors.h"
#include "copybook/copybook_page.h"
#include "copybook/fonts.h"
#include "copybook/page_backgrounds.h"
#include "copybook/sheet_pages.h"
#include "output/vector_pdf.h"
#include "support/text/codec.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace hemo;

namespace {

class SheetKinds : public ::testing::Test {
protected:
    // Fonts keep caches in the user's folders; these tests keep theirs in a temporary one.
    static void SetUpTestSuite()
    {
        // The temporary folders are made before the fonts are registered, so the font caches land
        // in them. Being static, they last for the whole suite.
        folders_ = std::make_unique<test::TemporaryUserFolders>();
        register_font_substitutions();
    }
    static void TearDownTestSuite() { folders_.reset(); }
    static std::unique_ptr<test::TemporaryUserFolders> folders_;
};
// The static member needs this definition outside the class.
std::unique_ptr<test::TemporaryUserFolders> SheetKinds::folders_;

// Turns UTF-8 literals into the GBK strings that SheetRequest takes as words.
std::vector<std::string> gbk_words(std::initializer_list<const char *> words)
{
    std::vector<std::string> result;
    for (const char *word : words)
        result.push_back(codec::utf8_to_gbk(word));
    return result;
}

SheetRequest request_of(SheetKind kind, std::vector<std::string> words)
{
    // Only the kind is set; the other options keep their defaults and no meanings are looked up.
    SheetRequest request{std::move(words), {}, false};
    request.options.kind = kind;
    return request;
}

QImage first_page(const SheetRequest &request)
{
    // Only the first page, the one with the words; later pages are answer keys or meanings.
    return compose_sheet_pages(request).front();
}

bool is_ink(const QImage &page, int x, int y)
{
    // Compared with the blank page at the same point, so grid lines and the printed background
    // never count as ink.
    return page.pixel(x, y) != copybook_background().pixel(x, y);
}

// A cell's inside, clear of its lines and of the frame the dictation paper may draw on them.
QRect cell_inside(size_t row, int cell)
{
    // Ten pixels in from each side of the cell.
    return writing_cells(row, cell, 1).adjusted(10, 10, -10, -10);
}

// What a cell holds where the paper is white: 'B' black ink, 'G' the warm tracing grey, '.' none.
char cell_content(const QImage &page, size_t row, int cell)
{
    bool black = false, grey = false;
    const QRect area = cell_inside(row, cell);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            // Pixels on the background's lines are skipped, and so are white ones that stayed
            // paper.
            if (copybook_background().pixel(x, y) != qRgb(255, 255, 255) || pixel == qRgb(255, 255, 255))
                continue;
            // Warm means blue at least 5 below red: (200,190,180) gives 180+4 < 200, so grey.
            // Black must be neutral and dark, such as (40,40,40).
            grey |= qBlue(pixel) + 4 < qRed(pixel);
            black |= qBlue(pixel) == qRed(pixel) && qRed(pixel) < 128;
        }
    // A single black pixel makes the cell 'B', even if it also holds grey.
    return black ? 'B' : grey ? 'G' : '.';
}

std::string row_contents(const QImage &page, size_t row)
{
    std::string contents;
    for (int cell = 0; cell < copybook_cells_per_row; ++cell)
        contents += cell_content(page, row, cell);
    return contents;
}

// The bounds of the ink in a row's pinyin band (between its top and bottom lines).
QRect band_ink(const QImage &page, size_t row)
{
    const std::array<int, 4> lines = pinyin_band_lines(row);
    const QRect cells = writing_cells(row, 0, copybook_cells_per_row);
    QRect box;
    for (int y = lines[0]; y < lines[3] + band_line_width; ++y)
        for (int x = cells.left(); x <= cells.right(); ++x)
            if (is_ink(page, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// What the band holds: "none", "number" (a short mark at the row's start) or "line".
std::string band_content(const QImage &page, size_t row)
{
    const QRect ink = band_ink(page, row);
    // Ink narrower than 150 px is taken to be a row number such as "22."; anything wider is a line
    // across the row.
    return ink.isEmpty() ? "none" : ink.width() < 150 ? "number" : "line";
}

bool same_pixels(const QImage &a, const QImage &b, const QRect &area)
{
    // Both corners of the area are included.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

}  // namespace

TEST_F(SheetKinds, EachKindMakesItsPages)
{
    struct Case {
        SheetKind kind;
        bool meanings;
        size_t pages;
    };
    // Trace has one page, quiz and dictation paper add an answer key, and looking up meanings adds
    // one more page each time. Raster and vector output must agree on the count.
    for (const Case &c :
         {Case{SheetKind::trace, false, 1}, Case{SheetKind::trace, true, 2},
          Case{SheetKind::pinyin_quiz, false, 2}, Case{SheetKind::pinyin_quiz, true, 3},
          Case{SheetKind::dictation_paper, false, 2}, Case{SheetKind::dictation_paper, true, 3}}) {
        SheetRequest request = request_of(c.kind, gbk_words({"春天"}));
        request.lookup_meanings = c.meanings;
        EXPECT_EQ(compose_sheet_pages(request).size(), c.pages) << sheet_kind_alias(c.kind).toStdString();
        EXPECT_EQ(sheet_vector_pages(request).size(), c.pages) << sheet_kind_alias(c.kind).toStdString();
    }
}

TEST_F(SheetKinds, InkOnlyWhereTheKindPutsIt)
{
    struct Case {
        SheetKind kind;
        const char *cells;  // row 1, 春天
        const char *band;
    };
    // For trace, 春天 fills two black cells and tracing grey fills the other ten. Quiz and dictation
    // paper leave the cells blank; only dictation paper puts a number instead of a line in the
    // band.
    for (const Case &c : {Case{SheetKind::trace, "BBGGGGGGGGGG", "line"},
                          Case{SheetKind::pinyin_quiz, "............", "line"},
                          Case{SheetKind::dictation_paper, "............", "number"}}) {
        const QImage page = first_page(request_of(c.kind, gbk_words({"春天", "一丝不苟"})));
        EXPECT_EQ(row_contents(page, 0), c.cells) << sheet_kind_alias(c.kind).toStdString();
        EXPECT_EQ(band_content(page, 0), c.band) << sheet_kind_alias(c.kind).toStdString();
        // Only two words are given, so the third row has none.
        EXPECT_EQ(band_content(page, 2), "none") << "a row without a word stays empty";
    }
}

TEST_F(SheetKinds, DictationPaperNumbersItsRowsAndCanShowTheWordLength)
{
    SheetRequest request = request_of(SheetKind::dictation_paper, gbk_words({"春天", "一丝不苟"}));
    // With 21, the rows are numbered 21 and 22; row index 1 then shows "22.", wider than the "2."
    // it shows with 1.
    request.first_number = 21;
    const QImage numbered = first_page(request);
    EXPECT_EQ(band_content(numbered, 1), "number");
    // "22." is wider than "2.": the sheet numbers on from the previous one.
    request.first_number = 1;
    EXPECT_GT(band_ink(numbered, 1).width(), band_ink(first_page(request), 1).width());

    request.options.count_cells = true;
    const QImage counted = first_page(request);
    EXPECT_EQ(row_contents(counted, 0), "............");
    // A thick frame just outside the word's cells, on the lines; none around the next cell.
    const auto framed_after = [&counted](size_t row, int cells) {
        const QRect box = writing_cells(row, 0, cells);
        return is_ink(counted, box.right() + 2, box.center().y());
    };
    EXPECT_TRUE(framed_after(0, 2));
    EXPECT_FALSE(framed_after(0, 3));
    EXPECT_TRUE(framed_after(1, 4));
    EXPECT_FALSE(framed_after(1, 5));
}

TEST_F(SheetKinds, AnswerKeyIsTheCopybookPageWithoutTracing)
{
    const std::vector<std::string> words = gbk_words({"春天", "一丝不苟", "绿树", "女儿"});
    // The copybook page without tracing is the reference for both answer keys.
    const QImage without_tracing = compose_copybook_page({words, {.tracing = false}}).picture;
    const std::vector<QImage> quiz = compose_sheet_pages(request_of(SheetKind::pinyin_quiz, words));
    // The quiz key must match it on every pixel of the page.
    EXPECT_TRUE(same_pixels(quiz[1], without_tracing, quiz[1].rect()));

    // The dictation key: its numbers in the bands and the words in black in the cells.
    const std::vector<QImage> dictation = compose_sheet_pages(request_of(SheetKind::dictation_paper, words));
    const QImage characters_only = compose_copybook_page({words, {.tracing = false, .show_pinyin = false}}).picture;
    for (size_t row = 0; row < words.size(); ++row) {
        const QRect cells = writing_cells(row, 0, copybook_cells_per_row);
        // Cells are cut 8 px on each side so the line frames stay out; inside, the key shows only
        // the black characters.
        EXPECT_TRUE(same_pixels(dictation[1], characters_only, cells.adjusted(8, 8, -8, -8))) << row;
        // The key's bands carry the same numbers as the sheet itself.
        EXPECT_EQ(band_ink(dictation[1], row), band_ink(dictation[0], row)) << row;
    }
}

TEST_F(SheetKinds, TracingCopiesFillAsManyCellsAsAsked)
{
    struct Case {
        const char *word;
        int copies;
        const char *cells;
    };
    // Copies are whole words and only as many as fit in the 10 cells after 你好. 3 copies take 6
    // cells, and 11 are cut to the 5 that fit. 一丝不 ×3 fills 9 cells exactly, and 鸟语花香 ×1 takes 4.
    for (const Case &c : {Case{"你好", all_tracing_copies, "BBGGGGGGGGGG"}, Case{"你好", 0, "BB.........."},
                          Case{"你好", 3, "BBGGGGGG...."}, Case{"你好", 11, "BBGGGGGGGGGG"},
                          Case{"一丝不", 3, "BBBGGGGGGGGG"}, Case{"鸟语花香", 1, "BBBBGGGG...."}}) {
        SheetRequest request = request_of(SheetKind::trace, gbk_words({c.word}));
        request.options.tracing_copies = c.copies;
        EXPECT_EQ(row_contents(first_page(request), 0), c.cells) << c.word << " " << c.copies;
    }
}

TEST_F(SheetKinds, HollowTracingIsAThinGreyOutlineWithAWhiteInside)
{
    SheetRequest request = request_of(SheetKind::trace, gbk_words({"国"}));
    request.options.hollow = true;
    request.options.tracing_copies = 1;
    const QImage page = first_page(request);
    const QRect black_cell = cell_inside(0, 0);
    // Shifts a point one cell to the right, to the same place in the tracing copy.
    const QPoint next_cell(copybook_cell_width, 0);
    // The solid glyph of the black copy, and its inside at least 2 px from any edge (Kai strokes
    // are some 9 px wide at this size).
    const auto solid = [&page](int x, int y) {
        return qGray(page.pixel(x, y)) < 128 && copybook_background().pixel(x, y) == qRgb(255, 255, 255);
    };
    // A pixel counts as inside when its whole 5×5 neighbourhood is solid, which puts it at least 2
    // px from any edge.
    const auto inside = [&solid](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (!solid(x + dx, y + dy))
                    return false;
        return true;
    };
    int inside_pixels = 0, inside_inked = 0, edge_pixels = 0, edge_outlined = 0;
    // The 4 px margin keeps the 5×5 window and the ±1 checks within the cell's inside.
    for (int y = black_cell.top() + 4; y <= black_cell.bottom() - 4; ++y)
        for (int x = black_cell.left() + 4; x <= black_cell.right() - 4; ++x) {
            const QPoint copy = QPoint(x, y) + next_cell;
            if (inside(x, y)) {
                ++inside_pixels;
                // More than 16 grey levels away from the background counts as ink in the copy.
                inside_inked +=
                    std::abs(qGray(page.pixel(copy)) - qGray(copybook_background().pixel(copy))) > 16;
            } else if (solid(x, y) && (!solid(x - 1, y) || !solid(x + 1, y))) {
                ++edge_pixels;
                bool near = false;
                for (int dx = -1; dx <= 1; ++dx)
                    near |= is_ink(page, copy.x() + dx, copy.y());
                edge_outlined += near;
            }
        }
    // The lower bounds make sure the checks after them rest on enough pixels to mean something.
    ASSERT_GT(inside_pixels, 150);
    EXPECT_EQ(inside_inked, 0) << "the glyph's inside stays paper";
    ASSERT_GT(edge_pixels, 100);
    // With integer division, 200 edge pixels need more than 180 outlined.
    EXPECT_GT(edge_outlined, edge_pixels * 9 / 10) << "the outline follows the glyph's edge";
    // In the tracing grey, never black; the cell after the copy stays free.
    EXPECT_EQ(row_contents(page, 0), "BG..........");
}

TEST_F(SheetKinds, VectorPagesMatchTheRasterPagesOfEachKind)
{
    const std::vector<std::string> words = gbk_words({"春天", "一丝不苟", "绿树", "女儿", "鱼", "快乐"});
    SheetRequest quiz = request_of(SheetKind::pinyin_quiz, words);
    SheetRequest dictation = request_of(SheetKind::dictation_paper, words);
    dictation.options.count_cells = true;
    SheetRequest hollow = request_of(SheetKind::trace, words);
    hollow.options.hollow = true;
    hollow.options.tracing_copies = 3;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kinds.pdf"));
    // The three requests become three sheets in one PDF, and their raster pages are collected in
    // the same order, so PNG i pairs with raster[i].
    VectorPdf document(pdf);
    std::vector<QImage> raster;
    for (const SheetRequest *request : {&quiz, &dictation, &hollow}) {
        ASSERT_TRUE(document.add_sheet(sheet_vector_pages(*request)).ok);
        for (QImage &page : compose_sheet_pages(*request))
            raster.push_back(page);
    }
    ASSERT_TRUE(document.finish().ok);
    // Rasterized at 300 dpi, the resolution of the raster pages, so the coordinates line up.
    test::run_tool(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                    dir.filePath(QStringLiteral("page"))});
    const QStringList names =
        QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    // One PNG is expected for each raster page.
    ASSERT_EQ(size_t(names.size()), raster.size());

    // A difference of more than 40 grey levels counts as ink, which lets the two renderers differ
    // in anti-aliasing.
    const auto ink_box = [](const QImage &page, const QRect &area) {
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = page.pixel(x, y), q = copybook_background().pixel(x, y);
                if (std::abs(qGray(p) - qGray(q)) > 40)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    // Each edge of the two boxes may differ by 2 px at most.
    const auto within = [](const QRect &a, const QRect &b) {
        return std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2 &&
               std::abs(a.right() - b.right()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2;
    };
    std::vector<std::string> wrong;
    for (size_t i = 0; i < raster.size(); ++i) {
        // Cut to the raster page's size so that both images share coordinates.
        const QImage vector = QImage(QDir(dir.path()).filePath(names[int(i)]))
                                  .convertToFormat(QImage::Format_RGB32)
                                  .copy(0, 0, page_width, page_height);
        for (size_t row = 0; row < words.size(); ++row) {
            std::vector<QRect> areas;
            for (int cell = 0; cell < copybook_cells_per_row; ++cell)
                areas.push_back(cell_inside(row, cell));
            const std::array<int, 4> lines = pinyin_band_lines(row);
            // The pinyin band from the first cell to the twelfth, kept 8 px from the sides and top
            // and 4 px from the bottom line.
            areas.push_back(QRect(QPoint(writing_cells(row, 0, 1).left() + 8, lines[0] + 8),
                                  QPoint(writing_cells(row, 0, 12).right() - 8, lines[3] - 4)));
            for (const QRect &area : areas) {
                const QRect a = ink_box(raster[i], area), b = ink_box(vector, area);
                // A mismatch is ink on one side only, or boxes more than 2 px apart.
                if (a.isEmpty() != b.isEmpty() || !within(a, b))
                    wrong.push_back("page " + std::to_string(i + 1) + " row " + std::to_string(row + 1) +
                                    " at " + std::to_string(area.x()));
            }
        }
    }
    // All mismatches are gathered, so a failure prints every page, row and place at once.
    EXPECT_EQ(wrong, std::vector<std::string>{});
}
