#include "lessons/picture_reader.h"

#include "config/run_directory.h"
#include "lessons/tesseract_reading.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLibrary>

#include <memory>

namespace hemo {
namespace {

// Characters this tall (in pixels) read best; smaller pictures are enlarged towards it.
// Debian's chi_sim model reads screenshot text (24 to 32 px) best at twice its size.
constexpr int reading_scale = 2;
constexpr int largest_side_scaled = 6000;

QString too_large_message(qint64 pixels)
{
    return QStringLiteral("图片太大（%1 百万像素），最多 %2 百万像素。")
        .arg(double(pixels) / 1e6, 0, 'f', 1)
        .arg(largest_picture_pixels / 1'000'000);
}

}  // namespace

bool looks_like_picture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return !QImageReader::imageFormat(&buffer).isEmpty();
}

PictureLoad load_picture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {{}, QStringLiteral("图片是空的。")};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return {{}, QStringLiteral("这不是图片（只能读 PNG、JPEG 等图片）。")};
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > largest_picture_pixels)
        return {{}, too_large_message(qint64(size.width()) * size.height())};
    reader.setAllocationLimit(0);  // the pixel limit above is the one that counts
    const QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("无法读取图片：%1").arg(reader.errorString())};
    return check_picture(image);
}

PictureLoad check_picture(const QImage &image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {{}, QStringLiteral("图片是空的。")};
    const qint64 pixels = qint64(image.width()) * image.height();
    if (pixels > largest_picture_pixels)
        return {{}, too_large_message(pixels)};
    return {image, {}};
}

QImage prepared_for_reading(const QImage &image)
{
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    if (std::max(grey.width(), grey.height()) * reading_scale <= largest_side_scaled)
        grey = grey.scaled(grey.size() * reading_scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return grey;
}

namespace {

// The Tesseract module, loaded on first use from beside the program (the build tree) or from
// ../lib/hemo (the installed layout); null when it is not there.
ReadWithTesseract tesseract_reader()
{
    static const ReadWithTesseract reader = [] {
        const QDir programs(run_directory());
        for (const QString &folder : {programs.path(), programs.filePath(QStringLiteral("../lib/hemo"))}) {
            QLibrary module(QDir(folder).filePath(QStringLiteral("hemo-tesseract-reader")));
            // Left loaded for good: the reader's function lives in it.
            if (const auto found = reinterpret_cast<ReadWithTesseract>(module.resolve(read_with_tesseract_name)))
                return found;
        }
        return ReadWithTesseract(nullptr);
    }();
    return reader;
}

}  // namespace

PictureReading read_picture(const QImage &image, const WordDictionary &dictionary, const ReadProgress &progress)
{
    const ReadWithTesseract read = tesseract_reader();
    if (!read)
        return {{}, QStringLiteral("无法启动文字识别：找不到文字识别模块（hemo-tesseract-reader）。"), false};
    TesseractReading reading;
    read(prepared_for_reading(image), progress, reading);
    if (reading.cancelled)
        return {{}, {}, true};
    if (!reading.fault.isEmpty())
        return {{}, reading.fault, false};
    return {choose_picture_text(reading.symbols, dictionary), {}, false};
}

}  // namespace hemo
