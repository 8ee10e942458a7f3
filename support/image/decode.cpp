#include "support/image/decode.h"

#include "support/image/bmp.h"
#include "support/image/complete.h"

#include <QBuffer>
#include <QImageReader>

#include <array>

namespace hemo {
namespace {

struct Signature {
    QByteArrayView magic;
    const char *format;
};

// GDI+'s decoders, the ones the system was written against, minus the metafiles.
const std::array<Signature, 8> signatures = {{
    {"BM", "bmp"},
    {"\xFF\xD8\xFF", "jpeg"},
    {"\x89PNG\r\n\x1A\n", "png"},
    {"GIF87a", "gif"},
    {"GIF89a", "gif"},
    {QByteArrayView("II*\0", 4), "tiff"},
    {QByteArrayView("MM\0*", 4), "tiff"},
    {QByteArrayView("\0\0\1\0", 4), "ico"},
}};

const char *sniff_format(QByteArrayView bytes)
{
    for (const auto &signature : signatures) {
        if (bytes.startsWith(signature.magic))
            return signature.format;
    }
    return nullptr;
}

bool within_limits(QSize size)
{
    return size.width() > 0 && size.height() > 0 && qint64(size.width()) * size.height() <= max_image_pixels;
}

// Readers that decode a cut-off file without complaint, checked before they run.
bool looks_complete(QByteArrayView bytes, QByteArrayView format)
{
    if (format == "bmp")
        return bmp_pixel_rows_present(bytes);
    if (format == "jpeg")
        return jpeg_reaches_end(bytes);
    if (format == "gif")
        return gif_first_frame_complete(bytes);
    return true;
}

// A reader over the caller's bytes (no copy), bound to the one format the signature names.
class BoundedReader {
public:
    BoundedReader(QByteArrayView bytes, const char *format)
        : data_(QByteArray::fromRawData(bytes.data(), bytes.size())), buffer_(&data_)
    {
        buffer_.open(QIODevice::ReadOnly);
        // Qt keeps the limit process-wide; set it once, so readers on several threads never race.
        static const bool limit_set = (QImageReader::setAllocationLimit(decode_limit_mb), true);
        Q_UNUSED(limit_set);
        reader_.setDevice(&buffer_);
        reader_.setFormat(format);
        reader_.setAutoDetectImageFormat(false);
    }
    QImageReader &reader() { return reader_; }

private:
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
};

}  // namespace

QImage decode_image(QByteArrayView bytes)
{
    const char *format = sniff_format(bytes);
    if (!format || !looks_complete(bytes, format))
        return {};
    if (QImage plain = read_plain_bmp24(bytes, max_image_pixels); !plain.isNull())
        return plain;
    BoundedReader bounded(bytes, format);
    const QSize declared = bounded.reader().size();
    if (declared.isValid() && !within_limits(declared))
        return {};
    QImage image;
    if (!bounded.reader().read(&image) || !within_limits(image.size()))
        return {};
    return image;
}

QSize read_image_size(QByteArrayView bytes)
{
    const char *format = sniff_format(bytes);
    if (!format)
        return {};
    BoundedReader bounded(bytes, format);
    QSize size = bounded.reader().size();
    if (!size.isValid())  // a reader that cannot tell without decoding
        size = decode_image(bytes).size();
    return within_limits(size) ? size : QSize();
}

}  // namespace hemo
