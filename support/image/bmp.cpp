/*
 * Reads and writes uncompressed 24-bit BMP data. parse_layout pulls the little-endian fields from
 * the 14-byte file header and the info header at fixed offsets. The reader accepts only 24-bit
 * BI_RGB data whose pixel count is within max_pixels and whose rows all lie inside the bytes, and
 * flips bottom-up rows and BGR order into an RGB888 image. The writer builds the headers itself
 * for RGB32 and ARGB32 images and hands every other format to Qt's BMP writer.
 */
#include "support/image/bmp.h"

#include <QBuffer>

#include <cstdint>
#include <cstring>
#include <optional>

namespace hemo {
namespace {

constexpr qsizetype file_header_size = 14;
constexpr qsizetype info_header_min = 40;
constexpr uint32_t bi_rgb = 0, bi_bitfields = 3;

// Little-endian; the caller must have checked that four bytes exist at `at`.
uint32_t read_u32(QByteArrayView b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uint8_t *>(b.data()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t read_u16(QByteArrayView b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uint8_t *>(b.data()) + at;
    return uint16_t(p[0] | p[1] << 8);
}

struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0;  // rows, always positive
    bool top_down = false;
    uint16_t bits = 0;
    uint32_t compression = 0;
    qint64 pixel_offset = 0;
    qint64 stride = 0;  // bytes per row, padded to 4
};

// The layout from a BITMAPINFOHEADER or one of its longer successors; nothing for the old
// 12-byte core header or a header cut short.
std::optional<BmpLayout> parse_layout(QByteArrayView b)
{
    // The 54-byte minimum covers every field read below; the last one, compression, ends at byte
    // 34.
    if (b.size() < file_header_size + info_header_min || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    // The info header's size is at byte 14; a 12-byte core header fails here.
    if (read_u32(b, 14) < uint32_t(info_header_min))
        return std::nullopt;
    BmpLayout layout;
    layout.pixel_offset = read_u32(b, 10);
    // Width and height are signed; a negative height marks rows stored top-down.
    layout.width = int32_t(read_u32(b, 18));
    const qint64 height = int32_t(read_u32(b, 22));
    layout.top_down = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.bits = read_u16(b, 28);
    layout.compression = read_u32(b, 30);
    // Rows are padded to whole 32-bit words. Width 5 at 24 bits: (120 + 31) / 32 * 4 = 16 bytes,
    // 15 of pixels and 1 of padding. A width of 0 or less makes stride 0 or less, which rows_fit
    // refuses.
    layout.stride = (layout.width * layout.bits + 31) / 32 * 4;
    return layout;
}

bool rows_fit(const BmpLayout &layout, qsizetype size)
{
    if (layout.width <= 0 || layout.stride <= 0 || layout.pixel_offset > size)
        return false;
    // Example: 1000 bytes, offset 54, stride 16 gives (1000 - 54) / 16 = 59, so at most 59 rows
    // fit.
    return layout.height <= (size - layout.pixel_offset) / layout.stride;  // no overflow on huge headers
}

// BMP rows are blue, green, red; the image rows red, green, blue.
void copy_row_swapping_red_blue(const uint8_t *from, uint8_t *to, qint64 width)
{
    for (qint64 x = 0; x < width; ++x, from += 3, to += 3) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
    }
}

}  // namespace

QImage read_plain_bmp24(QByteArrayView bytes, qint64 max_pixels)
{
    const auto layout = parse_layout(bytes);
    // Width and height come from 32-bit fields, so their product fits in qint64. The pixel cap is
    // checked before rows_fit.
    if (!layout || layout->bits != 24 || layout->compression != bi_rgb || layout->height == 0 ||
        layout->width * layout->height > max_pixels || !rows_fit(*layout, bytes.size()))
        return {};
    QImage image(int(layout->width), int(layout->height), QImage::Format_RGB888);
    // A failed allocation gives a null image, passed on as an empty result.
    if (image.isNull())
        return {};
    const auto *pixels = reinterpret_cast<const uint8_t *>(bytes.data()) + layout->pixel_offset;
    for (qint64 row = 0; row < layout->height; ++row) {
        // A bottom-up file stores the image's last row first.
        const qint64 line = layout->top_down ? row : layout->height - 1 - row;
        copy_row_swapping_red_blue(pixels + line * layout->stride, image.scanLine(int(row)), layout->width);
    }
    return image;
}

bool bmp_pixel_rows_present(QByteArrayView bytes)
{
    const auto layout = parse_layout(bytes);
    // Returns true when the layout cannot be parsed or uses another compression; only BI_RGB and
    // BI_BITFIELDS rows are measured.
    if (!layout || (layout->compression != bi_rgb && layout->compression != bi_bitfields))
        return true;
    return rows_fit(*layout, bytes.size());
}

namespace {

// Little-endian, lowest byte first.
void put_u32(char *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char(value >> (8 * i));
}

void put_u16(char *at, uint16_t value)
{
    at[0] = char(value);
    at[1] = char(value >> 8);
}

QByteArray write_bmp24_with_qt(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is converted to RGB888 first; if saving fails, the returned bytes may be empty.
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

}  // namespace

QByteArray write_bmp24(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage::Format format = image.format();
    // Only these two formats are written by hand, reading each pixel as a 0xAARRGGBB word; alpha
    // is dropped.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32)
        return write_bmp24_with_qt(image);

    const qsizetype width = image.width(), height = image.height();
    // Width 5: 15 pixel bytes padded up to 16.
    const qsizetype stride = (width * 3 + 3) / 4 * 4;
    const qsizetype pixel_offset = file_header_size + info_header_min;
    // The buffer starts zeroed, so padding and every header field not set below (reserved words,
    // compression = BI_RGB, colour counts) are zero.
    QByteArray bytes(pixel_offset + stride * height, '\0');
    char *out = bytes.data();
    out[0] = 'B';
    out[1] = 'M';
    put_u32(out + 2, uint32_t(bytes.size()));
    put_u32(out + 10, uint32_t(pixel_offset));
    put_u32(out + 14, uint32_t(info_header_min));
    put_u32(out + 18, uint32_t(width));
    put_u32(out + 22, uint32_t(height));  // positive: the last row comes first
    // One plane, 24 bits per pixel.
    put_u16(out + 26, 1);
    put_u16(out + 28, 24);
    put_u32(out + 34, uint32_t(stride * height));
    put_u32(out + 38, 11811);  // 300 dots per inch in pixels per metre
    put_u32(out + 42, 11811);
    for (qsizetype y = 0; y < height; ++y) {
        // Source rows are read from the bottom up, to match the positive height written above.
        const auto *pixel = reinterpret_cast<const uint32_t *>(image.constScanLine(int(height - 1 - y)));
        auto *row = reinterpret_cast<uint8_t *>(out + pixel_offset + y * stride);
        for (qsizetype x = 0; x < width; ++x, row += 3) {
            const uint32_t argb = pixel[x];
            row[0] = uint8_t(argb);        // blue
            row[1] = uint8_t(argb >> 8);   // green
            row[2] = uint8_t(argb >> 16);  // red
        }
    }
    return bytes;
}

}  // namespace hemo
