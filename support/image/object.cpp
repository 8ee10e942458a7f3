/*
 * Holds at most one decoded image. Each load drops the previous image first, so a failed load
 * leaves none. Encoding first flattens transparent parts onto the background colour when
 * set_background has set one, then clamps the quality and hands the image to encode_image.
 * save_file writes those bytes through QSaveFile.
 */
#include "support/image/object.h"

#include "support/text/codec.h"
#include "support/image/decode.h"
#include "support/image/functions.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace hemo {
namespace {

// Anything this short cannot be an image, so it is refused before a decoder sees it.
constexpr qsizetype min_image_bytes = 5;

}  // namespace

void ImageObject::release_image()
{
    image_ = QImage();
}

bool ImageObject::load_bytes(QByteArrayView bytes)
{
    release_image();
    // The length is checked before decoding, so data this short never reaches a decoder.
    if (bytes.size() < min_image_bytes)
        return false;
    image_ = decode_image(bytes);
    return !image_.isNull();
}

bool ImageObject::load_file(std::string_view name)
{
    release_image();
    if (name.empty())
        return false;
    QFile file(codec::gbk_to_qstring(name));
    if (!file.open(QIODevice::ReadOnly) || file.size() < min_image_bytes)
        return false;
    // Mapped rather than read: the decoder reads only what it needs, and an arbitrarily large
    // file costs no memory up front.
    const uchar *data = file.map(0, file.size());
    if (!data)
        return false;
    image_ = decode_image(QByteArrayView(data, file.size()));
    return !image_.isNull();
}

QByteArray ImageObject::encode(int format, int quality)
{
    if (image_.isNull())
        return {};
    // Flattening replaces the held image itself, so later encodes and handle() see the flattened
    // pixels as well.
    flatten();
    return encode_image(image_, format, std::clamp(quality, 0, 100));
}

bool ImageObject::save_file(std::string_view name, int format, int quality)
{
    if (image_.isNull() || name.empty())
        return false;
    const QByteArray bytes = encode(format, quality);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(codec::gbk_to_qstring(name));
    // QSaveFile replaces the target only on commit, so a short write leaves any existing file as
    // it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void ImageObject::flatten()
{
    // Does nothing when there is no image or no background, or when the image has no alpha
    // channel.
    if (image_.isNull() || !background_ || !image_.hasAlphaChannel())
        return;
    QImage flat(image_.size(), QImage::Format_RGB32);
    flat.fill(QColor::fromRgba(*background_));
    QPainter painter(&flat);
    // QPainter's default source-over blending mixes partly transparent pixels with the fill.
    painter.drawImage(0, 0, image_);
    // Painting has to end before `flat` is moved out from under the painter.
    painter.end();
    image_ = std::move(flat);
}

void ImageObject::set_background(int colour)
{
    // A negative value clears the background; any other value is stored as ARGB with alpha 255.
    if (colour < 0)
        background_.reset();
    else
        background_ = colorref_to_argb(colour);
}

void ImageObject::size(int &width, int &height) const
{
    width = image_.width();
    height = image_.height();
}

}  // namespace hemo
