/*
 * Turns composed page images into quality-60 JPEG data, writes them as a PDF, and works out where
 * that PDF goes. export_pages_to_pdf creates the target folder first. It then encodes every page
 * on its own thread and passes the JPEGs, in page order, to write_pdf_from_pictures. page_to_jpeg
 * encodes a page directly, while picture_bytes_to_jpeg goes through the 24-bit BMP bytes of
 * page_picture_bytes and gives an empty array when they cannot be loaded.
 */
#include "output/pdf_export.h"

#include "support/image/bmp.h"
#include "support/image/encode.h"
#include "support/image/object.h"
#include "support/text/codec.h"

#include <QDir>
#include <QFileInfo>

#include <future>

namespace hemo {

namespace {
constexpr int export_jpeg_quality = 60;
}

QByteArray page_picture_bytes(const QImage &page)
{
    return write_bmp24(page);
}

QByteArray picture_bytes_to_jpeg(QByteArray picture_bytes)
{
    ImageObject image;
    const bool loaded = image.load_bytes(picture_bytes);
    picture_bytes = QByteArray();  // the decoded copy is all that is needed from here on
    return loaded ? image.encode(image_format_jpeg, export_jpeg_quality) : QByteArray();
}

QByteArray page_to_jpeg(const QImage &page)
{
    // Straight from the page: the same JPEG bytes as through its picture bytes (the encoder sees
    // the same red, green and blue rows), without writing and reading back a 26 MB bitmap.
    return encode_image(page, image_format_jpeg, export_jpeg_quality);
}

QString pdf_export_path(const QString &run_directory, const std::string &export_name)
{
    return pdf_file_path(run_directory + QStringLiteral("/pdf"), export_name);
}

QString pdf_file_path(const QString &folder, const std::string &export_name)
{
    return folder + QLatin1Char('/') + codec::gbk_to_qstring(export_name) + QStringLiteral(".pdf");
}

QString unused_file_path(const QString &path)
{
    const QFileInfo file(path);
    // exists() follows a link, so a dangling link needs the isSymLink test to count as taken.
    if (!file.exists() && !file.isSymLink())
        return path;
    const QString base = file.dir().filePath(file.completeBaseName());
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    for (int number = 2;; ++number) {
        // For a taken /out/report.pdf the base is /out/report and the first try is /out/report
        // (2).pdf; a name without a suffix gets none appended.
        const QFileInfo candidate(QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(suffix));
        if (!candidate.exists() && !candidate.isSymLink())
            return candidate.filePath();
    }
}

std::vector<QByteArray> pages_to_jpeg(const std::vector<QImage> &pages)
{
    std::vector<std::future<QByteArray>> encodings;
    // Each page is captured by reference, and every future is waited on below before the function
    // returns.
    for (const QImage &page : pages)
        encodings.push_back(std::async(std::launch::async, [&page] { return page_to_jpeg(page); }));
    std::vector<QByteArray> jpegs;
    for (auto &encoding : encodings)
        jpegs.push_back(encoding.get());
    return jpegs;
}

PdfWriteResult make_folder_for(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("导出PDF失败：无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder))};
    return {true, {}};
}

PdfWriteResult export_pages_to_pdf(const std::vector<QImage> &pages, const QString &path)
{
    if (PdfWriteResult folder = make_folder_for(path); !folder.ok)
        return folder;
    return write_pdf_from_pictures(pages_to_jpeg(pages), path);
}

}  // namespace hemo
