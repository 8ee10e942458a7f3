/*
 * Checks ImageObject through its states. It is empty until a byte or file load, is emptied by any
 * failed load, and encodes by a numeric format code into BMP, JPEG, GIF, TIFF or PNG. Each test
 * loads a picture Qt encoded and compares the handle or the encoded output with what Qt decodes,
 * so channel order, row direction and padding mistakes show as pixel differences. Failed loads are
 * tried on an object already holding a picture, so each test also shows that failure leaves
 * nothing behind.
 */
#include "support/text/codec.h"
#include "support/image/functions.h"
#include "support/image/object.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include "common/image_bytes.h"

#include <gtest/gtest.h>

using hemo::ImageObject;

namespace {

// Reads an image fixture; a missing file gives empty bytes.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(HEMO_FIXTURES_DIR "/image/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture whose every pixel differs from its neighbours, so a shifted or swapped channel shows.
QImage pattern(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 & 0xFF, y * 13 & 0xFF, (x + y) * 3 & 0xFF));
    }
    return image;
}

using hemo::test::encoded_by_qt;

QImage decoded_by_qt(const QByteArray &bytes)
{
    return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
}

// Records a non-fatal failure if the load is refused, so the caller still gets an object to
// inspect.
ImageObject loaded(const QByteArray &bytes)
{
    ImageObject image;
    EXPECT_TRUE(image.load_bytes(bytes));
    return image;
}

// ImageObject takes file names as GBK bytes; this converts a Qt path to that form.
std::string to_std(const QString &text)
{
    return hemo::codec::qstring_to_gbk(text);
}

}  // namespace

TEST(ImageObject, HoldsNothingUntilLoaded)
{
    ImageObject image;
    int width = -1, height = -1;
    // size writes 0 into both outputs, which held -1, so callers get zero rather than stale
    // values.
    image.size(width, height);
    EXPECT_EQ(image.handle(), nullptr);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    // Every code, known or not, encodes nothing while the object is empty, and saving fails.
    for (int format : {0, 1, 2, 3, 4, 5, 9})
        EXPECT_TRUE(image.encode(format, 60).isEmpty()) << format;
    QTemporaryDir dir;
    EXPECT_FALSE(image.save_file(to_std(dir.filePath(QStringLiteral("x.png"))), 5));
}

TEST(ImageObject, RefusesFourBytesOrFewerAndDropsThePreviousImage)
{
    const QByteArray png = encoded_by_qt(pattern(3, 2), "png");
    // Each length from 0 to 4 is refused. Because the object held a picture first, the check also
    // shows that a refused load clears it.
    for (int length = 0; length <= 4; ++length) {
        ImageObject image = loaded(png);
        EXPECT_FALSE(image.load_bytes(png.left(length))) << length;
        EXPECT_EQ(image.handle(), nullptr) << length;
        EXPECT_EQ(image.width(), 0) << length;
    }
}

TEST(ImageObject, JpegQualityIsClampedAndDefaultsToHundred)
{
    ImageObject image = loaded(encoded_by_qt(pattern(64, 48), "bmp"));
    // Code 2 is JPEG, seen from the FF D8 start. Quality above 100 acts as 100 and below 0 as 0,
    // and leaving it out means 100.
    const QByteArray q60 = image.encode(2, 60);
    ASSERT_GT(q60.size(), 2);
    EXPECT_TRUE(q60.startsWith("\xFF\xD8"));
    EXPECT_EQ(image.encode(2), image.encode(2, 100));
    EXPECT_EQ(image.encode(2, 150), image.encode(2, 100));
    EXPECT_EQ(image.encode(2, -5), image.encode(2, 0));
    // Both differ from quality 60, so the clamped values do reach the encoder.
    EXPECT_NE(image.encode(2, 150), q60);
    EXPECT_NE(image.encode(2, -5), q60);
    EXPECT_EQ(QImage::fromData(q60).size(), QSize(64, 48));
}

