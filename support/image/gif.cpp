/*
 * Encodes one image as a single-frame GIF through giflib, which writes into a QByteArray through a
 * callback. write_gif first builds an indexed image, preferring an exact palette of the image's
 * own colours and falling back to Qt's dithered conversion. put_frame then writes the screen
 * descriptor with a power-of-two global colour map, a graphics control extension when a
 * transparent index is needed, the image descriptor and the rows. Each row is remapped so that
 * every mostly transparent entry shares one index. The file is closed even after a failed write,
 * and the output is kept only when both writing and closing succeed.
 */
#include "support/image/gif.h"

#include <gif_lib.h>

#include <QHash>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace hemo {
namespace {

constexpr int gif_max_side = 65535;
constexpr int no_transparency = -1;
constexpr int gif_max_colors = 256;
// Every pixel under half alpha maps to this one key, so all of them share a single palette entry;
// its zero alpha is what fold_transparent later detects.
constexpr QRgb transparent_key = 0;

// Pixels more than half transparent show the background; the rest are drawn opaque.
QRgb palette_key(QRgb pixel)
{
    // Kept pixels get alpha forced to 255, so 0x80FF0000 (alpha 128, not below the cut) and
    // 0xFFFF0000 become the same entry 0xFFFF0000.
    return qAlpha(pixel) < 128 ? transparent_key : pixel | 0xFF000000u;
}

// The image on a palette of its own colours, when it has no more than GIF can hold: a picture
// of a few colours then comes back exactly, where a general reduction would dither it.
std::optional<QImage> with_exact_palette(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    QHash<QRgb, uchar> index_of;
    QList<QRgb> table;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *to = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb key = palette_key(from[x]);
            auto found = index_of.constFind(key);
            if (found == index_of.cend()) {
                // A 257th distinct key abandons the exact palette, and to_indexed then falls back
                // to Qt's reduction.
                if (table.size() == gif_max_colors)
                    return std::nullopt;
                // The table holds fewer than 256 entries at this point, so its size fits the uchar
                // index.
                found = index_of.insert(key, uchar(table.size()));
                table.append(key);
            }
            to[x] = *found;
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

QImage to_indexed(const QImage &image)
{
    // An image that is already indexed keeps its own table, including partly transparent entries,
    // which fold_transparent deals with.
    if (image.format() == QImage::Format_Indexed8)
        return image;
    if (auto exact = with_exact_palette(image))
        return *exact;
    return image.convertToFormat(QImage::Format_Indexed8);  // Qt's reduction, dithered
}

int append_to_array(GifFileType *gif, const GifByteType *data, int length)
{
    // The write callback: UserData is the QByteArray given to EGifOpen, and returning the full
    // length reports every byte as written.
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Smallest power of two (at least 2) that holds `count` colours, as giflib's bit depth.
int palette_bits(int count)
{
    // Starting at 1 sets the floor of 2 entries: 1 colour gives 1 bit, and 5 colours give 3 bits
    // (8 entries).
    int bits = 1;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

struct MapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

ColorMap make_color_map(const QImage &indexed)
{
    const int bits = palette_bits(indexed.colorCount());
    // The table is padded with black up to the full 2^bits entries a GIF colour table must have.
    std::vector<GifColorType> colors(size_t(1) << bits, GifColorType{0, 0, 0});
    for (int i = 0; i < indexed.colorCount(); ++i) {
        const QRgb c = indexed.color(i);
        colors[size_t(i)] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    return ColorMap(GifMakeMapObject(int(colors.size()), colors.data()));
}

// Palette index -> index written: every mostly transparent entry folds into the first one.
std::array<GifByteType, 256> fold_transparent(const QImage &indexed, int &transparent)
{
    std::array<GifByteType, 256> remap{};
    transparent = no_transparency;
    // Example: if entries 2 and 5 are both under half alpha, transparent becomes 2 and remap[5]
    // becomes 2, so pixels of either entry are written as index 2.
    for (int i = 0; i < 256; ++i) {
        remap[size_t(i)] = GifByteType(i);
        if (i < indexed.colorCount() && qAlpha(indexed.color(i)) < 128) {
            if (transparent == no_transparency)
                transparent = i;
            remap[size_t(i)] = GifByteType(transparent);
        }
    }
    return remap;
}

bool put_transparency(GifFileType *gif, int transparent)
{
    // No disposal method, no user input, zero delay; only the transparent index matters here.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
}

bool put_frame(GifFileType *gif, const QImage &indexed)
{
    const int width = indexed.width();
    const ColorMap map = make_color_map(indexed);
    int transparent = no_transparency;
    const auto remap = fold_transparent(indexed, transparent);
    // The colour map goes out as the global table, and the image descriptor below passes nullptr,
    // so the frame uses it.
    if (!map || EGifPutScreenDesc(gif, width, indexed.height(), map->BitsPerPixel, 0, map.get()) != GIF_OK)
        return false;
    // The control extension has to come before the image descriptor it applies to.
    if (transparent != no_transparency && !put_transparency(gif, transparent))
        return false;
    if (EGifPutImageDesc(gif, 0, 0, width, indexed.height(), false, nullptr) != GIF_OK)
        return false;
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = remap[line[x]];
        if (EGifPutLine(gif, row.data(), width) != GIF_OK)
            return false;
    }
    return true;
}

}  // namespace

QByteArray write_gif(const QImage &image)
{
    // GIF stores each dimension in 16 bits.
    if (image.isNull() || image.width() > gif_max_side || image.height() > gif_max_side)
        return {};
    const QImage indexed = to_indexed(image);
    // An indexed image with an empty colour table has no palette to write.
    if (indexed.isNull() || indexed.colorCount() == 0)
        return {};
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, append_to_array, &error);
    if (!gif)
        return {};
    // Selects the GIF89 header, which the graphics control extension needs.
    EGifSetGifVersion(gif, true);
    const bool written = put_frame(gif, indexed);
    // Closing also frees the handle, so it runs whether or not the frame was written.
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    return written && closed ? out : QByteArray();
}

}  // namespace hemo
