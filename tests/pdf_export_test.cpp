/*
 * Checks the PDF export: a page image becomes a JPEG, the export name becomes a path inside a
 * "pdf" folder of the run directory, and export_pages_to_pdf writes one page per picture.
 * export_name_of builds a print request from words given as UTF-8, converted to GBK, and takes its
 * export_name. A failed export returns ok false with an error message and writes no file.
 */
#include "common/pdf_tools.h"
#include "copybook/fonts.h"
#include "copybook/print_request.h"
#include "copybook/sheet_pages.h"
#include "output/pdf_export.h"
#include "support/image/object.h"
#include "support/text/codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

using test::page_of;

std::string export_name_of(const char *utf8_text)
{
    return make_print_request(codec::utf8_to_gbk(utf8_text))->export_name;
}

}  // namespace

TEST(PdfExport, PagePictureBecomesAQuality60Jpeg)
{
    const QByteArray jpeg = page_to_jpeg(page_of(Qt::white));
    // A JPEG opens with the bytes FF D8, the start-of-image marker.
    ASSERT_GE(jpeg.size(), 2);
    EXPECT_EQ(uint8_t(jpeg[0]), 0xFF);
    EXPECT_EQ(uint8_t(jpeg[1]), 0xD8);
    ImageObject decoded;
    ASSERT_TRUE(decoded.load_bytes(jpeg));
    // 3508 x 2480 is A4 landscape at 300 dpi, the page picture's own size.
    EXPECT_EQ(decoded.width(), 3508);
    EXPECT_EQ(decoded.height(), 2480);
}

TEST(PdfExport, WritesOnePagePerPictureIntoACreatedFolder)
{
    QTemporaryDir run_directory;
    // Of three words only the first two appear in the file name, joined without the comma.
    const QString path = pdf_export_path(run_directory.path(), export_name_of("春天,夏天,秋天"));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("春天夏天.pdf"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(run_directory.path()).filePath(QStringLiteral("pdf")));

    ASSERT_TRUE(export_pages_to_pdf({page_of(Qt::white), page_of(Qt::white)}, path).ok);
    test::PdfFacts facts = test::read_pdf_facts(path);
    EXPECT_EQ(facts.pages, 2);
    // Each page is embedded as a full-size JPEG, not scaled down.
    EXPECT_EQ(facts.images, (QStringList{QStringLiteral("3508x2480 jpeg"), QStringLiteral("3508x2480 jpeg")}));

    ASSERT_TRUE(export_pages_to_pdf({page_of(Qt::white)}, path).ok);  // a second export overwrites
    EXPECT_EQ(test::read_pdf_facts(path).pages, 1);
}

TEST(PdfExport, HostileWordsStayInsideThePdfFolder)
{
    QTemporaryDir run_directory;
    const QString pdf_folder = QDir(run_directory.path()).filePath(QStringLiteral("pdf"));
    // Whatever the words hold (parent steps, slashes of either kind, a line break, an absolute
    // path), the file must land directly in the pdf folder and still be written.
    for (const char *words : {"../x", "a/b", "..\\..\\y", "第一\n第二", "/etc/passwd"}) {
        const QString path = pdf_export_path(run_directory.path(), export_name_of(words));
        EXPECT_EQ(QFileInfo(path).absolutePath(), pdf_folder) << words;
        ASSERT_TRUE(export_pages_to_pdf({page_of(Qt::white)}, path).ok) << words;
        EXPECT_TRUE(QFile::exists(path)) << words;
    }
}

TEST(PdfExport, AFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir run_directory;
    // A plain file named "pdf" stops the folder from being created.
    QFile blocker(QDir(run_directory.path()).filePath(QStringLiteral("pdf")));  // a file where the folder goes
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = pdf_export_path(run_directory.path(), "x");
    const PdfWriteResult result = export_pages_to_pdf({page_of(Qt::white)}, path);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("导出PDF失败"))) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PdfExport, JpegStraightFromThePageIsTheJpegOfItsPictureBytes)
{
    register_font_substitutions();
    // Only the first page of the composed sheet is compared.
    const QImage page = compose_sheet_pages({{codec::utf8_to_gbk("春天"), codec::utf8_to_gbk("女儿")}, {}, false})[0];
    const QByteArray direct = page_to_jpeg(page);
    ASSERT_FALSE(direct.isEmpty());
    // Both routes must give identical bytes, not just similar pictures.
    EXPECT_TRUE(direct == picture_bytes_to_jpeg(page_picture_bytes(page)));
}
