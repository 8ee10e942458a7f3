/*
 * Writes a PDF 1.5 file as pages arrive: each JPEG becomes an image object, a deflated content
 * stream that draws it and a page object, written as soon as add_page runs. begin_object records
 * each object's byte offset and numbers objects from 3, since 1 and 2 are held back. finish adds
 * the page tree, the catalog and a cross-reference stream of all offsets, and commits only if
 * nothing failed.
 */
#include "output/pdf_writer.h"

#include "output/jpeg_header.h"

#include <QtEndian>

namespace hemo {
namespace {

// A4 landscape in PDF points (1/72 inch).
const QByteArray page_box = QByteArrayLiteral("[0 0 841.89 595.28]");
// The cm matrix stretches the image's unit square over the whole 841.89 x 595.28 point page,
// whatever the picture's pixel size or aspect.
const QByteArray page_content = QByteArrayLiteral("q 841.89 0 0 595.28 0 0 cm /Im0 Do Q\n");

// Objects 1 and 2 are the catalog and the page tree; both are written last, when every page is
// known, so the pages can stream out first.
constexpr int catalog_object = 1, page_tree_object = 2;

QByteArray deflated(const QByteArray &bytes)
{
    return qCompress(bytes).mid(4);  // qCompress puts the length in front of the zlib stream
}

QByteArray colour_space(int components)
{
    // One component is read as grey, four as CMYK, and any other count, three included, as RGB.
    return components == 1 ? QByteArrayLiteral("/DeviceGray")
                           : components == 4 ? QByteArrayLiteral("/DeviceCMYK") : QByteArrayLiteral("/DeviceRGB");
}

QByteArray number(std::int64_t value)
{
    return QByteArray::number(qlonglong(value));
}

// One cross-reference entry of a stream with /W [1 8 2]: type, 64-bit offset, generation.
QByteArray xref_entry(int type, std::int64_t offset, int generation)
{
    // 11 bytes, big-endian: one type byte, eight offset bytes and two generation bytes, matching
    // the /W widths.
    QByteArray entry(11, '\0');
    entry[0] = char(type);
    qToBigEndian<quint64>(quint64(offset), entry.data() + 1);
    qToBigEndian<quint16>(quint16(generation), entry.data() + 9);
    return entry;
}

}  // namespace

PdfDocument::PdfDocument(const QString &path) : file_(path), object_offsets_(2, 0)
{
    // When opening fails nothing is written and the failure is already recorded, so add_page and
    // finish return it at once.
    if (file_.open_for_writing())
        write(QByteArrayLiteral("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n"));
}

void PdfDocument::write(const QByteArray &bytes)
{
    // written_ only counts bytes that went in whole; a short write fails the WholeFile, which then
    // never commits, so wrong offsets never reach a finished file.
    if (file_.write(bytes) == bytes.size())
        written_ += bytes.size();
}

PdfWriteResult PdfDocument::result() const
{
    return {!file_.failed(), file_.failure()};
}

int PdfDocument::begin_object()
{
    // The offset is taken before the object header goes out, and the number is the vector size
    // afterwards, so the first object begun is 3.
    object_offsets_.push_back(written_);
    const int object = int(object_offsets_.size());
    write(number(object) + " 0 obj\n");
    return object;
}

PdfWriteResult PdfDocument::add_page(const QByteArray &jpeg)
{
    if (file_.failed())
        return result();
    const std::optional<JpegFrame> frame = read_jpeg_frame(jpeg);
    if (!frame) {
        // The number counts pages already added, so a bad third picture is reported as 第3页.
        file_.fail(QStringLiteral("导出PDF失败：第%1页的图片无法放入PDF（不是JPEG数据）。").arg(page_objects_.size() + 1));
        return result();
    }
    const int image = begin_object();
    write("<< /Type /XObject /Subtype /Image /Width " + number(frame->width) + " /Height " + number(frame->height) +
          " /ColorSpace " + colour_space(frame->components) + " /BitsPerComponent 8 /Filter /DCTDecode /Length " +
          number(jpeg.size()) + " >>\nstream\n");
    write(jpeg);
    write("\nendstream\nendobj\n");

    const QByteArray content = deflated(page_content);
    const int contents = begin_object();
    write("<< /Filter /FlateDecode /Length " + number(content.size()) + " >>\nstream\n" + content +
          "\nendstream\nendobj\n");

    // Each page takes three numbers: the first page's image, contents and page are 3, 4 and 5, the
    // second page's 6, 7 and 8.
    page_objects_.push_back(begin_object());
    write("<< /Type /Page /Parent " + number(page_tree_object) + " 0 R /MediaBox " + page_box +
          " /Resources << /XObject << /Im0 " + number(image) + " 0 R >> >> /Contents " + number(contents) +
          " 0 R >>\nendobj\n");
    return result();
}

PdfWriteResult PdfDocument::finish()
{
    if (page_objects_.empty())
        file_.fail(QStringLiteral("导出PDF失败：没有页面。"));
    if (file_.failed())
        return result();
    QByteArray kids;
    for (int page : page_objects_)
        kids += number(page) + " 0 R ";
    // The page tree and catalog fill the two held-back slots at index number - 1.
    object_offsets_[page_tree_object - 1] = written_;
    write(number(page_tree_object) + " 0 obj\n<< /Type /Pages /Kids [ " + kids + "] /Count " +
          number(qsizetype(page_objects_.size())) + " >>\nendobj\n");
    object_offsets_[catalog_object - 1] = written_;
    write(number(catalog_object) + " 0 obj\n<< /Type /Catalog /Pages " + number(page_tree_object) +
          " 0 R >>\nendobj\n");

    const std::int64_t xref_offset = written_;
    // The cross-reference stream is an object too and its offset is pushed before the entries are
    // built, so it lists itself; with one page it is object 6 and /Size is 7, counting free object
    // 0.
    const int xref_object = begin_object();
    QByteArray entries = xref_entry(0, 0, 0xFFFF);
    for (std::int64_t offset : object_offsets_)
        entries += xref_entry(1, offset, 0);
    write("<< /Type /XRef /Size " + number(xref_object + 1) + " /W [1 8 2] /Root " + number(catalog_object) +
          " 0 R /Length " + number(entries.size()) + " >>\nstream\n" + entries + "\nendstream\nendobj\n");
    write("startxref\n" + number(xref_offset) + "\n%%EOF\n");
    file_.commit();
    return result();
}

PdfWriteResult write_pdf_from_pictures(const std::vector<QByteArray> &jpeg_pictures, const QString &path)
{
    PdfDocument document(path);
    // The first failing page ends the job, and the document's uncommitted temporary file goes with
    // it.
    for (const QByteArray &jpeg : jpeg_pictures)
        if (PdfWriteResult added = document.add_page(jpeg); !added.ok)
            return added;
    return document.finish();
}

}  // namespace hemo
