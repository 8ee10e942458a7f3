#include "common/pdf_tools.h"
#include "output/page_printer.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

using test::page_of;

// Prints through Qt's own PDF printer, which takes the place of a real printer in tests.
test::PdfFacts print_to_pdf(const std::vector<QImage> &pictures, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare_printer(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    EXPECT_TRUE(print_pictures(printer, pictures));
    EXPECT_EQ(printer.docName(), QStringLiteral("未命名打印作业"));
    return test::read_pdf_facts(path);
}

}  // namespace

TEST(PagePrinter, OneJobWithOneA4LandscapeSheetPerPicture)
{
    QTemporaryDir dir;
    const test::PdfFacts two = print_to_pdf({page_of(Qt::white), page_of(Qt::black)}, dir.filePath(QStringLiteral("two.pdf")));
    EXPECT_EQ(two.pages, 2);
    EXPECT_TRUE(two.page_size.contains(QStringLiteral("842 x 595"))) << two.page_size.toStdString();

    const test::PdfFacts one = print_to_pdf({page_of(Qt::white)}, dir.filePath(QStringLiteral("one.pdf")));
    EXPECT_EQ(one.pages, 1);
}

TEST(PagePrinter, PagesKeepTheirOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.pdf"));
    print_to_pdf({page_of(Qt::black), page_of(Qt::white)}, path);
    // Render both pages small and compare their middle pixels: the black page comes first.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    test::run_tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-png"), path, prefix});
    const QImage first(prefix + QStringLiteral("-1.png"));
    const QImage second(prefix + QStringLiteral("-2.png"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_LT(qGray(first.pixel(first.width() / 2, first.height() / 2)), 50);
    EXPECT_GT(qGray(second.pixel(second.width() / 2, second.height() / 2)), 200);
}
