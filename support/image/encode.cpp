/*
 * Maps the system's format codes to an encoder. GIF goes to the giflib writer, and every other
 * code goes to Qt's image writer, which writes into an in-memory buffer; any unrecognised code is
 * written as BMP. Quality reaches the writer only for JPEG.
 */
#include "support/image/encode.h"

#include "support/image/gif.h"

#include <QBuffer>
#include <QImageWriter>

namespace hemo {
namespace {

const char *qt_format_name(int format)
{
    switch (format) {
    case image_format_jpeg:
        return "jpeg";
    case image_format_tiff:
        return "tiff";
    case image_format_png:
        return "png";
    default:
        return "bmp";
    }
}

QByteArray write_with_qt(const QImage &image, int format, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qt_format_name(format));
    if (format == image_format_jpeg)
        writer.setQuality(quality);
    // A failed write gives an empty array, never the partly filled buffer.
    return writer.write(image) ? out : QByteArray();
}

}  // namespace

QByteArray encode_image(const QImage &image, int format, int quality)
{
    if (image.isNull())
        return {};
    if (format == image_format_gif)
        return write_gif(image);
    return write_with_qt(image, format, quality);
}

}  // namespace hemo
