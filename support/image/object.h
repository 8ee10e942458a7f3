#pragma once
// An image loaded from bytes or a file and encoded into bytes or a file. Page export turns each
// composed page into JPEG data with it: load_bytes, then encode(image_format_jpeg, 60).

#include "support/image/encode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>

namespace hemo {

class ImageObject {
public:
    ImageObject() = default;
    ImageObject(const ImageObject &) = delete;
    ImageObject &operator=(const ImageObject &) = delete;
    ImageObject(ImageObject &&) = default;
    ImageObject &operator=(ImageObject &&) = default;

    void release_image();

    // False, holding no image, for 4 bytes or fewer and for anything undecodable.
    bool load_bytes(QByteArrayView bytes);
    // `name` is a GBK path; false for an empty name, a missing file or undecodable contents.
    bool load_file(std::string_view name);

    // The held image in the format the code names (2 JPEG, 3 GIF, 4 TIFF, 5 PNG, else BMP);
    // `quality` is clamped to 0..100 and used for JPEG. Empty without an image.
    QByteArray encode(int format, int quality = 100);
    // True only when the whole file was written.
    bool save_file(std::string_view name, int format, int quality = 100);

    // Transparent parts take the background colour, when one is set; otherwise nothing happens.
    void flatten();
    // A Windows colour (0x00BBGGRR); a negative value removes the background.
    void set_background(int colour);

    // 0 without an image. A held image is never empty: loading refuses one.
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    void size(int &width, int &height) const;
    // The held image, or nullptr.
    const QImage *handle() const { return image_.isNull() ? nullptr : &image_; }

private:
    QImage image_;
    std::optional<uint32_t> background_;  // ARGB
};

}  // namespace hemo
