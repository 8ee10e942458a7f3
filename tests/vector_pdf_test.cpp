#include "common/pdf_tools.h"
#include "copybook/copybook_page.h"
#include "copybook/fonts.h"
#include "copybook/page_backgrounds.h"
#include "copybook/sheet_pages.h"
#include "output/vector_pdf.h"
#include "support/text/codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace hemo;

namespace {

std::vector<std::string> gbk_words(std::initializer_list<const char *> words)
{
    std::vector<std::string> result;
    for (const char *word : words)
        result.push_back(codec::utf8_to_gbk(word));
    return result;
}

// Twenty rows: one to four characters, a descender-heavy pinyin, the u-umlaut, a repeat, and 刏,
// which the Kai face lacks (another face draws it).
const std::vector<std::string> page_words = gbk_words({"春天", "一丝不苟", "绿树", "女儿", "鱼", "赢鹰翼量", "快乐",
                                                       "学习", "我们", "祖国", "太阳", "月亮", "星星", "森林",
                                                       "河流", "鸟语花香", "山", "水刏", "朋友", "老师"});

// The pages of a vector PDF rendered by poppler at 300 dpi, as a printer driver would; by its
// own renderer (pdftoppm) or through cairo (pdftocairo), which sets glyphs at their exact places
// where poppler's own moves each to a whole device pixel.
std::vector<QImage> render_at_300_dpi(const QString &pdf, const QString &folder,
                                      const QString &tool = QStringLiteral("pdftoppm"))
{
    test::run_tool(tool, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                          folder + QStringLiteral("/page")});
    std::vector<QImage> pages;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
        pages.push_back(QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

bool differs(QRgb a, QRgb b, int by)
{
    return std::abs(qRed(a) - qRed(b)) > by || std::abs(qGreen(a) - qGreen(b)) > by || std::abs(qBlue(a) - qBlue(b)) > by;
}

bool dark(QRgb pixel)
{
    return qGray(pixel) < 150;
}

// Whether `image` has a pixel for which `test` holds within `reach` pixels of (x, y).
template <typename Test>
bool near(const QImage &image, int x, int y, int reach, Test test)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.rect().contains(x + dx, y + dy) && test(image.pixel(x + dx, y + dy)))
                return true;
    return false;
}

// Pixels of line in one picture with no line within 1 px in the other, both ways; the first few.
std::vector<std::string> misplaced_lines(const QImage &raster, const QImage &vector)
{
    std::vector<std::string> wrong;
    const auto is_line = [](QRgb pixel) { return pixel == qRgb(51, 51, 51); };
    for (int y = 0; y < raster.height() && wrong.size() < 10; ++y)
        for (int x = 0; x < raster.width() && wrong.size() < 10; ++x) {
            if (is_line(raster.pixel(x, y)) && !near(vector, x, y, 1, dark))
                wrong.push_back("raster line, no vector line at " + std::to_string(x) + "," + std::to_string(y));
            if (dark(vector.pixel(x, y)) && !near(raster, x, y, 1, is_line))
                wrong.push_back("vector line, no raster line at " + std::to_string(x) + "," + std::to_string(y));
        }
    return wrong;
}

// The bounds of the ink that `page` has over `paper` inside `area`.
QRect ink_box(const QImage &page, const QImage &paper, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (differs(page.pixel(x, y), paper.pixel(x, y), 60))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool within(const QRect &a, const QRect &b, int slack)
{
    return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack &&
           std::abs(a.right() - b.right()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
}

// Every writing cell and pinyin band of the page, in page pixels.
std::vector<std::pair<std::string, QRect>> cells_and_bands()
{
    const int cell_tops[10] = {168, 405, 642, 879, 1116, 1353, 1590, 1827, 2064, 2301};
    std::vector<std::pair<std::string, QRect>> areas;
    for (int row = 0; row < 20; ++row) {
        const int left = row < 10 ? 63 : 1780, top = cell_tops[row % 10];
        const std::string name = "row " + std::to_string(row + 1);
        for (int cell = 0; cell < 12; ++cell)
            areas.emplace_back(name + " cell " + std::to_string(cell + 1), QRect(left + cell * 139, top + 4, 135, 120));
        areas.emplace_back(name + " pinyin", QRect(left, top - 105, 1665, 105));
    }
    return areas;
}

// The ink `page` has over `paper` inside `area`, off the paper's own lines: how much, and its centre.
struct Ink {
    double amount = 0;
    QPointF centre;
};

Ink ink_in(const QImage &page, const QImage &paper, const QRect &area)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int under = qGray(paper.pixel(x, y));
            const double added = under > 200 ? std::max(0, under - qGray(page.pixel(x, y))) / 255.0 : 0;
            ink.amount += added;
            ink.centre += QPointF(x, y) * added;
        }
    if (ink.amount > 0)
        ink.centre /= ink.amount;
    return ink;
}

}  // namespace

