/*
 * Checks PdfDocument and write_pdf_from_pictures, which put each JPEG on its own A4 landscape
 * page. jpeg_of makes solid-colour JPEG bytes at quality 60, by default at the 3508 x 2480 page
 * size. The tests check the page count and size, that an existing file is replaced, that failures
 * name the page or path and leave nothing behind, that grey and colour pictures keep their colour
 * space, and that every cross-reference offset is right. The last test shows that a PdfDocument
 * dropped without finish leaves the earlier file as it was.
 */
#include "common/pdf_tools.h"
#include "output/pdf_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hemo;

namespace {

// Smaller sizes such as 64 x 48 keep the tests that do not care about size fast.
QByteArray jpeg_of(QColor colour, int width = 3508, int height = 2480, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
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
    // The path holds non-ASCII characters, so writing must handle such file names.
    const QString path = dir.filePath(QStringLiteral("春天.pdf"));
    const PdfWriteResult result = write_pdf_from_pictures({jpeg_of(Qt::white), jpeg_of(Qt::gray)}, path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    const test::PdfFacts facts = test::read_pdf_facts(path);
    EXPECT_EQ(facts.pages, 2);
    // 841.89 x 595.28 points is A4 landscape exactly, before any rounding.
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

    // The second picture is not a JPEG, and the message names page 2 (第2页).
    const PdfWriteResult not_jpeg = write_pdf_from_pictures({jpeg_of(Qt::white), QByteArray("not a jpeg")}, path);
    EXPECT_FALSE(not_jpeg.ok);
    EXPECT_TRUE(not_jpeg.error.contains(QStringLiteral("第2页"))) << not_jpeg.error.toStdString();
    // Empty bytes are refused too, and neither failure leaves a file at the path.
    EXPECT_FALSE(write_pdf_from_pictures({QByteArray()}, path).ok);
    EXPECT_FALSE(QFile::exists(path));

    const QString missing_folder = dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
    const PdfWriteResult unwritable = write_pdf_from_pictures({jpeg_of(Qt::white, 64, 48)}, missing_folder);
    EXPECT_FALSE(unwritable.ok);
    // The message carries the path in the platform's own separators.
    EXPECT_TRUE(unwritable.error.contains(QDir::toNativeSeparators(missing_folder))) << unwritable.error.toStdString();
}

TEST(PdfWriter, GreyAndColourPicturesKeepTheirSizeAndColourSpace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.pdf"));
    ASSERT_TRUE(write_pdf_from_pictures({jpeg_of(Qt::gray, 640, 480, QImage::Format_Grayscale8), jpeg_of(Qt::red, 35, 17)}, path).ok);
    // pdfimages -list prints two heading lines before the images, hence mid(2).
    const QStringList lines = test::run_tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(lines.size(), 2);
    // page num type width height color ...
    EXPECT_EQ(lines[0].simplified().split(QLatin1Char(' ')).mid(3, 3).join(QLatin1Char(' ')), QStringLiteral("640 480 gray"));
    EXPECT_EQ(lines[1].simplified().split(QLatin1Char(' ')).mid(3, 3).join(QLatin1Char(' ')), QStringLiteral("35 17 rgb"));
    // Cross-reference streams need PDF 1.5.
    EXPECT_TRUE(test::run_tool(QStringLiteral("pdfinfo"), {path}).simplified().contains(QStringLiteral("PDF version: 1.5")));
}

// Readers repair a broken cross-reference silently, so the offsets are checked here: every
// entry of the stream (/W [1 8 2]: type, 64-bit offset, generation) must point at its object.
TEST(PdfWriter, CrossReferenceOffsetsPointAtTheirObjects)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pdf"));
    ASSERT_TRUE(write_pdf_from_pictures({jpeg_of(Qt::white, 64, 48), jpeg_of(Qt::gray, 64, 48)}, path).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();

    const qsizetype startxref = pdf.lastIndexOf("startxref\n");
    ASSERT_GT(startxref, 0);
    // The number after "startxref\n" (10 bytes) is the offset of the cross-reference stream
    // object.
    const qint64 xref_at = pdf.mid(startxref + 10).split('\n').first().toLongLong();
    // "stream\n" is 7 bytes, and each entry is 1 + 8 + 2 = 11 bytes, so the data length must
    // divide by 11.
    const qsizetype stream = pdf.indexOf("stream\n", xref_at) + 7;
    const qsizetype end = pdf.indexOf("\nendstream", stream);
    ASSERT_EQ((end - stream) % 11, 0);
    const int entries = int((end - stream) / 11);
    EXPECT_EQ(entries, 10);  // the free entry, catalog, page tree, 3 objects a page, the stream itself
    EXPECT_TRUE(pdf.mid(xref_at, 200).contains("/Size " + QByteArray::number(entries)));
    // Entry 0 is the free entry and is skipped; every other entry must be type 1, in use.
    for (int object = 1; object < entries; ++object) {
        const QByteArray entry = pdf.mid(stream + object * 11, 11);
        EXPECT_EQ(entry[0], 1) << object;
        qint64 offset = 0;
        for (int i = 1; i <= 8; ++i)
            offset = offset << 8 | quint8(entry[i]);
        // Object n must start exactly at its offset with generation 0.
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj\n")) << object;
    }
}

TEST(PdfWriter, AnUnfinishedDocumentLeavesTheEarlierFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pdf"));
    ASSERT_TRUE(write_pdf_from_pictures({jpeg_of(Qt::white, 64, 48)}, path).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        // The document is dropped without finish, so the two gray pages must never replace a.pdf.
        PdfDocument unfinished(path);
        ASSERT_TRUE(unfinished.add_page(jpeg_of(Qt::gray, 64, 48)).ok);
        ASSERT_TRUE(unfinished.add_page(jpeg_of(Qt::gray, 64, 48)).ok);
    }
    // finish on a document with no pages fails, and no file is made for it.
    EXPECT_FALSE(PdfDocument(dir.filePath(QStringLiteral("none.pdf"))).finish().ok);  // no pages
    // Only a.pdf may be in the folder, so neither document left a partial or temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.pdf")});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}
