#pragma once
// Decoding of image bytes for the image helpers. Only the formats the system exchanges are
// accepted (BMP, GIF, JPEG, PNG, TIFF, ICO), each recognised by its signature, and every decode
// is bounded: hostile bytes give a null image, never a crash or a huge allocation.

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace hemo {

// Largest image accepted, in pixels (8192 x 8192, several A4 pages at 300 dpi); at 32 bits a
// pixel that is 256 MB, which is also the allocation limit set on Qt's readers.
inline constexpr qint64 max_image_pixels = 8192LL * 8192;
inline constexpr int decode_limit_mb = 256;

// The first frame of the image, or a null image for anything undecodable, truncated, of another
// format, or larger than the limits.
QImage decode_image(QByteArrayView bytes);

// The size the image's header declares, read without decoding the pixels; an invalid size when
// the header cannot be read or declares more than the limits allow.
QSize read_image_size(QByteArrayView bytes);

}  // namespace hemo
