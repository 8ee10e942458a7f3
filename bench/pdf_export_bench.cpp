// Export of a two-page document (copybook page and meaning page), and hemo-sheets composing
// 200 words into 10 sheets in one PDF, as a whole process.

#include "copybook/fonts.h"
#include "copybook/sheet_pages.h"
#include "output/pdf_export.h"
#include "support/text/codec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

// Character i is paired with character (i + 7) % 20. For example, i = 0 gives 春月, and i = 13 wraps
// around to give 你春.
std::vector<std::string> twenty_words()
{
    std::vector<std::string> words;
    const QString characters = QStringLiteral("春夏秋冬山水日月花草天地人你我他大小多少");
    for (int i = 0; i < 20; ++i)
        words.push_back(hemo::codec::qstring_to_gbk(characters.mid(i, 1) + characters.mid((i + 7) % 20, 1)));
    return words;
}

// who is RUSAGE_SELF or RUSAGE_CHILDREN. On Linux ru_maxrss is in KiB, which is why callers divide
// by 1024.
long peak_rss_kib(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

void export_two_pages(benchmark::State &state)
{
    // The pages are composed once, before the loop, so only export_pages_to_pdf is timed.
    const std::vector<QImage> pages = hemo::compose_sheet_pages({twenty_words(), {}, true});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::export_pages_to_pdf(pages, path).ok);
    // Every iteration writes to the same path, so this is the size of the last exported file.
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    // RUSAGE_SELF reports the peak over the process's whole life, so this figure also covers any
    // benchmarks that ran earlier.
    state.counters["process_peak_MB"] = double(peak_rss_kib(RUSAGE_SELF)) / 1024;
}
BENCHMARK(export_two_pages)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The steps of one page's export, to see where the time goes.
void page_picture_bytes_step(benchmark::State &state)
{
    // Indexing [0] requires compose_sheet_pages to return at least one page.
    const QImage page = hemo::compose_sheet_pages({twenty_words(), {}, false})[0];
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::page_picture_bytes(page));
}
BENCHMARK(page_picture_bytes_step)->Unit(benchmark::kMillisecond)->UseRealTime();

void picture_bytes_to_jpeg_step(benchmark::State &state)
{
    // The bytes are made once, outside the loop, so only their conversion to JPEG is timed.
    const QByteArray bytes = hemo::page_picture_bytes(hemo::compose_sheet_pages({twenty_words(), {}, false})[0]);
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::picture_bytes_to_jpeg(bytes));
}
BENCHMARK(picture_bytes_to_jpeg_step)->Unit(benchmark::kMillisecond)->UseRealTime();

// The export's path today: the same JPEG bytes straight from the page.
void page_to_jpeg_step(benchmark::State &state)
{
    const QImage page = hemo::compose_sheet_pages({twenty_words(), {}, false})[0];
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::page_to_jpeg(page));
}
BENCHMARK(page_to_jpeg_step)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sheet's page composed into a worker's reused canvas, as hemo-sheets --raster does.
void reused_canvas_compose_step(benchmark::State &state)
{
    hemo::RasterSheetCanvas canvas;
    const hemo::SheetRequest request{twenty_words(), {}, false};
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.compose(request).size());
}
BENCHMARK(reused_canvas_compose_step)->Unit(benchmark::kMillisecond)->UseRealTime();

void pdf_document_step(benchmark::State &state)
{
    // The JPEGs are encoded once, outside the loop, so each iteration times only writing the PDF.
    const std::vector<QByteArray> jpegs = hemo::pages_to_jpeg(hemo::compose_sheet_pages({twenty_words(), {}, true}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::write_pdf_from_pictures(jpegs, path).ok);
}
BENCHMARK(pdf_document_step)->Unit(benchmark::kMillisecond)->UseRealTime();

void sheets_tool_200_words(benchmark::State &state)
{
    QStringList words;
    const QString characters = QStringLiteral("春夏秋冬山水日月花草天地人你我他大小多少");
    // The first character is i % 20 and the second is (i / 20 + i) % 20, so each block of 20 words
    // shifts its partner by one more place. For example, i = 25 gives 水日 and i = 0 gives 春春.
    for (int i = 0; i < 200; ++i)
        words << characters.mid(i % 20, 1) + characters.mid((i / 20 + i) % 20, 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("200.pdf"));
    for (auto _ : state) {
        QProcess tool;
        // HEMO_BIN_DIR is joined to the literal at compile time, and the tool receives all 200
        // words as a single comma-separated --words argument.
        tool.start(QStringLiteral(HEMO_BIN_DIR "/hemo-sheets"),
                   {QStringLiteral("--words"), words.join(QLatin1Char(',')), QStringLiteral("--pdf"), pdf});
        // The wait is capped at 120000 ms, and each iteration's time includes starting and ending
        // the process.
        tool.waitForFinished(120000);
    }
    state.counters["file_MB"] = double(QFileInfo(pdf).size()) / 1e6;
    // RUSAGE_CHILDREN reports the largest peak among the finished children, that is, the largest
    // single hemo-sheets run.
    state.counters["tool_peak_MB"] = double(peak_rss_kib(RUSAGE_CHILDREN)) / 1024;
}
// Three iterations in each of three repetitions launch the tool nine times in all.
BENCHMARK(sheets_tool_200_words)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    // Unlike the other benchmarks, this one always forces the offscreen platform, overriding any
    // QT_QPA_PLATFORM already set.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    hemo::register_font_substitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
