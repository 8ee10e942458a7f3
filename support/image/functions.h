#pragma once
// Image operations on byte buffers: cropping, size reading and BMP normalisation, plus the
// conversion of Windows colour values.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace hemo {

// A new 24-bit BMP of (right - left) x (bottom - top) pixels holding the source rectangle at
// (left, top); where the rectangle leaves the source it is white. Empty when the source cannot
// be decoded or the size is not positive (or beyond the decoding limits).
QByteArray crop_image(QByteArrayView data, int left, int top, int right, int bottom);

// The width or height of the image in `data`, which holds either image bytes or, up to its first
// zero byte, the GBK name of an image file. 0 on any failure.
int image_width(QByteArrayView data);
int image_height(QByteArrayView data);

// A BMP of 8 bits per pixel or fewer comes back unchanged; anything else decodable is
// re-encoded as a 24-bit BMP. Empty when the data cannot be decoded.
QByteArray normalize_to_bmp(QByteArrayView data);

// A Windows colour (0x00BBGGRR) as ARGB (0xAARRGGBB); the colour's top byte is ignored.
constexpr uint32_t colorref_to_argb(int colour, int alpha = 255)
{
    const auto c = uint32_t(colour);
    return uint32_t(alpha) << 24 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

}  // namespace hemo
