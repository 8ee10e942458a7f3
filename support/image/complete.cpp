#include "support/image/complete.h"

#include <cstdint>

namespace hemo {
namespace {

constexpr uint8_t marker_prefix = 0xFF, start_of_scan = 0xDA, end_of_image = 0xD9;

// Markers that stand alone, without a length field: TEM and the restart markers RST0..RST7.
bool is_standalone(uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Offset of the first start-of-scan marker, or -1 when the segments before it are malformed.
qsizetype find_first_scan(const uint8_t *b, qsizetype size)
{
    qsizetype at = 2;  // after the start-of-image marker
    while (at + 1 < size) {
        if (b[at] != marker_prefix)
            return -1;
        const uint8_t marker = b[at + 1];
        if (marker == marker_prefix) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == start_of_scan)
            return at;
        if (is_standalone(marker)) {
            at += 2;
            continue;
        }
        if (at + 3 >= size)
            return -1;
        at += 2 + (b[at + 2] << 8 | b[at + 3]);
    }
    return -1;
}

constexpr uint8_t gif_extension = 0x21, gif_image = 0x2C;
constexpr qsizetype gif_screen_end = 13, gif_descriptor_size = 10;

// Size of a colour table announced by a packed-fields byte (0 without one).
qsizetype gif_table_size(uint8_t packed)
{
    return packed & 0x80 ? 3 * (qsizetype(2) << (packed & 0x07)) : 0;
}

// Offset just past the data sub-blocks starting at `at`, or -1 when the data ends first.
qsizetype skip_sub_blocks(const uint8_t *b, qsizetype size, qsizetype at)
{
    while (at < size) {
        if (b[at] == 0)
            return at + 1;
        at += 1 + b[at];
    }
    return -1;
}

}  // namespace

bool gif_first_frame_complete(QByteArrayView bytes)
{
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data());
    const qsizetype size = bytes.size();
    if (size < gif_screen_end)
        return false;
    qsizetype at = gif_screen_end + gif_table_size(b[10]);
    while (at >= 0 && at < size) {
        if (b[at] == gif_extension) {
            at = at + 2 < size ? skip_sub_blocks(b, size, at + 2) : -1;
        } else if (b[at] == gif_image) {
            if (at + gif_descriptor_size > size)
                return false;
            at += gif_descriptor_size + gif_table_size(b[at + 9]) + 1;  // + LZW minimum code size
            return skip_sub_blocks(b, size, at) >= 0;
        } else {
            return false;
        }
    }
    return false;
}

bool jpeg_reaches_end(QByteArrayView bytes)
{
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data());
    const qsizetype scan = find_first_scan(b, bytes.size());
    if (scan < 0)
        return false;
    // Entropy-coded data never holds FF D9 (an FF there is followed by 00 or a restart marker).
    for (qsizetype at = scan + 2; at + 1 < bytes.size(); ++at) {
        if (b[at] == marker_prefix && b[at + 1] == end_of_image)
            return true;
    }
    return false;
}

}  // namespace hemo
