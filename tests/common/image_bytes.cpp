/*
 * Encodes an image into memory in the named format with QImageWriter and returns the bytes
 * written.
 */
#include "common/image_bytes.h"

#include <QBuffer>
#include <QImageWriter>

namespace hemo::test {

QByteArray encoded_by_qt(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

}  // namespace hemo::test
