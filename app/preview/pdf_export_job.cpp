/*
 * Runs one PDF export at a time on its own thread. start hands the sheets to a worker, which
 * counts the pages, then paints, encodes and adds them one by one, posting progress and finally
 * the result to the receiver. The stop flag, set only by the destructor, is checked before each
 * page and before the result is posted. running_ is set by start and cleared only inside the
 * posted result, so a second start before the result is delivered does nothing.
 */
#include "app/preview/pdf_export_job.h"

#include "app/common/post_to_receiver.h"
#include "output/page_image.h"
#include "output/pdf_export.h"

namespace hemo {

PdfExportJob::~PdfExportJob()
{
    // Set before joining, so the worker quits at its next check instead of writing the remaining
    // pages.
    stop_.store(true);
    if (worker_.joinable())
        worker_.join();
}

void PdfExportJob::start(std::vector<SheetRequest> sheets, QString path, QObject *receiver, Progress progress,
                         Done done)
{
    if (running_)
        return;
    // Assigning a new thread over a joinable std::thread would terminate the program, so the
    // finished worker is joined first.
    if (worker_.joinable())
        worker_.join();  // the last export, which has handed over its result
    running_ = true;
    worker_ = std::thread([this, sheets = std::move(sheets), path = std::move(path),
                           receiver = QPointer<QObject>(receiver), progress = std::move(progress),
                           done = std::move(done)]() mutable {
        // Runs on the worker; each report posts its own copy of the counts, and a receiver that
        // has gone drops it.
        const auto report = [&](int finished, int total) {
            post_to(receiver, [progress, finished, total] { progress(finished, total); });
        };
        PdfWriteResult result = write(sheets, path, report);
        // Stopped: the destructor is waiting in join, and a posted call would reach a destroyed
        // job.
        if (stop_.load())
            return;
        // The receiver owns this job, so while it exists the job does too.
        post_to(receiver, [this, done = std::move(done), result = std::move(result)]() mutable {
            running_ = false;
            done(std::move(result));
        });
    });
}

PdfWriteResult PdfExportJob::write(const std::vector<SheetRequest> &sheets, const QString &path,
                                   const std::function<void(int, int)> &report)
{
    if (PdfWriteResult folder = make_folder_for(path); !folder.ok)
        return folder;
    int total = 0, finished = 0;
    for (const SheetRequest &sheet : sheets)
        total += sheet_page_count(sheet);
    PdfDocument document(path);
    for (const SheetRequest &sheet : sheets) {
        for (const PagePainting &page : sheet_vector_pages(sheet)) {
            // Stopped part-way: the result carries no message, and it is never posted anyway.
            if (stop_.load())
                return {false, {}};
            // Only this page's picture lives, and only until it is encoded.
            const QByteArray jpeg = page_to_jpeg(render_page(page, page_dpi));
            if (jpeg.isEmpty())
                return {false, QStringLiteral("导出PDF失败：第%1页无法编码为JPEG").arg(finished + 1)};
            if (PdfWriteResult added = document.add_page(jpeg); !added.ok)
                return added;
            // Counts pages added: for two sheets of 3 and 2 pages, the reports run 1/5 to 5/5.
            report(++finished, total);
        }
    }
    return document.finish();
}

}  // namespace hemo
