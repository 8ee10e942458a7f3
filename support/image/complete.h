#pragma once
// Completeness checks for the formats whose Qt readers decode a cut-off file "successfully",
// filling the missing part (JPEG with grey, GIF with the background). A truncated file must
// fail to load instead. (Uncompressed BMP has its own check in image_bmp.h.)

#include <QByteArrayView>

namespace hemo {

// Whether JPEG data reaches its end-of-image marker after the first scan. Markers are walked
// segment by segment, so an end marker inside an embedded thumbnail does not count.
bool jpeg_reaches_end(QByteArrayView bytes);

// Whether the GIF data holds its first image's data sub-blocks up to their terminator.
bool gif_first_frame_complete(QByteArrayView bytes);

}  // namespace hemo
