#pragma once
// The preview's PDF export on a worker thread: every page of every sheet painted at 300 dpi,
// one at a time, encoded as JPEG and streamed into the file, so memory stays flat however many
// sheets. Progress and the result go to the window's thread by queued calls, dropped if the
// receiver has gone. Destroying the job stops it before its next page and waits for it; the
// unfinished file is then left out (PdfDocument writes whole or not at all).

#include "copybook/sheet_pages.h"
#include "output/pdf_writer.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace hemo {

class PdfExportJob {
public:
    PdfExportJob() = default;
    PdfExportJob(const PdfExportJob &) = delete;
    PdfExportJob &operator=(const PdfExportJob &) = delete;
    ~PdfExportJob();

    using Progress = std::function<void(int done, int total)>;
    using Done = std::function<void(PdfWriteResult result)>;

    // Starts when nothing runs; `progress` after each page and `done` run on the application's
    // thread unless `receiver`, which owns this job, is destroyed first.
    void start(std::vector<SheetRequest> sheets, QString path, QObject *receiver, Progress progress, Done done);
    bool running() const { return running_; }

private:
    PdfWriteResult write(const std::vector<SheetRequest> &sheets, const QString &path,
                         const std::function<void(int, int)> &report);

    bool running_ = false;
    std::atomic<bool> stop_ = false;
    std::thread worker_;
};

}  // namespace hemo
