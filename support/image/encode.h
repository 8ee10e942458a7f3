#pragma once

#include <QByteArray>
#include <QImage>

namespace hemo {

// The system's image format codes; any other value means BMP.
enum ImageFormatCode : int {
    image_format_bmp = 1,
    image_format_jpeg = 2,
    image_format_gif = 3,
    image_format_tiff = 4,
    image_format_png = 5,
};

// The image encoded in the format the code names. `quality` (0..100) is used for JPEG only.
// Empty when the image is null or the encoder fails.
QByteArray encode_image(const QImage &image, int format, int quality);

}  // namespace hemo