TEST(ImageObject, FormatCodesChooseTheEncoderAndLosslessOnesKeepEveryPixel)
{
    const QImage source = pattern(37, 11);  // odd width: padded BMP rows
    struct Case {
        int code;
        QByteArrayView magic;
    };
    // Codes 0, 1, 9 and -1 all give a bitmap, so codes outside the table fall back to BMP; 3 is
    // GIF, 4 little-endian TIFF and 5 PNG.
    const Case cases[] = {{0, "BM"},       {1, "BM"},          {9, "BM"},
                          {-1, "BM"},      {3, "GIF89a"},      {4, QByteArrayView("II*\0", 4)},
                          {5, "\x89PNG"}};
    ImageObject image = loaded(encoded_by_qt(source, "png"));
    for (const Case &c : cases) {
        const QByteArray bytes = image.encode(c.code);
        EXPECT_TRUE(bytes.startsWith(c.magic)) << c.code;
        if (c.code != 3) {  // GIF reduces this many colours to a palette
            EXPECT_EQ(decoded_by_qt(bytes), source) << c.code;
        }
    }
}

TEST(ImageObject, GifKeepsAFewColoursExactlyAndTransparencyAsOneIndex)
{
    // Three opaque colours on a transparent ground: few enough for the palette to keep each
    // exactly, and the transparent pixels must stay transparent.
    QImage few(6, 4, QImage::Format_ARGB32);
    few.fill(qRgba(0, 0, 0, 0));
    for (int x = 0; x < 3; ++x)
        few.setPixel(x, 1, x == 0 ? qRgb(255, 0, 0) : x == 1 ? qRgb(0, 128, 0) : qRgb(20, 40, 60));
    ImageObject image = loaded(encoded_by_qt(few, "png"));
    const QImage back = QImage::fromData(image.encode(3)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), few.size());
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(back.pixel(x, 1), few.pixel(x, 1)) << x;
    EXPECT_EQ(qAlpha(back.pixel(5, 3)), 0);
}

TEST(ImageObject, PlainBitmapsDecodeAsQtDecodesThem)
{
    // 24-bit bitmaps take a direct path; bottom-up and top-down, with and without row padding.
    for (const QSize size : {QSize(1, 1), QSize(5, 3), QSize(64, 7)}) {
        const QByteArray bottom_up = encoded_by_qt(pattern(size.width(), size.height()), "bmp");
        QByteArray top_down = bottom_up;
        // Rows are padded to four bytes and pixel data starts after 54 header bytes; width 5 makes
        // 15 bytes, padded to 16.
        const qsizetype stride = (size.width() * 3 + 3) / 4 * 4, offset = 54;
        for (int row = 0; row < size.height(); ++row)  // rows reversed, height negated
            top_down.replace(offset + row * stride, stride,
                             bottom_up.mid(offset + (size.height() - 1 - row) * stride, stride));
        const qint32 negative = -size.height();
        // The height field at offset 22 is rewritten as negative, which marks the rows as stored
        // top down.
        top_down.replace(22, 4, reinterpret_cast<const char *>(&negative), 4);
        for (const QByteArray &bytes : {bottom_up, top_down}) {
            ImageObject image = loaded(bytes);
            ASSERT_NE(image.handle(), nullptr);
            EXPECT_EQ(image.handle()->convertToFormat(QImage::Format_RGB32), pattern(size.width(), size.height()));
        }
    }
    // Palette and 32-bit bitmaps take the general decoder and must agree with Qt.
    for (const char *name : {"palette_5x3.bmp", "rgb32_3x2.bmp"}) {
        const QByteArray bytes = fixture(name);
        ImageObject image = loaded(bytes);
        ASSERT_NE(image.handle(), nullptr) << name;
        EXPECT_EQ(image.handle()->convertToFormat(QImage::Format_RGB32), decoded_by_qt(bytes)) << name;
    }
}

TEST(ImageObject, BackgroundFillsTransparentPartsOnlyWhenSet)
{
    QImage source(4, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(0, 0, 255, 255));
    source.setPixel(1, 0, qRgba(0, 0, 0, 0));
    source.setPixel(2, 0, qRgba(0, 0, 0, 0));
    source.setPixel(3, 0, qRgba(0, 0, 0, 0));
    const QByteArray png = encoded_by_qt(source, "png");

    ImageObject plain = loaded(png);
    // Without a background, transparent pixels keep alpha 0 in the PNG.
    EXPECT_EQ(QImage::fromData(plain.encode(5)).pixel(1, 0), qRgba(0, 0, 0, 0));

    ImageObject red = loaded(png);
    red.set_background(0x0000FF);  // Windows order: red in the low byte
    const QImage flat = QImage::fromData(red.encode(5));
    EXPECT_EQ(flat.pixel(0, 0), qRgb(0, 0, 255));
    // With a background set, transparent pixels take that colour and opaque ones keep theirs.
    EXPECT_EQ(flat.pixel(1, 0), qRgb(255, 0, 0));

    ImageObject removed = loaded(png);
    removed.set_background(0x0000FF);
    // -1 clears the background, so flatten leaves the alpha channel in place.
    removed.set_background(-1);
    removed.flatten();
    EXPECT_TRUE(removed.handle()->hasAlphaChannel());
}

