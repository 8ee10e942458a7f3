#include "copybook/vector_pdf.h"

#include "copybook/page_backgrounds.h"

#include <QDir>
#include <QPdfWriter>

namespace hemo {
namespace {

constexpr int writer_resolution = 300;

QString write_failure(const QString &path, const QString &reason)
{
    return QStringLiteral("导出PDF失败：无法写入文件 %1（%2）").arg(QDir::toNativeSeparators(path), reason);
}

// The page's pixels stretched over the whole sheet, as the raster pages' pictures are.
QTransform page_to_sheet(const QPdfWriter &writer)
{
    const QRectF sheet = writer.pageLayout().fullRect(QPageLayout::Point);
    const qreal device_per_point = writer_resolution / 72.0;
    return QTransform::fromScale(sheet.width() * device_per_point / page_width,
                                 sheet.height() * device_per_point / page_height);
}

}  // namespace

VectorPdf::VectorPdf(const QString &path) : path_(path), file_(path)
{
    // Unbuffered, so a failed write keeps the system's reason (see PdfDocument).
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        failure_ = write_failure(path_, file_.errorString());
        return;
    }
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setCreator(QStringLiteral("禾墨语文学习助手"));
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    writer_->setResolution(writer_resolution);
    page_transform_ = page_to_sheet(*writer_);
}

VectorPdf::~VectorPdf()
{
    // An unfinished document: its temporary file is dropped with file_.
    if (painter_.isActive())
        painter_.end();
}

PdfWriteResult VectorPdf::failure(const QString &reason)
{
    if (failure_.isEmpty())
        failure_ = reason;
    file_.cancelWriting();
    return {false, failure_};
}

PdfWriteResult VectorPdf::add_sheet(const SheetRequest &request)
{
    if (!failure_.isEmpty())
        return {false, failure_};
    for (const PagePainting &paint : sheet_vector_pages(request)) {
        if (first_page_ && !painter_.begin(writer_.get()))
            return failure(write_failure(path_, QStringLiteral("无法开始PDF页面")));
        if (!first_page_)
            writer_->newPage();
        first_page_ = false;
        painter_.setTransform(page_transform_);
        paint(painter_);
    }
    // A failed write shows on the file at once; stop there rather than paint on into nothing.
    if (file_.error() != QFileDevice::NoError)
        return failure(write_failure(path_, file_.errorString()));
    return {true, {}};
}

PdfWriteResult VectorPdf::finish()
{
    if (!failure_.isEmpty())
        return {false, failure_};
    if (first_page_)
        return failure(QStringLiteral("导出PDF失败：没有页面。"));
    painter_.end();
    if (file_.error() != QFileDevice::NoError)
        return failure(write_failure(path_, file_.errorString()));
    if (!file_.commit())
        return failure(write_failure(path_, file_.errorString()));
    return {true, {}};
}

}  // namespace hemo