// The pinyin goes into a PDF as text in the pinyin face, the raster page paints the same letters as
// outlines: rendered at 300 dpi with glyphs at their exact places, each band holds the same ink in
// the same place, within a fraction of a pixel.
TEST(VectorPdf, PinyinAsTextLiesWhereTheRasterPagePaintsIt)
{
    register_font_substitutions();
    for (const bool per_character : {false, true}) {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("pinyin.pdf"));
        SheetRequest empty{{}, {}, false}, full{page_words, {}, false};
        empty.options.pinyin_per_character = full.options.pinyin_per_character = per_character;
        VectorPdf document(pdf);
        ASSERT_TRUE(document.add_sheet(sheet_vector_pages(empty)).ok);
        ASSERT_TRUE(document.add_sheet(sheet_vector_pages(full)).ok);
        ASSERT_TRUE(document.finish().ok);
        const std::vector<QImage> rendered = render_at_300_dpi(pdf, dir.path(), QStringLiteral("pdftocairo"));
        ASSERT_EQ(rendered.size(), 2u);
        CopybookInput input{page_words};
        input.options.pinyin_per_character = per_character;
        const QImage raster = compose_copybook_page(input).picture;
        std::vector<std::string> wrong;
        for (const auto &[name, area] : cells_and_bands()) {
            if (name.find("pinyin") == std::string::npos)
                continue;
            const Ink painted = ink_in(raster, copybook_background(), area);
            const Ink printed = ink_in(rendered[1], rendered[0], area);
            const QPointF shift = printed.centre - painted.centre;
            if (std::abs(printed.amount - painted.amount) > 0.05 * painted.amount || std::abs(shift.x()) > 0.6 ||
                std::abs(shift.y()) > 0.6)
                wrong.push_back(name + (per_character ? " (per character)" : "") + ": ink " +
                                std::to_string(printed.amount) + " for " + std::to_string(painted.amount) + ", moved " +
                                std::to_string(shift.x()) + "," + std::to_string(shift.y()));
        }
        EXPECT_EQ(wrong, std::vector<std::string>{});
    }
}

// The pinyin is text once, exactly as written (a lifted mark is no character of its own, and no
// second, invisible copy of the line lies over it).
TEST(VectorPdf, PinyinTextReadsAsWrittenOnce)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    VectorPdf document(pdf);
    ASSERT_TRUE(document.add_sheet(sheet_vector_pages({gbk_words({"绿树", "旅行", "进去", "一丝不苟", "女儿"}), {.tracing = false}, false})).ok);
    ASSERT_TRUE(document.finish().ok);
    const QString text = test::run_tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString &line : {QStringLiteral("lǜ shù"), QStringLiteral("lǚ xíng"), QStringLiteral("jìn qù"),
                                QStringLiteral("yì sī bù gǒu"), QStringLiteral("nǚ ér")})
        EXPECT_EQ(text.count(line), 1) << line.toStdString() << " in " << text.toStdString();
}

