#include "copybook/copybook_page.h"
#include "copybook/fonts.h"
#include "copybook/page_backgrounds.h"
#include "copybook/sheet_pages.h"
#include "net/text_utils.h"
#include "pinyin/words.h"
#include "support/text/codec.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using hemo::codec::utf8_to_gbk;

// The layout as measured on the page: first character and pinyin line of each row.
const QPoint character_anchor[20] = {{75, 180},    {75, 418},    {75, 656},    {75, 894},    {75, 1132},
                                     {75, 1370},   {75, 1604},   {75, 1840},   {75, 2078},   {75, 2315},
                                     {1792, 180},  {1792, 418},  {1792, 656},  {1792, 894},  {1792, 1132},
                                     {1792, 1370}, {1792, 1604}, {1792, 1840}, {1792, 2078}, {1792, 2315}};
const QPoint pinyin_anchor[20] = {{65, 65},     {65, 303},    {65, 541},    {65, 779},    {65, 1016},
                                  {65, 1253},   {65, 1490},   {65, 1727},   {65, 1962},   {65, 2200},
                                  {1780, 65},   {1780, 303},  {1780, 541},  {1780, 779},  {1780, 1016},
                                  {1780, 1253}, {1780, 1490}, {1780, 1727}, {1780, 1962}, {1780, 2200}};
// Top edges of each row block's pinyin band lines: top line, second line, third line.
const int band_line1[10] = {59, 296, 533, 770, 1007, 1244, 1481, 1718, 1955, 2192};
const int band_line2[10] = {95, 332, 569, 806, 1043, 1280, 1517, 1754, 1991, 2228};
const int band_line3[10] = {132, 369, 606, 843, 1080, 1317, 1554, 1791, 2028, 2265};
// Top of each row's cells, and the first line below them.
const int cell_top[10] = {168, 405, 642, 879, 1116, 1353, 1590, 1827, 2064, 2301};
const int cell_bottom[10] = {292, 529, 766, 1003, 1240, 1477, 1714, 1951, 2188, 2425};

std::vector<std::string> gbk_words(std::initializer_list<const char *> words)
{
    std::vector<std::string> result;
    for (const char *word : words)
        result.push_back(utf8_to_gbk(word));
    return result;
}

hemo::ComposedPage compose(std::vector<std::string> words, bool tracing, bool show_pinyin = false)
{
    return hemo::compose_copybook_page({std::move(words), {.tracing = tracing, .show_pinyin = show_pinyin}});
}

// The characters as plain drawText calls would draw them: "楷体" at 107 px with each character's
// cell top-left at its anchor.
QImage drawn_with_draw_text(const std::vector<std::string> &words, bool tracing)
{
    QImage page = hemo::copybook_background().copy();
    QPainter painter(&page);
    QFont kai(QStringLiteral("楷体"));
    kai.setPixelSize(107);
    for (size_t row = 0; row < std::min<size_t>(words.size(), 20); ++row) {
        std::vector<std::string> items;
        hemo::split_characters(words[row], items);
        const int n = int(items.size());
        painter.setFont(kai);
        for (int cell = 0; cell < (tracing && n > 0 ? 12 : n); ++cell) {
            painter.setPen(cell < n ? QColor(0, 0, 0) : QColor(178, 178, 166));
            const QPointF baseline(character_anchor[row].x() + cell * 139,
                                   character_anchor[row].y() + QFontMetricsF(kai).ascent());
            painter.drawText(baseline, hemo::codec::gbk_to_qstring(items[size_t(cell % n)]));
        }
    }
    return page;
}

struct Difference {
    int pixels = 0;   // how many differ
    int largest = 0;  // the largest difference in one channel
};