TEST(ImageObject, FilesLoadAndSaveUnderChineseNames)
{
    QTemporaryDir dir;
    const std::string name = to_std(dir.filePath(QStringLiteral("页面图片.png")));
    ImageObject image = loaded(encoded_by_qt(pattern(9, 4), "png"));
    // Code 5 writes PNG under a Chinese name carried as GBK, and reloading gives the same pixels.
    ASSERT_TRUE(image.save_file(name, 5));
    ImageObject again;
    ASSERT_TRUE(again.load_file(name));
    EXPECT_EQ(again.handle()->convertToFormat(QImage::Format_RGB32), pattern(9, 4));

    QFile jpeg(dir.filePath(QStringLiteral("页面图片.jpg")));
    EXPECT_TRUE(image.save_file(to_std(jpeg.fileName()), 2, 60));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // The saved JPEG holds exactly what encode gives for the same code and quality.
    EXPECT_EQ(jpeg.readAll(), image.encode(2, 60));

    // An empty name, a missing folder, a missing file and a folder path all fail.
    EXPECT_FALSE(image.save_file("", 5));
    EXPECT_FALSE(image.save_file(to_std(dir.filePath(QStringLiteral("没有的目录/x.png"))), 5));
    EXPECT_FALSE(again.load_file(""));
    EXPECT_FALSE(again.load_file(to_std(dir.filePath(QStringLiteral("没有.png")))));
    // The failed load_file has also cleared the picture loaded just before.
    EXPECT_EQ(again.handle(), nullptr);
    EXPECT_FALSE(again.load_file(to_std(dir.path())));  // a folder
}

TEST(ImageObject, BadBytesGiveFalseAndNothingHeld)
{
    const QByteArray jpeg = encoded_by_qt(pattern(40, 30), "jpeg");
    const QByteArray bmp = encoded_by_qt(pattern(40, 30), "bmp");
    const QByteArray png = encoded_by_qt(pattern(40, 30), "png");
    // The GIF comes from ImageObject's own encoder.
    const QByteArray gif = loaded(png).encode(3);
    QByteArray zero_width = bmp;
    // Offset 18 holds the width; zeroing it leaves a header claiming no columns.
    zero_width.replace(18, 4, QByteArray(4, '\0'));
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"truncated JPEG", jpeg.left(jpeg.size() / 2)},
        {"truncated BMP", bmp.left(bmp.size() - 10)},
        {"truncated PNG", png.left(png.size() / 2)},
        {"truncated GIF", gif.left(gif.size() / 2)},
        {"BMP of width 0", zero_width},
        {"BMP header of 100000 x 100000", fixture("huge_header.bmp")},
        {"PNG header of 100000 x 100000", fixture("huge_header.png")},
        {"GIF of 65535 x 65535", fixture("huge_header.gif")},
        {"TIFF header of 100000 x 100000", fixture("huge_header.tiff")},
        {"PNG with an empty IDAT chunk", fixture("empty_idat.png")},
        {"random bytes after a JPEG signature", fixture("random_after_signature.jpg")},
        {"random bytes", fixture("random.bin")},
        {"SVG, a format outside the set", "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>"},
    };
    for (const auto &c : cases) {
        // Every input is longer than four bytes, so a refusal comes from decoding, not from the
        // length rule.
        ASSERT_GT(c.bytes.size(), 4) << c.what;
        ImageObject image = loaded(png);
        EXPECT_FALSE(image.load_bytes(c.bytes)) << c.what;
        EXPECT_EQ(image.handle(), nullptr) << c.what;
        EXPECT_TRUE(image.encode(2, 60).isEmpty()) << c.what;
    }
}