TEST(VectorPdf, RenderedAt300DpiMatchesTheRasterPage)
{
    register_font_substitutions();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
    const SheetRequest empty{{}, {}, false}, full{page_words, {}, false};
    VectorPdf document(pdf);
    ASSERT_TRUE(document.add_sheet(sheet_vector_pages(empty)).ok);
    ASSERT_TRUE(document.add_sheet(sheet_vector_pages(full)).ok);
    ASSERT_TRUE(document.finish().ok);

    const std::vector<QImage> rendered = render_at_300_dpi(pdf, dir.path());
    ASSERT_EQ(rendered.size(), 2u);
    // 842 x 595 pt at 300 dpi: the page and one column to spare on the right.
    ASSERT_GE(rendered[0].width(), page_width);
    ASSERT_EQ(rendered[0].height(), page_height);
    const QImage vector_grid = rendered[0].copy(0, 0, page_width, page_height);
    const QImage vector_page = rendered[1].copy(0, 0, page_width, page_height);

    EXPECT_EQ(misplaced_lines(copybook_background(), vector_grid), std::vector<std::string>{});

    const QImage raster_page = compose_copybook_page({page_words}).picture;
    std::vector<std::string> wrong;
    for (const auto &[name, area] : cells_and_bands()) {
        const QRect raster_ink = ink_box(raster_page, copybook_background(), area);
        const QRect vector_ink = ink_box(vector_page, vector_grid, area);
        if (raster_ink.isEmpty() != vector_ink.isEmpty() || !within(raster_ink, vector_ink, 2))
            wrong.push_back(name);
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST(VectorPdf, HoldsBothFontsAndRealTextAndNoPictures)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    VectorPdf document(pdf);
    ASSERT_TRUE(document.add_sheet(sheet_vector_pages({gbk_words({"春天", "女儿"}), {}, true})).ok);
    ASSERT_TRUE(document.finish().ok);

    const test::PdfFacts facts = test::read_pdf_facts(pdf);
    EXPECT_EQ(facts.pages, 2);
    EXPECT_TRUE(facts.page_size.contains(QStringLiteral("(A4)"))) << facts.page_size.toStdString();
    EXPECT_EQ(facts.images, QStringList{});
    // pdffonts: name type encoding emb sub uni ...; the Kai face, the pinyin face and the copy of
    // it that draws the lifted marks, each embedded.
    const QStringList fonts = test::run_tool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(fonts.size(), 3) << fonts.join(QLatin1Char('\n')).toStdString();
    for (const QString &font : fonts)
        EXPECT_EQ(font.simplified().split(QLatin1Char(' '))[4], QStringLiteral("yes")) << font.toStdString();
    const QString text = test::run_tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString &expected : {QStringLiteral("春"), QStringLiteral("女"), QStringLiteral("chūn tiān"), QStringLiteral("nǚ")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    // The marks read as nothing: no stray spacing marks beside the letters.
    for (QChar stray : QStringLiteral("ˉ¯´ˊˇ`ˋ¨ˆ^˙"))
        EXPECT_FALSE(text.contains(stray)) << text.toStdString();
}

TEST(VectorPdf, CharacterTheKaiFaceLacksIsTextInAnotherFace)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fallback.pdf"));
    VectorPdf document(pdf);
    ASSERT_TRUE(document.add_sheet(sheet_vector_pages({gbk_words({"刏天"}), {.show_pinyin = false}, false})).ok);
    ASSERT_TRUE(document.finish().ok);
    const QStringList fonts = test::run_tool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    EXPECT_EQ(fonts.size(), 2) << "the Kai face and the one that has 刏: " << fonts.join(QLatin1Char('\n')).toStdString();
    const QString text = test::run_tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_EQ(text.count(QStringLiteral("刏")), 6) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("天")), 6) << text.toStdString();
}

TEST(VectorPdf, FailuresAreReportedAndLeaveNoFile)
{
    QTemporaryDir dir;
    const QString missing_folder = dir.filePath(QStringLiteral("no/such/x.pdf"));
    VectorPdf unwritable(missing_folder);
    const PdfWriteResult added = unwritable.add_sheet(sheet_vector_pages({gbk_words({"春天"}), {}, false}));
    EXPECT_FALSE(added.ok);
    EXPECT_TRUE(added.error.contains(QDir::toNativeSeparators(missing_folder))) << added.error.toStdString();
    EXPECT_FALSE(unwritable.finish().ok);

    const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
    QFile earlier(kept);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    earlier.close();
    {
        VectorPdf unfinished(kept);
        ASSERT_TRUE(unfinished.add_sheet(sheet_vector_pages({gbk_words({"春天"}), {}, false})).ok);
    }
    EXPECT_FALSE(VectorPdf(dir.filePath(QStringLiteral("empty.pdf"))).finish().ok);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
}
