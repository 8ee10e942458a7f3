/*
 * Builds a PDF with libharu one JPEG page at a time, then writes it out whole or not at all.
 * PdfDocument owns the libharu document and an error slot that the library's handler fills with
 * the first error it reports. add_page numbers each page and puts that error in its message. save
 * streams the compressed document into a QSaveFile in 64 KiB pieces and commits only after every
 * piece is written.
 */
#include "copybook/pdf_writer.h"

#include "copybook/whole_write.h"

#include <QDir>
#include <QSaveFile>

#include <hpdf.h>

#include <array>

namespace hemo {
namespace {

// A4 landscape in PDF points (1/72 inch).
constexpr HPDF_REAL page_width = 841.89f;
constexpr HPDF_REAL page_height = 595.28f;

// libharu reports errors through this handler; we record the first one and check every call's
// result ourselves instead of letting the library jump out of our stack.
void record_error(HPDF_STATUS error_no, HPDF_STATUS detail_no, void *user_data)
{
    // Only the first error is kept, so later errors raised as a failure cascades cannot hide the
    // one that started it.
    auto *first = static_cast<HPDF_STATUS *>(user_data);
    if (*first == HPDF_OK)
        *first = error_no;
    (void)detail_no;
}

QString library_error(HPDF_STATUS code)
{
    // Empty when no error was recorded; otherwise the code is shown in upper-case hex, e.g. 4133
    // reads as 1025.
    return code == HPDF_OK ? QString()
                           : QStringLiteral("PDF库出错（错误码 0x%1）").arg(QString::number(code, 16).toUpper());
}

bool add_picture_page(HPDF_Doc document, const QByteArray &jpeg)
{
    HPDF_Page page = HPDF_AddPage(document);
    if (!page || jpeg.isEmpty())
        return false;
    HPDF_Image image = HPDF_LoadJpegImageFromMem(document, reinterpret_cast<const HPDF_BYTE *>(jpeg.data()),
                                                 HPDF_UINT(jpeg.size()));
    // The picture is stretched to cover the whole page from the origin, whatever its own aspect
    // ratio.
    return image && HPDF_Page_SetWidth(page, page_width) == HPDF_OK &&
           HPDF_Page_SetHeight(page, page_height) == HPDF_OK &&
           HPDF_Page_DrawImage(page, image, 0, 0, page_width, page_height) == HPDF_OK;
}

// Hands the saved document to `sink` in pieces, so it is never copied whole.
template <typename Sink>
bool read_document(HPDF_Doc document, Sink sink)
{
    if (HPDF_SaveToStream(document) != HPDF_OK)
        return false;
    std::array<HPDF_BYTE, 1 << 16> buffer;
    for (;;) {
        // Reset on every pass, because HPDF_ReadFromStream replaces it with the number of bytes it
        // actually produced.
        HPDF_UINT32 size = buffer.size();
        const HPDF_STATUS status = HPDF_ReadFromStream(document, buffer.data(), &size);
        if (status != HPDF_OK && status != HPDF_STREAM_EOF)
            return false;
        if (size > 0 && !sink(reinterpret_cast<const char *>(buffer.data()), size))
            return false;
        // Ending on an empty read as well as on EOF keeps the loop from spinning if the stream
        // stops giving data without saying so.
        if (status == HPDF_STREAM_EOF || size == 0)
            return true;
    }
}

}  // namespace

struct PdfDocument::State {
    HPDF_STATUS first_error = HPDF_OK;
    HPDF_Doc document = nullptr;
    int pages = 0;
};

PdfDocument::PdfDocument() : state_(std::make_unique<State>())
{
    state_->document = HPDF_New(record_error, &state_->first_error);
    if (state_->document)
        HPDF_SetCompressionMode(state_->document, HPDF_COMP_ALL);
}

PdfDocument::~PdfDocument()
{
    if (state_->document)
        HPDF_Free(state_->document);
}

PdfWriteResult PdfDocument::add_page(const QByteArray &jpeg)
{
    if (!state_->document)
        return {false, QStringLiteral("导出PDF失败：无法创建PDF文档。")};
    // Counted before the attempt, so a failure message names the page that failed, numbered from
    // 1.
    const int number = ++state_->pages;
    if (!add_picture_page(state_->document, jpeg))
        return {false, QStringLiteral("导出PDF失败：第%1页的图片无法放入PDF。%2")
                           .arg(number)
                           .arg(library_error(state_->first_error))};
    return {true, {}};
}

PdfWriteResult PdfDocument::save(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, QStringLiteral("导出PDF失败：无法写入文件 %1（%2）")
                           .arg(QDir::toNativeSeparators(path), file.errorString())};
    // Without a libharu document nothing is streamed, and the save fails through the same path as
    // a write error.
    const bool read = state_->document && read_document(state_->document, [&](const char *data, size_t size) {
        return write_whole(file, data, qint64(size));
    });
    if (!read) {
        // The file's own error says why (a full disk); cancelWriting() would replace it.
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                     : library_error(state_->first_error);
        // Discards the partial temporary file and leaves any existing file at `path` as it was.
        file.cancelWriting();
        return {false, QStringLiteral("导出PDF失败：无法写入文件 %1（%2）").arg(QDir::toNativeSeparators(path), reason)};
    }
    if (!file.commit())
        return {false, QStringLiteral("导出PDF失败：无法写入文件 %1（%2）")
                           .arg(QDir::toNativeSeparators(path), file.errorString())};
    return {true, {}};
}

PdfWriteResult write_pdf_from_pictures(const std::vector<QByteArray> &jpeg_pictures, const QString &path)
{
    PdfDocument document;
    // Stops at the first page that cannot be added, so no file is written at all.
    for (const QByteArray &jpeg : jpeg_pictures)
        if (PdfWriteResult added = document.add_page(jpeg); !added.ok)
            return added;
    return document.save(path);
}

}  // namespace hemo
