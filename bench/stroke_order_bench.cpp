// Figures of stroke order: opening the stroke table, one character's lookup (target ≤ 50 µs),
// one frame of the 笔顺 tab's animation at 400 px (target ≤ 4 ms, for 60 frames a second) and a
// 20-character 笔顺 sheet, raster and vector. Also prints the table's size on disk.

#include "app/strokes/stroke_animation_view.h"
#include "config/folders.h"
#include "copybook/fonts.h"
#include "copybook/sheet_pages.h"
#include "output/vector_pdf.h"
#include "strokes/stroke_animation.h"
#include "strokes/stroke_table.h"
#include "support/text/codec.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString table_path()
{
    return hemo::data_folder() + QStringLiteral("/stroke_order.bin");
}

// Twenty characters of a lesson, several of them of many strokes (the sheet then runs to a
// second page).
hemo::SheetRequest twenty_characters()
{
    hemo::SheetRequest request;
    for (const char *word : {"春", "夏", "秋", "冬", "雪", "霜", "赢", "餐", "鼠", "爽", "飞", "舞", "藏", "蜜",
                             "蜂", "燕", "鹰", "器", "警", "戴"})
        request.words.push_back(hemo::codec::utf8_to_gbk(word));
    request.options.kind = hemo::SheetKind::strokes;
    return request;
}

void open_table(benchmark::State &state)
{
    for (auto _ : state) {
        auto table = hemo::StrokeTable::open(table_path());
        benchmark::DoNotOptimize(table->strokes(U'春')); // the first lookup touches the map
    }
}
BENCHMARK(open_table)->Unit(benchmark::kMicrosecond);

// A character of few strokes and one of many: the lookup decodes every outline and median.
void lookup(benchmark::State &state)
{
    const hemo::StrokeTable *table = hemo::shipped_stroke_table();
    const char32_t character = state.range(0) == 0 ? U'人' : U'赢';
    for (auto _ : state)
        benchmark::DoNotOptimize(table->strokes(character));
}
BENCHMARK(lookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of 赢 (17 strokes) at 400 px, half-way through its tenth stroke, radical lit, onto
// a picture of the kind a widget's backing store is.
void animation_frame(benchmark::State &state)
{
    const hemo::CharacterStrokes strokes = *hemo::shipped_stroke_table()->strokes(U'赢');
    hemo::StrokeAnimation animation;
    animation.reset(strokes);
    for (int i = 0; i < 9; ++i)
        animation.step_forward();
    while (animation.progress() < 0.5)
        animation.advance(1, 1);
    hemo::StrokeFrameStyle style;
    style.highlight_radical = true;
    QImage frame(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        hemo::paint_animation_frame(painter, QRectF(0, 0, 400, 400), QStringLiteral("赢"), &strokes, animation,
                                    style);
    }
}
BENCHMARK(animation_frame)->Unit(benchmark::kMillisecond);

void sheet_raster(benchmark::State &state)
{
    const hemo::SheetRequest request = twenty_characters();
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::compose_sheet_pages(request));
}
BENCHMARK(sheet_raster)->Unit(benchmark::kMillisecond);

void sheet_vector(benchmark::State &state)
{
    const hemo::SheetRequest request = twenty_characters();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("strokes.pdf"));
    for (auto _ : state) {
        hemo::VectorPdf pdf(path);
        pdf.add_sheet(hemo::sheet_vector_pages(request));
        if (!pdf.finish().ok)
            state.SkipWithError("the vector PDF was not written");
    }
    state.counters["pages"] = double(hemo::sheet_vector_pages(request).size());
    state.counters["KB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(sheet_vector)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication application(argc, argv);
    hemo::register_font_substitutions();
    const auto table = hemo::StrokeTable::open(table_path());
    if (!table) {
        std::fprintf(stderr, "no stroke table at %s\n", qPrintable(table_path()));
        return 1;
    }
    std::printf("stroke table: %zu characters, %.2f MB (%lld bytes) on disk\n", table->size(),
                double(QFileInfo(table_path()).size()) / (1024 * 1024), QFileInfo(table_path()).size());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
