/*
 * Checks that pages are printed as one job on A4 landscape, in order, scaled into the printable
 * area and sent as vectors with real text. print_to_pdf sets up a high-resolution QPrinter through
 * prepare_printer, points it at a PDF file, prints with print_pages and reads the result back with
 * read_pdf_facts. filled makes a painting that covers the whole page in one colour.
 * render_first_page turns page one back into pixels with pdftoppm so that placement can be
 * measured.
 */
#include "common/pdf_tools.h"
#include "copybook/fonts.h"
#include "copybook/sheet_pages.h"
#include "output/page_printer.h"
#include "support/text/codec.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

// Prints through Qt's own PDF printer, which takes the place of a real printer in tests.
test::PdfFacts print_to_pdf(const std::vector<PagePainting> &pages, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare_printer(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // An empty string from print_pages means the job went through with no error message.
    EXPECT_EQ(print_pages(printer, pages), QString());
    // The job carries this fixed name whatever pages are printed, since nothing here gives it
    // another.
    EXPECT_EQ(printer.docName(), QStringLiteral("未命名打印作业"));
    return test::read_pdf_facts(path);
}

PagePainting filled(QColor colour)
{
    // The rectangle is in page units (page_width by page_height), not printer pixels, so it shows
    // where print_pages maps the page onto the device.
    return [colour](QPainter &painter) { painter.fillRect(QRect(0, 0, page_width, page_height), colour); };
}

QImage render_first_page(const QString &pdf, const QString &folder, int dpi)
{
    // "-f 1 -l 1" renders only page one, and the "page" prefix makes pdftoppm write page-1.png for
    // these short documents.
    test::run_tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                QStringLiteral("1"), pdf, folder + QStringLiteral("/page")});
    return QImage(folder + QStringLiteral("/page-1.png"));
}

}  // namespace

TEST(PagePrinter, OneJobWithOneA4LandscapeSheetPerPageInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.pdf"));
    // Black comes before white, so the colour at the centre of page one shows the order, and 10
    // dpi is enough for that one pixel.
    const test::PdfFacts two = print_to_pdf({filled(Qt::black), filled(Qt::white)}, path);
    EXPECT_EQ(two.pages, 2);
    // 842 x 595 points is A4 (297 x 210 mm) lying on its side.
    EXPECT_TRUE(two.page_size.contains(QStringLiteral("842 x 595"))) << two.page_size.toStdString();
    const QImage first = render_first_page(path, dir.path(), 10);
    ASSERT_FALSE(first.isNull());
    EXPECT_LT(qGray(first.pixel(first.width() / 2, first.height() / 2)), 50) << "the black page first";

    // A second call is a separate job, and its single page gives a single-page PDF.
    EXPECT_EQ(print_to_pdf({filled(Qt::white)}, dir.filePath(QStringLiteral("one.pdf"))).pages, 1);
}

// The page fills the printable area from its top-left corner, as wide or as high as it allows,
// in the page's own proportions.
TEST(PagePrinter, ThePageIsScaledToThePrintableAreaWithItsAspectRatio)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scaled.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    prepare_printer(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Margins of 10 mm left and right and 20 mm top and bottom leave 277 x 170 mm, wider than the
    // page's proportions, so the height is the limit.
    printer.setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter);
    ASSERT_EQ(print_pages(printer, {filled(Qt::black)}), QString());
    const int dpi = 72;
    const QImage page = render_first_page(path, dir.path(), dpi);
    ASSERT_FALSE(page.isNull());
    QRect ink;
    // ink grows to the bounding box of every pixel darker than mid grey, which is the black page
    // as printed.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    // At 72 dpi a millimetre is about 2.83 px, so the expected left is about 28 px, the top about
    // 57 px and the height (210 - 40 mm) about 482 px.
    const double mm = dpi / 25.4;
    EXPECT_NEAR(ink.left(), 10 * mm, 1.5);
    EXPECT_NEAR(ink.top(), 20 * mm, 1.5);
    EXPECT_NEAR(ink.height(), (210 - 40) * mm, 1.5) << "as high as the printable area";
    EXPECT_NEAR(double(ink.width()) / ink.height(), double(page_width) / page_height, 0.01);
}

// Lines, glyphs and strokes go to the printer as they are, for it to draw at its own resolution:
// no picture of the page, the words real text.
TEST(PagePrinter, PagesGoAsVectorsWithTheirText)
{
    register_font_substitutions();
    QTemporaryDir dir;
    SheetRequest sheet;
    // Sheet words are held as GBK bytes, so the UTF-8 literals are converted first.
    sheet.words = {codec::utf8_to_gbk("春天"), codec::utf8_to_gbk("绿树")};
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    const test::PdfFacts facts = print_to_pdf(sheet_vector_pages(sheet), path);
    EXPECT_EQ(facts.pages, 1);
    // No images at all means no raster picture of the page was embedded.
    EXPECT_TRUE(facts.images.isEmpty()) << facts.images.join(u',').toStdString();
    // With "-" pdftotext writes to standard output, and finding both words shows the glyphs carry
    // real text.
    const QString text = test::run_tool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("春天")) && text.contains(QStringLiteral("绿树"))) << text.toStdString();
}
