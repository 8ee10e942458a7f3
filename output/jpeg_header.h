#pragma once
// The facts a PDF image dictionary needs from JPEG data, read from its frame header.

#include <QByteArrayView>

#include <optional>

namespace hemo {

struct JpegFrame {
    int width = 0;
    int height = 0;
    int components = 0;  // 1 grey, 3 colour, 4 CMYK
};

// Nothing when the data is not a baseline or progressive JPEG with a frame header.
std::optional<JpegFrame> read_jpeg_frame(QByteArrayView jpeg);

}  // namespace hemo
