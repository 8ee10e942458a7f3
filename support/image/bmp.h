#pragma once
// BMP specifics the image helpers need beyond Qt's reader: a direct path for the plain 24-bit
// bitmaps that page pictures arrive as (Qt's reader expands them pixel by pixel into 32-bit
// images, which costs more than the JPEG encoding that follows), and a completeness check,
// because Qt accepts a truncated uncompressed bitmap and fills the missing rows.

#include <QByteArrayView>
#include <QImage>

namespace hemo {

// The bitmap as a Format_RGB888 image when the bytes are a complete, uncompressed 24-bit BMP
// of at most `max_pixels` pixels; otherwise a null image (left to Qt's reader).
QImage read_plain_bmp24(QByteArrayView bytes, qint64 max_pixels);

// False when the bytes are an uncompressed BMP (BI_RGB or BI_BITFIELDS) whose pixel rows do not
// all fit in the data. Compressed bitmaps and unreadable headers are left to the decoder: true.
bool bmp_pixel_rows_present(QByteArrayView bytes);

// The image as an uncompressed, bottom-up 24-bit BMP. 32-bit pixels are packed straight into
// the rows (about five times faster than Qt's writer on a page); other formats go through Qt's
// writer. Alpha is dropped. Empty for a null image.
QByteArray write_bmp24(const QImage &image);

}  // namespace hemo
