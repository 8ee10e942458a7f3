#pragma once
// A page written as a PNG file the way the PDF is written: whole or not at all.

#include <QImage>
#include <QString>

namespace hemo {

// Writes `page` to a temporary file beside `path` that replaces the old file only once it is
// complete, so a full disk or a killed run leaves the old picture as it was. Returns what went
// wrong, for the user, with the system's own reason; empty when written.
QString write_png_file(const QImage &page, const QString &path);

}  // namespace hemo
