#pragma once
// Image bytes made by Qt's own writers, as an independent reference for the image helpers.

#include <QByteArray>
#include <QImage>

namespace hemo::test {

QByteArray encoded_by_qt(const QImage &image, const char *format);

}  // namespace hemo::test
