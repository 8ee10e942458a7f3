#include "copybook/pdf_writer.h"

#include <QDir>
#include <QSaveFile>

#include <hpdf.h>

#include <memory>

namespace hemo {
namespace {

// A4 landscape in PDF points (1/72 inch).
constexpr HPDF_REAL page_width = 841.89f;
constexpr HPDF_REAL page_height = 595.28f;

// libharu reports errors through this handler; we record the first one and check every call's
// result ourselves instead of letting the library jump out of our stack.
void record_error(HPDF_STATUS error_no, HPDF_STATUS detail_no, void *user_data)
{
    auto *first = static_cast<HPDF_STATUS *>(user_data);
    if (*first == HPDF_OK)
        *first = error_no;
    (void)detail_no;
}

QString library_error(HPDF_STATUS code)
{
    return QStringLiteral("PDF库出错（错误码 0x%1）").arg(QString::number(code, 16).toUpper());
}

bool add_picture_page(HPDF_Doc document, const QByteArray &jpeg)
{
    HPDF_Page page = HPDF_AddPage(document);
    if (!page || jpeg.isEmpty())
        return false;
    HPDF_Image image = HPDF_LoadJpegImageFromMem(document, reinterpret_cast<const HPDF_BYTE *>(jpeg.data()),
                                                 HPDF_UINT(jpeg.size()));
    return image && HPDF_Page_SetWidth(page, page_width) == HPDF_OK &&
           HPDF_Page_SetHeight(page, page_height) == HPDF_OK &&
           HPDF_Page_DrawImage(page, image, 0, 0, page_width, page_height) == HPDF_OK;
}

bool read_document(HPDF_Doc document, std::string &bytes)
{
    if (HPDF_SaveToStream(document) != HPDF_OK)
        return false;
    bytes.resize(HPDF_GetStreamSize(document));
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    const HPDF_STATUS status = HPDF_ReadFromStream(document, reinterpret_cast<HPDF_BYTE *>(bytes.data()), &size);
    return (status == HPDF_OK || status == HPDF_STREAM_EOF) && size == bytes.size();
}

}  // namespace

PdfWriteResult build_pdf_document(const std::vector<QByteArray> &jpeg_pictures, std::string &document_bytes)
{
    document_bytes.clear();
    HPDF_STATUS first_error = HPDF_OK;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> document(
        HPDF_New(record_error, &first_error), HPDF_Free);
    if (!document)
        return {false, QStringLiteral("导出PDF失败：无法创建PDF文档。")};
    HPDF_SetCompressionMode(document.get(), HPDF_COMP_ALL);

    for (size_t i = 0; i < jpeg_pictures.size(); ++i) {
        if (!add_picture_page(document.get(), jpeg_pictures[i]))
            return {false, QStringLiteral("导出PDF失败：第%1页的图片无法放入PDF。%2")
                               .arg(i + 1)
                               .arg(first_error != HPDF_OK ? library_error(first_error) : QString())};
    }
    if (!read_document(document.get(), document_bytes))
        return {false, QStringLiteral("导出PDF失败：%1").arg(library_error(first_error))};
    return {true, {}};
}

PdfWriteResult write_pdf_from_pictures(const std::vector<QByteArray> &jpeg_pictures, const QString &path)
{
    std::string bytes;
    PdfWriteResult built = build_pdf_document(jpeg_pictures, bytes);
    if (!built.ok)
        return built;
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit();
    if (!written)
        return {false, QStringLiteral("导出PDF失败：无法写入文件 %1（%2）")
                           .arg(QDir::toNativeSeparators(path), file.errorString())};
    return {true, {}};
}

}  // namespace hemo
