#pragma once
// Sheets as vector pages in one PDF: the grid as lines, the words as text in the embedded fonts
// (subsets), A4 landscape with the page's 3508 x 2480 pixel coordinates mapped onto the sheet.
// Pages stream to the file as they are painted.

#include "copybook/pdf_writer.h"
#include "copybook/sheet_pages.h"
#include "copybook/whole_file.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;

namespace hemo {

// Beyond this many pages a vector PDF is refused before any work: Qt's PDF engine keeps its
// cross-reference offsets in 32 bits, and a page can take up to about 32 KB.
inline constexpr std::int64_t vector_pdf_page_limit = 60000;

// Written whole or not at all, like PdfDocument: a temporary file replaces `path` on finish(),
// and a write that fails (the PDF engine does not look) fails the document with its reason.
class VectorPdf {
public:
    explicit VectorPdf(const QString &path);
    ~VectorPdf();
    VectorPdf(const VectorPdf &) = delete;
    VectorPdf &operator=(const VectorPdf &) = delete;

    PdfWriteResult add_sheet(const SheetRequest &request);
    PdfWriteResult finish();

private:
    PdfWriteResult result() const;

    WholeFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    QTransform page_transform_;
    bool first_page_ = true;
};

}  // namespace hemo
