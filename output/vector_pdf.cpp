/*
 * Paints sheets into a PDF through QPdfWriter, which writes into gathered_ rather than straight to
 * the WholeFile; each add_sheet paints its pages and then hands the gathered bytes on. The painter
 * starts on the first page and ends in finish, or in the destructor when finish never ran.
 */
#include "output/vector_pdf.h"

#include <QPdfWriter>

namespace hemo {
namespace {

constexpr int writer_resolution = 300;

// The page's pixels stretched over the whole sheet, as the raster pages' pictures are.
QTransform page_to_sheet(const QPdfWriter &writer)
{
    const QRectF sheet = writer.pageLayout().fullRect(QPageLayout::Point);
    // With the sheet about 841.89 x 595.28 points, 300/72 gives about 3508 x 2480 device units, so
    // a 3508 x 2480 page is scaled by almost exactly 1 on both axes.
    const qreal device_per_point = writer_resolution / 72.0;
    return QTransform::fromScale(sheet.width() * device_per_point / page_width,
                                 sheet.height() * device_per_point / page_height);
}

}  // namespace

VectorPdf::VectorPdf(const QString &path) : file_(path)
{
    if (!file_.open_for_writing())
        return;
    writer_ = std::make_unique<QPdfWriter>(&gathered_);
    writer_->setCreator(QStringLiteral("禾墨语文学习助手"));
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    writer_->setResolution(writer_resolution);
    page_transform_ = page_to_sheet(*writer_);
}

VectorPdf::~VectorPdf()
{
    // An unfinished document: the engine writes its tail, and the temporary file is dropped.
    if (painter_.isActive()) {
        file_.fail(QStringLiteral("导出PDF失败：未完成。"));
        painter_.end();
    }
}

PdfWriteResult VectorPdf::result() const
{
    return {!file_.failed(), file_.failure()};
}

PdfWriteResult VectorPdf::add_sheet(const std::vector<PagePainting> &pages)
{
    if (file_.failed())
        return result();
    for (const PagePainting &paint : pages) {
        // The painter starts only on the very first page, and begin() opens that page itself, so
        // only later pages call newPage().
        if (first_page_ && !painter_.begin(writer_.get())) {
            file_.fail(QStringLiteral("导出PDF失败：无法开始PDF页面。"));
            return result();
        }
        if (!first_page_)
            writer_->newPage();
        first_page_ = false;
        // Set for every page, so whatever transform one painting leaves behind never carries into
        // the next.
        painter_.setTransform(page_transform_);
        paint(painter_);
    }
    gathered_.hand_on();
    return result();
}

PdfWriteResult VectorPdf::finish()
{
    if (first_page_)
        file_.fail(QStringLiteral("导出PDF失败：没有页面。"));
    if (painter_.isActive())
        painter_.end();
    gathered_.hand_on();
    file_.commit();
    return result();
}

}  // namespace hemo
