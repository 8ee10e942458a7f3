#pragma once
// Writes page pictures into a PDF file, one JPEG per A4 landscape page, streaming: each page
// goes to the file when it is added, so memory stays flat however many pages there are.

#include "output/whole_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace hemo {

struct PdfWriteResult {
    bool ok = false;
    QString error;  // what failed and where, for the user; empty when ok
};

// The JPEG data is stored as it is (DCT-encoded) and the cross-reference is a stream with 64-bit
// offsets, so files past 4 GiB stay correct. The file is written whole or not at all: pages go
// into a temporary file beside the target, which replaces the target only when finish()
// succeeds; a document dropped unfinished leaves nothing behind.
class PdfDocument {
public:
    explicit PdfDocument(const QString &path);
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    PdfWriteResult add_page(const QByteArray &jpeg);
    PdfWriteResult finish();

private:
    void write(const QByteArray &bytes);
    int begin_object();
    PdfWriteResult result() const;

    WholeFile file_;
    std::int64_t written_ = 0;
    std::vector<std::int64_t> object_offsets_;  // index = object number - 1
    std::vector<int> page_objects_;
};

// One page per JPEG picture, in order, saved to `path`.
PdfWriteResult write_pdf_from_pictures(const std::vector<QByteArray> &jpeg_pictures, const QString &path);

}  // namespace hemo
