// What a print job costs: two sheets of 25 words with page 2 (4 pages) printed as one job, the
// former way (each page a 3508 x 2480 picture drawn into the printable area) and as vector
// pages. Printed to Qt's PDF printer (the very file Qt hands to CUPS) and, when a CUPS scheduler
// of the tests' own can run here (as root), to its cups-pdf queue. Prints the spool size per page
// and the time from the print call until the job is handed over (the median of the rounds).
//
//   print_spool_bench [rounds]

#include "common/offline_sheets.h"
#include "common/private_cups.h"
#include "copybook/fonts.h"
#include "copybook/sheet_pages.h"
#include "output/page_printer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace hemo;

namespace {

std::vector<SheetRequest> two_sheets()
{
    const QString text = QStringLiteral("春天,夏天,秋天,冬天,太阳,月亮,星星,森林,河流,朋友,老师,学习,快乐,我们,祖国,"
                                        "山水,花朵,小鸟,大海,白云,田野,风雨,雪花,草地,树叶");
    return test::sheets_with_offline_meanings(text.split(u','));
}

// The former way: every page a picture, stretched into the printable area.
void print_pictures(QPrinter &printer, const std::vector<QImage> &pictures)
{
    QPainter painter(&printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (i > 0)
            printer.newPage();
        const QRect area = painter.viewport();
        painter.drawImage(QRect(area.topLeft(), pictures[i].size().scaled(area.size(), Qt::KeepAspectRatio)),
                          pictures[i]);
    }
}

struct Figures {
    double median_ms = 0;
    qint64 bytes = 0;
};

// `print` sets up the printer and prints one job; `bytes` weighs what it sent.
Figures measure(int rounds, const std::function<void(QPrinter &)> &aim, const std::function<void(QPrinter &)> &print,
                const std::function<qint64()> &bytes)
{
    std::vector<double> times;
    qint64 sent = 0;
    for (int round = 0; round < rounds; ++round) {
        QPrinter printer(QPrinter::HighResolution);
        aim(printer);
        prepare_printer(printer);
        QElapsedTimer timer;
        timer.start();
        print(printer);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        sent = bytes();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], sent};
}

void report(const char *target, const char *way, const Figures &figures, size_t pages)
{
    std::printf("%-28s %-9s %10.1f KB/page %10.0f ms to hand over (%zu pages)\n", target, way,
                double(figures.bytes) / 1024 / double(pages), figures.median_ms, pages);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    register_font_substitutions();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    // CUPS's client library takes the scheduler's address once, at its first use: the private
    // scheduler runs before any printer is made.
    std::optional<test::PrivateCups> cups;
    QString queue, no_queue = test::PrivateCups::unavailable();
    if (no_queue.isEmpty()) {
        cups.emplace();
        no_queue = cups->start();
        if (no_queue.isEmpty())
            queue = cups->add_pdf_queue();
    }

    const std::vector<SheetRequest> sheets = two_sheets();
    std::vector<PagePainting> paintings;
    std::vector<QImage> pictures;  // as the preview holds them, composed before the click
    for (const SheetRequest &sheet : sheets) {
        for (PagePainting &page : sheet_vector_pages(sheet))
            paintings.push_back(std::move(page));
        for (QImage &page : compose_sheet_pages(sheet))
            pictures.push_back(std::move(page));
    }
    const auto as_pictures = [&](QPrinter &printer) { print_pictures(printer, pictures); };
    const auto as_vectors = [&](QPrinter &printer) {
        if (const QString failure = print_pages(printer, paintings); !failure.isEmpty())
            std::printf("%s\n", qPrintable(failure));
    };

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("job.pdf"));
    const auto to_file = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    };
    const auto file_size = [&] { return QFileInfo(file).size(); };
    report("PDF printer (Qt's spool)", "pictures", measure(rounds, to_file, as_pictures, file_size), pictures.size());
    report("PDF printer (Qt's spool)", "vectors", measure(rounds, to_file, as_vectors, file_size), paintings.size());

    if (queue.isEmpty()) {
        std::printf("no CUPS queue: %s\n", qPrintable(no_queue));
        return 0;
    }
    int job = 0;
    const auto to_queue = [&](QPrinter &printer) { printer.setPrinterName(queue); };
    const auto job_size = [&] { return cups->job_size(++job).value_or(0); };
    report("cups-pdf queue (spool file)", "pictures", measure(rounds, to_queue, as_pictures, job_size), pictures.size());
    report("cups-pdf queue (spool file)", "vectors", measure(rounds, to_queue, as_vectors, job_size), paintings.size());
    // The printer's own work is not timed, but it must end before the scheduler stops.
    cups->wait_for_jobs(2 * rounds);
    return 0;
}
