/*
 * Walks JPEG data from the start-of-image marker, segment by segment, up to the first
 * start-of-frame segment. From that segment it reads the height, width and component count. Every
 * other segment is skipped by its big-endian length, which counts itself but not the two marker
 * bytes.
 */
#include "output/jpeg_header.h"

namespace hemo {
namespace {

int byte_at(QByteArrayView data, qsizetype at)
{
    return static_cast<unsigned char>(data[at]);
}

int u16_at(QByteArrayView data, qsizetype at)
{
    return byte_at(data, at) << 8 | byte_at(data, at + 1);
}

// Start-of-frame markers: C0 to CF, except C4 (Huffman tables), C8 (reserved) and CC
// (arithmetic conditioning).
bool is_frame_marker(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<JpegFrame> read_jpeg_frame(QByteArrayView jpeg)
{
    if (jpeg.size() < 4 || byte_at(jpeg, 0) != 0xFF || byte_at(jpeg, 1) != 0xD8)
        return std::nullopt;
    qsizetype at = 2;
    // Each round needs the marker pair and the two length bytes.
    while (at + 4 <= jpeg.size()) {
        if (byte_at(jpeg, at) != 0xFF)
            return std::nullopt;
        const int marker = byte_at(jpeg, at + 1);
        // A fill byte moves the scan on by one byte only, so the next FF is tried as a marker
        // start.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const int length = u16_at(jpeg, at + 2);
        if (is_frame_marker(marker)) {
            // The frame fields reach byte at + 9, so ten bytes from at must exist.
            if (at + 10 > jpeg.size() || length < 8)
                return std::nullopt;
            // After the length come the precision (at + 4), the height (at + 5), the width (at +
            // 7) and the component count (at + 9); JpegFrame takes the width first.
            JpegFrame frame{u16_at(jpeg, at + 7), u16_at(jpeg, at + 5), byte_at(jpeg, at + 9)};
            if (frame.width == 0 || frame.height == 0 || (frame.components != 1 && frame.components != 3 && frame.components != 4))
                return std::nullopt;
            return frame;
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2)  // end of image or scan before any frame
            return std::nullopt;
        // A segment at 2 with length 16 puts the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace hemo
