#pragma once
// Sheets as vector pages in one PDF: the grid as lines, the words as text in the embedded fonts
// (subsets), A4 landscape with the page's 3508 x 2480 pixel coordinates mapped onto the sheet.
// Pages stream to the file as they are painted.

#include "output/gathered_writes.h"
#include "output/page_painting.h"
#include "output/pdf_writer.h"
#include "output/whole_file.h"

#include <QPainter>
#include <QString>

#include <memory>
#include <vector>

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

    // The pages of one sheet, in order.
    PdfWriteResult add_sheet(const std::vector<PagePainting> &pages);
    PdfWriteResult finish();

private:
    PdfWriteResult result() const;

    WholeFile file_;
    GatheredWrites gathered_{file_};  // what the engine writes, handed on a sheet at a time
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    QTransform page_transform_;
    bool first_page_ = true;
};

}  // namespace hemo
