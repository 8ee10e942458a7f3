#pragma once
// Writes page pictures into a PDF file with libharu.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace hemo {

struct PdfWriteResult {
    bool ok = false;
    QString error;  // what failed and where, for the user; empty when ok
};

// One A4 landscape page per JPEG picture, in order, each picture filling its page. The file is
// written whole or not at all: an existing file of that name is replaced only once the new
// document is complete.
PdfWriteResult write_pdf_from_pictures(const std::vector<QByteArray> &jpeg_pictures, const QString &path);

// The same document as bytes, for callers that write it themselves.
PdfWriteResult build_pdf_document(const std::vector<QByteArray> &jpeg_pictures, std::string &document);

}  // namespace hemo