Difference compare(const QImage &a, const QImage &b)
{
    Difference difference;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p == q)
                continue;
            ++difference.pixels;
            difference.largest = std::max({difference.largest, std::abs(qRed(p) - qRed(q)),
                                           std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return difference;
}

// What a cell holds: 'B' black ink, 'G' tracing grey, '.' nothing. The grey is warm (blue below
// red), black ink and the grid are neutral.
char cell_content(const QImage &page, int row, int cell)
{
    const QRect area(character_anchor[row].x() - 12 + cell * 139, cell_top[row % 10] + 4, 133,
                     cell_bottom[row % 10] - cell_top[row % 10] - 4);
    bool black = false, grey = false;
    const QImage &background = hemo::copybook_background();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right() && x < page.width(); ++x) {
            // Only where the paper is white: ink over a grid line mixes with its grey.
            const QRgb pixel = page.pixel(x, y);
            if (background.pixel(x, y) != qRgb(255, 255, 255) || pixel == qRgb(255, 255, 255))
                continue;
            grey |= qBlue(pixel) + 4 < qRed(pixel);
            black |= qBlue(pixel) == qRed(pixel) && qRed(pixel) < 128;
        }
    return black ? 'B' : grey ? 'G' : '.';
}

std::string row_contents(const QImage &page, int row, int cells)
{
    std::string contents;
    for (int cell = 0; cell < cells; ++cell)
        contents += cell_content(page, row, cell);
    return contents;
}

// The bounds of everything drawn on the page inside `area`.
QRect ink_bounds(const QImage &page, const QRect &area)
{
    const QImage &background = hemo::copybook_background();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (page.pixel(x, y) != background.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(CopybookPage, SameAsDrawTextAtTheAnchorsForAFullPage)
{
    hemo::register_font_substitutions();
    EXPECT_TRUE(QFontInfo(hemo::copybook_character_font()).family().contains(QStringLiteral("Kai")));
    EXPECT_EQ(QFontInfo(hemo::copybook_pinyin_font()).family(), hemo::pinyin_font_family());
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), hemo::pinyin_font_family());

    // Twenty words of one to four characters, repeats among them, a 21st that is dropped.
    const std::vector<std::string> words =
        gbk_words({"春天", "花朵", "小鸟", "一丝不苟", "长城", "山", "快乐", "学习", "我们", "祖国", "太阳", "月亮",
                   "星星", "森林", "河流", "鸟语花香", "山", "水", "朋友", "老师", "多余"});
    for (bool tracing : {true, false}) {
        // The pinyin is lettered into its band, not drawn as text (pinyin_band_test).
        const hemo::ComposedPage page = compose(words, tracing, false);
        EXPECT_TRUE(page.complete);
        EXPECT_TRUE(page.words_dropped);
        const Difference difference =
            compare(page.picture, drawn_with_draw_text({words.begin(), words.begin() + 20}, tracing));
        // Stamped glyphs may differ from drawText by the rasterizer's own rounding, which
        // depends a little on where on the page a curve is flattened: a few levels, rarely.
        EXPECT_LE(difference.pixels, 500) << "tracing " << tracing;
        EXPECT_LE(difference.largest, 4) << "tracing " << tracing;
    }
}

TEST(CopybookPage, WordElevenBeginsTheRightHalf)
{
    std::vector<std::string> words(10, std::string());
    words.push_back(utf8_to_gbk("你好"));
    for (bool show_pinyin : {true, false}) {
        const QImage page = compose(words, false, show_pinyin).picture;
        const QRect characters = ink_bounds(page, QRect(1780, 172, 600, 118));
        EXPECT_GE(characters.left(), 1792);
        EXPECT_LT(characters.left(), 1792 + 20);
        EXPECT_GE(characters.top(), 180);
        EXPECT_EQ(ink_bounds(page, QRect(0, 0, 1770, 2480)), QRect()) << "the left half stays empty";
        const QRect pinyin = ink_bounds(page, QRect(1770, 63, 1000, 104));
        if (show_pinyin) {
            EXPECT_GE(pinyin.left(), 1780);
            EXPECT_LT(pinyin.left(), 1780 + 12);
            EXPECT_GE(pinyin.top(), 65);
            EXPECT_LT(pinyin.top(), 65 + 20);
        } else {
            EXPECT_EQ(pinyin, QRect());
        }
    }
}

