#include "support/image/functions.h"

#include "support/text/codec.h"
#include "support/image/decode.h"
#include "support/image/encode.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace hemo {
namespace {

// Longer than any path a file system accepts: such data is image bytes, not a file name.
constexpr qsizetype max_path_bytes = 4096;
constexpr qsizetype bmp_bits_offset = 28;

// The data's size as an image, or, when the data up to its first zero byte names an existing
// file, that file's.
QSize size_of_bytes_or_file(QByteArrayView data)
{
    const qsizetype zero = data.indexOf('\0');
    const QByteArrayView text = zero < 0 ? data : data.first(zero);
    if (!text.isEmpty() && text.size() <= max_path_bytes) {
        const QString name = codec::gbk_to_qstring(std::string_view(text.data(), size_t(text.size())));
        QFile file(name);
        if (QFileInfo(name).isFile() && file.open(QIODevice::ReadOnly)) {
            const uchar *mapped = file.map(0, file.size());
            return mapped ? read_image_size(QByteArrayView(mapped, file.size())) : QSize();
        }
    }
    return read_image_size(data);
}

// 24 bits per pixel, the form every bitmap of these functions takes.
QImage to_rgb888(QImage image)
{
    return image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

int image_width(QByteArrayView data)
{
    return qMax(size_of_bytes_or_file(data).width(), 0);
}

int image_height(QByteArrayView data)
{
    return qMax(size_of_bytes_or_file(data).height(), 0);
}

QByteArray normalize_to_bmp(QByteArrayView data)
{
    if (data.size() > bmp_bits_offset + 1 && data.startsWith("BM")) {
        const int bits = uint8_t(data[bmp_bits_offset]) | uint8_t(data[bmp_bits_offset + 1]) << 8;
        if (bits <= 8)
            return data.toByteArray();
    }
    const QImage image = decode_image(data);
    return image.isNull() ? QByteArray() : encode_image(to_rgb888(image), image_format_bmp, 100);
}

QByteArray crop_image(QByteArrayView data, int left, int top, int right, int bottom)
{
    const qint64 width = qint64(right) - left, height = qint64(bottom) - top;
    if (width <= 0 || height <= 0 || width * height > max_image_pixels)
        return {};
    const QImage source = decode_image(data);
    if (source.isNull())
        return {};
    QImage result(int(width), int(height), QImage::Format_RGB888);
    result.fill(Qt::white);
    const QRect wanted(left, top, int(width), int(height));
    const QRect inside = wanted.intersected(source.rect());
    if (!inside.isEmpty()) {
        const QImage part = to_rgb888(source.copy(inside));
        const int x = inside.x() - left, y = inside.y() - top;
        for (int row = 0; row < part.height(); ++row)
            std::memcpy(result.scanLine(y + row) + x * 3, part.constScanLine(row), size_t(part.width()) * 3);
    }
    return encode_image(result, image_format_bmp, 100);
}

}  // namespace hemo
