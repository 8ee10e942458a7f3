#pragma once
// The server's address as a QR code, for a phone's camera to open without typing.

#include <QImage>
#include <QString>

namespace hemo {

// Black modules on white with the quiet zone of four modules around, each module `scale`
// pixels; a null image when the text cannot be encoded.
QImage address_qr_code(const QString &text, int scale = 6);

}  // namespace hemo
