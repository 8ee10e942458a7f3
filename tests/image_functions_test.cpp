/*
 * Checks the free image functions on pictures made in memory and on fixture files. The functions
 * crop to a 24-bit bitmap with white fill, read width and height from image bytes or from a GBK
 * file name carried in those bytes, normalise images to bitmaps, reorder a colour value into ARGB,
 * convert text to UTF-16 and write 24-bit bitmaps. Expected pixels come from Qt decoding the same
 * input, so each check compares this code's output with Qt's view of it.
 */
#include "support/text/codec.h"
#include "support/image/bmp.h"
#include "support/image/functions.h"
#include "support/image/object.h"
#include "support/text/utf16_text.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include "common/image_bytes.h"

#include <gtest/gtest.h>

using namespace hemo;

namespace {

// Reads a file from the image fixture folder; a missing or unreadable file gives empty bytes.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(HEMO_FIXTURES_DIR "/image/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Red and green take the low bytes of x and y and blue takes their high bytes, so at the sizes
// used here no two pixels are equal; at (300, 10) blue is 1 * 16 + 0 = 16.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, (x >> 8) * 16 + (y >> 8));
    }
    return image;
}

using hemo::test::encoded_by_qt;

// Reads the bits-per-pixel field, the little-endian 16-bit word at offset 28 of the bitmap
// headers; bytes that do not start with BM or are too short give -1.
int bmp_bits(const QByteArray &bmp)
{
    return bmp.startsWith("BM") && bmp.size() > 29 ? uint8_t(bmp[28]) | uint8_t(bmp[29]) << 8 : -1;
}

QImage as_rgb32(const QByteArray &bytes)
{
    return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
}

// Round-trips the bytes through ImageObject to get a GIF, an input normalize_to_bmp has to
// re-encode.
QByteArray gif_of(const QByteArray &bytes)
{
    ImageObject image;
    image.load_bytes(bytes);
    return image.encode(image_format_gif);
}

// Copies a GBK file name into a byte array unchanged, so the size functions see the name as raw
// bytes.
QByteArray bytes_of(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace

TEST(CropImage, KeepsExactlyTheLeftColumnsOfAWebViewPicture)
{
    const QImage source = pattern(1654, 2340);
    // The result is a 24-bit bitmap matching Qt's copy of the same area, 1640 of the 1654 columns.
    const QByteArray cropped = crop_image(encoded_by_qt(source, "png"), 0, 0, 1640, 2340);
    EXPECT_EQ(bmp_bits(cropped), 24);
    EXPECT_EQ(as_rgb32(cropped), source.copy(0, 0, 1640, 2340));
}

TEST(CropImage, FillsWhiteWhereTheRectangleLeavesTheSource)
{
    const QImage source = pattern(10, 8);
    const QByteArray bytes = encoded_by_qt(source, "bmp");
    // Arguments are left, top, right and bottom, so -2..4 by 5..11 gives 6 by 6; output (x, y)
    // maps to source (x - 2, y + 5), and points outside the 10 by 8 source come out white.
    const QImage out = as_rgb32(crop_image(bytes, -2, 5, 4, 11));  // 6 x 6, overhanging left and bottom
    ASSERT_EQ(out.size(), QSize(6, 6));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const QPoint from(x - 2, y + 5);
            EXPECT_EQ(out.pixel(x, y), source.rect().contains(from) ? source.pixel(from) : qRgb(255, 255, 255))
                << x << "," << y;
        }
    }
    // A rectangle wholly outside the source is still produced, all white.
    EXPECT_EQ(as_rgb32(crop_image(bytes, 20, 20, 23, 22)), [] {
        QImage white(3, 2, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }());
    // Zero width or a right edge before the left gives empty bytes, as do an oversized area and
    // undecodable input.
    EXPECT_TRUE(crop_image(bytes, 5, 0, 5, 8).isEmpty());
    EXPECT_TRUE(crop_image(bytes, 6, 0, 2, 8).isEmpty());
    EXPECT_TRUE(crop_image(bytes, 0, 0, 100000, 100000).isEmpty());  // beyond any page: refused
    EXPECT_TRUE(crop_image(fixture("random.bin"), 0, 0, 4, 4).isEmpty());
}