TEST(CopybookPage, CellsFilledPerWordAndTracing)
{
    struct Case {
        const char *word;  // UTF-8; converted to GBK
        bool tracing;
        const char *cells;  // the 13 cells from the row's start, the 13th past the row's end
    };
    const Case cases[] = {
        {"你好", true, "BBGGGGGGGGGG."},
        {"你好", false, "BB..........."},
        {"你好吗", true, "BBBGGGGGGGGG."},
        {"一二三四五六七八九十百千万", true, "BBBBBBBBBBBB."},
        {"一二三四五六七八九十百千万", false, "BBBBBBBBBBBBB"},
        {" 你好", false, ".BB.........."},
        {" 你好", true, ".BB.GG.GG.GG."},
        {"你\r\n好", false, "B.B.........."},
        {"", true, "............."},
    };
    for (const Case &c : cases) {
        const QImage page = compose({utf8_to_gbk(c.word)}, c.tracing).picture;
        EXPECT_EQ(row_contents(page, 0, 13), c.cells) << c.word << (c.tracing ? " with tracing" : "");
    }
}

TEST(CopybookPage, InkStaysInsideCellsAndPinyinBands)
{
    // Tall and wide characters, pinyin with ascenders and descenders, on every row.
    std::vector<std::string> words(20, utf8_to_gbk("赢鹰翼量"));
    const QImage page = compose(words, true, true).picture;
    for (int row = 0; row < 20; ++row) {
        const int half_left = row < 10 ? 59 : 1776;
        const int block = row % 10;
        const QRect row_area(half_left + 4, cell_top[block] + 4, 1665, cell_bottom[block] - cell_top[block] - 4);
        const QRect characters = ink_bounds(page, row_area.adjusted(0, -10, 0, 10));
        EXPECT_TRUE(row_area.contains(characters)) << "row " << row + 1;
        const QRect band(half_left + 4, pinyin_anchor[row].y() - 8, 1665, cell_top[block] - pinyin_anchor[row].y() + 8);
        const QRect pinyin = ink_bounds(page, band);
        EXPECT_GE(pinyin.top(), pinyin_anchor[row].y()) << "row " << row + 1;
        EXPECT_LT(pinyin.bottom(), cell_top[block]) << "row " << row + 1;
    }
}

TEST(CopybookPage, PinyinFaceHasEveryPinyinLetterAsAGlyph)
{
    const QString family = hemo::pinyin_font_family();
    EXPECT_TRUE(family == QStringLiteral("Arimo") || family == QStringLiteral("Liberation Sans")) << family.toStdString();
    const QRawFont face = QRawFont::fromFont(hemo::copybook_pinyin_font());
    for (QChar letter : QString::fromUtf16(hemo::pinyin_letters))
        EXPECT_TRUE(face.supportsCharacter(letter)) << QString(letter).toStdString();
}

// One connected piece of ink, 8-neighbourhood.
struct InkPiece {
    QRect bounds;
};

// The pieces of ink the page has over its background inside `area`; ink on a grid line counts.
std::vector<InkPiece> ink_pieces(const QImage &page, const QRect &area)
{
    const QImage &background = hemo::copybook_background();
    auto inked = [&](int x, int y) {
        const QRgb p = page.pixel(x, y), b = background.pixel(x, y);
        return std::abs(qRed(p) - qRed(b)) > 24 || std::abs(qGreen(p) - qGreen(b)) > 24;
    };
    std::vector<bool> seen(size_t(area.width() * area.height()));
    std::vector<InkPiece> pieces;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (seen[size_t((y - area.top()) * area.width() + x - area.left())] || !inked(x, y))
                continue;
            InkPiece piece;
            std::vector<QPoint> todo{{x, y}};
            seen[size_t((y - area.top()) * area.width() + x - area.left())] = true;
            while (!todo.empty()) {
                const QPoint at = todo.back();
                todo.pop_back();
                piece.bounds |= QRect(at, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint next(at.x() + dx, at.y() + dy);
                        if (!area.contains(next))
                            continue;
                        const size_t index = size_t((next.y() - area.top()) * area.width() + next.x() - area.left());
                        if (!seen[index] && inked(next.x(), next.y())) {
                            seen[index] = true;
                            todo.push_back(next);
                        }
                    }
            }
            pieces.push_back(piece);
        }
    return pieces;
}

