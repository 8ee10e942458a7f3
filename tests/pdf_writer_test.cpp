#include "common/pdf_tools.h"
#include "copybook/pdf_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

QByteArray jpeg_of(QColor colour, int width = 3508, int height = 2480)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 60);
    return bytes;
}

}  // namespace

TEST(PdfWriter, OneA4LandscapePagePerPictureInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("春天.pdf"));
    const PdfWriteResult result = write_pdf_from_pictures({jpeg_of(Qt::white), jpeg_of(Qt::gray)}, path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    const test::PdfFacts facts = test::read_pdf_facts(path);
    EXPECT_EQ(facts.pages, 2);
    EXPECT_TRUE(facts.page_size.startsWith(QStringLiteral("841.89 x 595.28 pts"))) << facts.page_size.toStdString();
    EXPECT_EQ(facts.images, (QStringList{QStringLiteral("3508x2480 jpeg"), QStringLiteral("3508x2480 jpeg")}));
}

TEST(PdfWriter, ReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pdf"));
    ASSERT_TRUE(write_pdf_from_pictures({jpeg_of(Qt::white), jpeg_of(Qt::white)}, path).ok);
    ASSERT_TRUE(write_pdf_from_pictures({jpeg_of(Qt::white)}, path).ok);
    EXPECT_EQ(test::read_pdf_facts(path).pages, 1);
}

TEST(PdfWriter, FailuresAreReportedAndLeaveNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.pdf"));

    const PdfWriteResult not_jpeg = write_pdf_from_pictures({jpeg_of(Qt::white), QByteArray("not a jpeg")}, path);
    EXPECT_FALSE(not_jpeg.ok);
    EXPECT_TRUE(not_jpeg.error.contains(QStringLiteral("第2页"))) << not_jpeg.error.toStdString();
    EXPECT_FALSE(write_pdf_from_pictures({QByteArray()}, path).ok);
    EXPECT_FALSE(QFile::exists(path));

    const QString missing_folder = dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
    const PdfWriteResult unwritable = write_pdf_from_pictures({jpeg_of(Qt::white, 64, 48)}, missing_folder);
    EXPECT_FALSE(unwritable.ok);
    EXPECT_TRUE(unwritable.error.contains(QDir::toNativeSeparators(missing_folder))) << unwritable.error.toStdString();
}