TEST(ImageSize, ReadsBytesOrTheFileTheBytesName)
{
    const QByteArray png = encoded_by_qt(pattern(31, 17), "png");
    EXPECT_EQ(image_width(png), 31);
    EXPECT_EQ(image_height(png), 17);
    EXPECT_EQ(image_width(encoded_by_qt(pattern(5, 3), "jpeg")), 5);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("网页图片.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    // When the bytes are a GBK file name, the size is read from the named file.
    QByteArray name = bytes_of(codec::qstring_to_gbk(path));
    EXPECT_EQ(image_width(name), 31);
    // A zero byte ends the name, so the text after it is ignored.
    name.append('\0').append("trailing bytes after the name");
    EXPECT_EQ(image_height(name), 17);

    // Oversized headers and non-image fixtures give 0 for both sizes, as do a missing file and
    // empty bytes.
    for (const char *bad : {"huge_header.bmp", "huge_header.png", "random.bin"}) {
        EXPECT_EQ(image_width(fixture(bad)), 0) << bad;
        EXPECT_EQ(image_height(fixture(bad)), 0) << bad;
    }
    EXPECT_EQ(image_width(bytes_of(codec::qstring_to_gbk(dir.filePath(QStringLiteral("没有.png"))))), 0);
    EXPECT_EQ(image_width(QByteArray()), 0);
}

TEST(NormalizeToBmp, KeepsBitmapsOfEightBitsOrFewerAndReencodesTheRest)
{
    const QByteArray eight = fixture("palette_5x3.bmp");
    ASSERT_EQ(bmp_bits(eight), 8);
    // An 8-bit bitmap comes back byte for byte. Every input in the table below becomes a 24-bit
    // bitmap with the same pixels, and undecodable bytes give empty output.
    EXPECT_EQ(normalize_to_bmp(eight), eight);

    const QImage source = pattern(7, 5);
    const QByteArray thirty_two = fixture("rgb32_3x2.bmp");
    const struct {
        const char *what;
        QByteArray bytes;
        QImage pixels;
    } cases[] = {
        {"24-bit BMP", encoded_by_qt(source, "bmp"), source},
        {"32-bit BMP", thirty_two, as_rgb32(thirty_two)},
        {"PNG", encoded_by_qt(source, "png"), source},
        {"GIF", gif_of(eight), as_rgb32(eight)},
    };
    for (const auto &c : cases) {
        const QByteArray bmp = normalize_to_bmp(c.bytes);
        EXPECT_EQ(bmp_bits(bmp), 24) << c.what;
        EXPECT_EQ(as_rgb32(bmp), c.pixels) << c.what;
    }
    EXPECT_TRUE(normalize_to_bmp(fixture("random.bin")).isEmpty());
}

TEST(ColorrefToArgb, SwapsRedAndBlueAndPutsAlphaOnTop)
{
    // Red sits in the low byte of the colour; the result swaps red and blue and puts alpha on top,
    // so 0x123456 with alpha 255 gives 0xFF563412.
    const struct {
        int colour, alpha;
        uint32_t argb;
    } cases[] = {
        {0x0000FF, 255, 0xFFFF0000},  // red
        {0x00FF00, 255, 0xFF00FF00},  // green
        {0xFF0000, 255, 0xFF0000FF},  // blue
        {0x123456, 255, 0xFF563412},  {0x123456, 0, 0x00563412},
        {0x7F123456, 128, 0x80563412},  // the colour's top byte plays no part
    };
    for (const auto &c : cases)
        EXPECT_EQ(colorref_to_argb(c.colour, c.alpha), c.argb) << std::hex << c.colour;
    // With alpha left out, the result is opaque.
    EXPECT_EQ(colorref_to_argb(0x0000FF), 0xFFFF0000);
}

TEST(Utf16, ByteCountsAndTerminators)
{
    // The sample is GBK text. text_to_utf16 gives little-endian units plus a two-byte zero
    // terminator unless its flag is set, and to_utf16 adds the terminator.
    const std::string spring = codec::utf8_to_gbk("春天");
    const QByteArray units("\x25\x66\x29\x59", 4);  // U+6625 U+5929, little-endian
    EXPECT_EQ(text_to_utf16(spring, false), units + QByteArray(2, '\0'));
    EXPECT_EQ(text_to_utf16(spring, true), units);
    EXPECT_EQ(to_utf16(spring), units + QByteArray(2, '\0'));
    EXPECT_EQ(to_utf16("ab", code_page_utf8), QByteArray("a\0b\0\0\0", 6));
    EXPECT_EQ(to_utf16("\xE6\x98\xA5", code_page_utf8), QByteArray("\x25\x66\0\0", 4));
    EXPECT_EQ(to_utf16("ab", 12345), QByteArray(2, '\0'));  // unknown code page: terminator alone

    // Empty text gives empty bytes with no terminator, unlike the unknown code page, which yields
    // the terminator alone.
    EXPECT_TRUE(text_to_utf16("", false).isEmpty());
    EXPECT_TRUE(text_to_utf16("", true).isEmpty());
    EXPECT_TRUE(to_utf16("").isEmpty());

    // text_to_utf16 reads a C string, to_utf16 the whole text.
    const std::string with_zero("a\0b", 3);
    // The zero byte ends this conversion after 'a', while to_utf16 converts all three characters,
    // the zero included.
    EXPECT_EQ(text_to_utf16(with_zero, false), QByteArray("a\0\0\0", 4));
    EXPECT_EQ(to_utf16(with_zero), QByteArray("a\0\0\0b\0\0\0", 8));
}

TEST(WriteBmp24, QtReadsBackEveryPixelWhateverTheRowPadding)
{
    // Widths 5, 4 and 7 make rows of 15, 12 and 21 bytes, which need 1, 0 and 3 bytes of padding,
    // each tried from three source formats.
    for (const QSize size : {QSize(5, 3), QSize(4, 2), QSize(7, 1)}) {
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
            QImage image(size, format);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    image.setPixel(x, y, qRgb(40 * x, 60 * y, 255 - 30 * x));
            const QByteArray bmp = hemo::write_bmp24(image);
            QImage decoded;
            ASSERT_TRUE(decoded.loadFromData(bmp, "BMP"));
            EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32))
                << size.width() << "x" << size.height() << " format " << format;
        }
    }
    // A null image gives empty bytes.
    EXPECT_TRUE(hemo::write_bmp24(QImage()).isEmpty());
}