TEST(CopybookPage, ToneMarksAndUmlautDotsStandApartInTheBandsTopSpace)
{
    // Marks are the pieces of ink that end above the band's second line: tone marks and the dots
    // of ü. They must stand in the top space with white between them and the second line, so a
    // printout keeps ǚ apart from ǔ (pages painted at screen sizes: pinyin_band_test).
    struct Case {
        const char *word;
        int marks;
    };
    const Case cases[] = {{"女", 3}, {"旅", 3}, {"驴", 3}, {"绿", 3}, {"努", 1}, {"路", 1}, {"你", 1}};
    constexpr size_t case_count = std::size(cases);
    // Every row, each case on two or three rows: the bands' lines stand a little differently
    // from row to row.
    std::vector<std::string> words;
    for (size_t row = 0; row < 20; ++row)
        words.push_back(utf8_to_gbk(cases[row % case_count].word));
    const QImage page = compose(words, false, true).picture;
    for (size_t row = 0; row < 20; ++row) {
        const Case &c = cases[row % case_count];
        const size_t block = row % 10;
        const QRect band(pinyin_anchor[row].x(), band_line1[block], 400, band_line3[block] - band_line1[block]);
        int marks = 0;
        for (const InkPiece &piece : ink_pieces(page, band)) {
            if (piece.bounds.bottom() >= band_line2[block])
                continue;
            ++marks;
            EXPECT_GE(piece.bounds.top(), band_line1[block] + 4) << c.word << " row " << row + 1 << ": mark on the top line";
            EXPECT_LE(piece.bounds.bottom(), band_line2[block] - 3) << c.word << " row " << row + 1 << ": mark near the second line";
        }
        EXPECT_EQ(marks, c.marks) << c.word << " row " << row + 1;
    }
}

TEST(CopybookPage, TwentyWordsKeepTheCaptionTwentyOneDropTheRest)
{
    EXPECT_FALSE(compose(std::vector<std::string>(20, "a"), false).words_dropped);
    const hemo::ComposedPage page = compose(std::vector<std::string>(21, "a"), false);
    EXPECT_TRUE(page.words_dropped);
    EXPECT_EQ(row_contents(page.picture, 19, 1), "B");
}

TEST(CopybookPage, AReusedCanvasKeepsNothingOfTheSheetBefore)
{
    hemo::register_font_substitutions();
    const hemo::SheetRequest first{gbk_words({"一丝不苟", "鸟语花香", "赢"}), {}, false};
    const hemo::SheetRequest second{gbk_words({"山", "", "水"}), {.tracing = false}, true};
    hemo::RasterSheetCanvas canvas;
    for (const hemo::SheetRequest *request : {&first, &second, &first}) {
        const std::vector<QImage> reused = canvas.compose(*request);
        const std::vector<QImage> fresh = hemo::compose_sheet_pages(*request);
        ASSERT_EQ(reused.size(), fresh.size());
        for (size_t page = 0; page < fresh.size(); ++page)
            EXPECT_TRUE(reused[page] == fresh[page]) << "page " << page + 1;
    }
}

TEST(CopybookPage, StopFlagEndsBeforeTheNextWord)
{
    std::atomic<bool> stop = true;
    const hemo::ComposedPage page = hemo::compose_copybook_page({gbk_words({"你好"})}, &stop);
    EXPECT_FALSE(page.complete);
    EXPECT_TRUE(page.picture == hemo::copybook_background());
}

}  // namespace
