#pragma once
// Writes page pictures into a PDF file with libharu.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace hemo {

struct PdfWriteResult {
    bool ok = false;
    QString error;  // what failed and where, for the user; empty when ok
};

// A PDF built page by page: each page is A4 landscape with one JPEG picture filling it. Pages
// can be added as they are made, so a caller never holds more than the page at hand.
class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    PdfWriteResult add_page(const QByteArray &jpeg);
    // Writes the document whole or not at all: an existing file of that name is replaced only
    // once the new one is complete.
    PdfWriteResult save(const QString &path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One page per JPEG picture, in order, saved to `path`.
PdfWriteResult write_pdf_from_pictures(const std::vector<QByteArray> &jpeg_pictures, const QString &path);

}  // namespace hemo
