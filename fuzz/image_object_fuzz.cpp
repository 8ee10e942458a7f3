// Arbitrary bytes through the image object as page export uses it (load_bytes, then encode),
// plus one more encoder chosen by the input, and the crop that reads web-view pictures.
// Nothing may crash, leak or allocate beyond the decoding limits.

#include "support/image/functions.h"
#include "support/image/object.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// A few hundred bytes may legitimately declare tens of megapixels. Decoding such a picture is
// part of every run; encoding it again and again under the sanitizers would only slow the search.
constexpr qint64 fuzz_encode_max_pixels = 1 << 20;

// Decoders report every defect they meet through Qt's warnings; thousands a second drown the
// fuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    hemo::ImageObject image;
    if (!image.load_bytes(bytes) || qint64(image.width()) * image.height() > fuzz_encode_max_pixels)
        return 0;
    image.encode(hemo::image_format_jpeg, 60);
    const int other_format = int(size % 5) + 1;  // BMP, JPEG, GIF, TIFF, PNG
    image.set_background(size % 2 ? 0xFFFFFF : -1);
    image.encode(other_format, int(data[size - 1]));
    hemo::crop_image(bytes, 1, 1, 40, 30);
    return 0;
}
