/*
 * Encodes the text's UTF-8 bytes as a QR code at error-correction level M, letting the library
 * pick the smallest version, and paints each dark module black on a white square image.
 */
#include "server/address_qr.h"

#include <qrencode.h>

#include <QPainter>

#include <memory>

namespace hemo {

QImage address_qr_code(const QString &text, int scale)
{
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    constexpr int quiet = 4;
    // Example: a code 21 modules wide at scale 6 gives (21 + 8) × 6 = 174 pixels a side.
    const int size = (code->width + 2 * quiet) * scale;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)  // the lowest bit: a dark module
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
    return image;
}

}  // namespace hemo
