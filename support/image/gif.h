#pragma once
// GIF encoding over giflib: Qt reads GIF but cannot write it.

#include <QByteArray>
#include <QImage>

namespace hemo {

// The image as a single-frame GIF. Images of more than 256 colours are reduced to a 256-colour
// palette (Qt's conversion, with dithering); pixels that are more than half transparent share
// the one transparent index GIF allows. Empty when the image is null or exceeds GIF's 65535 x
// 65535 limit.
QByteArray write_gif(const QImage &image);

}  // namespace hemo
