// Page export's image round: a composed 3508 x 2480 page picture, handed over as 24-bit bitmap
// bytes, loaded into an ImageObject and encoded as JPEG at quality 60. Prints the median time,
// the JPEG size and the peak memory one round adds. On a busy machine read the CPU column.

#include "support/image/object.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A page like the copybook's: ruled cells, black characters, grey tracing copies.
QImage make_page()
{
    QImage page(3508, 2480, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font;
    font.setPixelSize(107);
    painter.setFont(font);
    for (int row = 0; row < 16; ++row) {
        for (int cell = 0; cell < 24; ++cell) {
            const QRect box(100 + cell * 139, 120 + row * 139, 130, 130);
            painter.setPen(QColor(120, 200, 120));
            painter.drawRect(box);
            painter.drawLine(box.center().x(), box.top(), box.center().x(), box.bottom());
            painter.setPen(cell < 2 ? QColor(Qt::black) : QColor(178, 178, 166));
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("春天"));
        }
    }
    return page;
}

QByteArray page_bytes()
{
    static const QByteArray bytes = [] {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        make_page().save(&buffer, "BMP");
        return out;
    }();
    return bytes;
}

QByteArray one_round(const QByteArray &bytes)
{
    hemo::ImageObject image;
    image.load_bytes(bytes);
    return image.encode(hemo::image_format_jpeg, 60);
}

void BM_PageToJpeg(benchmark::State &state)
{
    const QByteArray bytes = page_bytes();
    qsizetype out_bytes = 0;
    for (auto _ : state) {
        const QByteArray jpeg = one_round(bytes);
        out_bytes = jpeg.size();
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["input_bytes"] = double(bytes.size());
    state.counters["jpeg_bytes"] = double(out_bytes);
}
BENCHMARK(BM_PageToJpeg)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

// The JPEG encoding alone, of the page already loaded: what the round costs beyond it is loading.
void BM_JpegEncodingAlone(benchmark::State &state)
{
    hemo::ImageObject image;
    image.load_bytes(page_bytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(image.encode(hemo::image_format_jpeg, 60).data());
}
BENCHMARK(BM_JpegEncodingAlone)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

// Resident-set high-water mark in kB, from the kernel's process status.
long peak_kb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Writing 5 to clear_refs resets the high-water mark to the current resident size (Linux).
bool reset_peak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void print_round_memory()
{
    const QByteArray bytes = page_bytes();
    one_round(bytes);  // load the plugins first, so only the round's own memory counts
    if (!reset_peak()) {
        std::printf("peak memory of one round: not measurable here\n");
        return;
    }
    const long before = peak_kb();
    const QByteArray jpeg = one_round(bytes);
    const long after = peak_kb();
    std::printf("input %lld bytes, JPEG %lld bytes; peak memory of one round: +%.1f MB over the input\n",
                static_cast<long long>(bytes.size()), static_cast<long long>(jpeg.size()),
                double(after - before) / 1024.0);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    print_round_memory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
