// Figures of page 1: composing a full copybook page, and the picture the preview paints of it at
// its box's size. Run with --save-pages=DIR to also write the page and its preview picture as PNG.

#include "copybook/copybook_anchors.h"
#include "copybook/copybook_page.h"
#include "copybook/glyph_stamps.h"
#include "support/text/codec.h"
#include "copybook/fonts.h"
#include "output/page_image.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

// Twenty two-character words, as the target page has them.
hemo::CopybookInput full_page()
{
    // Each word is passed through utf8_to_gbk before it is stored, and page_characters turns it
    // back into a QString with gbk_to_qstring before drawing.
    const char *words[] = {"春天", "花朵", "小鸟", "飞翔", "长城", "银行", "快乐", "学习", "我们", "祖国",
                           "太阳", "月亮", "星星", "森林", "河流", "大海", "鸟语", "山水", "朋友", "老师"};
    hemo::CopybookInput input;
    for (const char *word : words)
        input.words.push_back(hemo::codec::utf8_to_gbk(word));
    // With both tracing and show_pinyin set, every benchmark that uses this input composes the
    // page with both of those options on.
    input.options.tracing = true;
    input.options.show_pinyin = true;
    return input;
}

void compose_full_page(benchmark::State &state)
{
    // The input is built once, before the timing loop, so each iteration measures only
    // compose_copybook_page.
    const hemo::CopybookInput input = full_page();
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::compose_copybook_page(input));
}
// There are 15 repetitions, and only their aggregates (mean, median, standard deviation) are
// reported.
BENCHMARK(compose_full_page)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

// The characters alone, on a page allocated once: drawn one drawText at a time (range 0) or
// stamped from glyphs rendered once (range 1).
void page_characters(benchmark::State &state)
{
    const hemo::CopybookInput input = full_page();
    const QFont font = hemo::copybook_character_font();
    const qreal ascent = QFontMetricsF(font).ascent();
    const bool stamped = state.range(0) == 1;
    // The page is allocated and filled once, outside the loop, so each iteration paints over the
    // same pixels and the allocation is never timed.
    QImage page(3508, 2480, QImage::Format_RGB32);
    page.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&page);
        painter.setFont(font);
        // The stamps are built inside the loop, so their construction, and whatever glyph
        // rendering it does, counts in each iteration of range 1.
        hemo::GlyphStamps stamps(font);
        for (size_t row = 0; row < input.words.size(); ++row) {
            const QString word = hemo::codec::gbk_to_qstring(input.words[row]);
            // The anchor is looked up by row, so character_anchors() must hold at least as many
            // points as there are words (20 here).
            const QPoint anchor = hemo::character_anchors()[row];
            // Each row has 12 cells, 139 px apart, and cell % 2 alternates the word's two
            // characters. For 春天 that gives black 春 at x, black 天 at x + 139, then grey 春 at x +
            // 278, and so on.
            for (int cell = 0; cell < 12; ++cell) {
                const QColor colour = cell < 2 ? QColor(Qt::black) : QColor(178, 178, 166);
                const QPoint corner(anchor.x() + cell * 139, anchor.y());
                if (stamped) {
                    stamps.draw(painter, corner, word.mid(cell % 2, 1), colour);
                } else {
                    painter.setPen(colour);
                    // drawText positions text by its baseline, so ascent is added to make the
                    // corner the top of the line rather than its baseline.
                    painter.drawText(QPointF(corner.x(), corner.y() + ascent), word.mid(cell % 2, 1));
                }
            }
        }
    }
}
// Arg(0) and Arg(1) become two separate runs, one for each drawing method.
BENCHMARK(page_characters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

QImage preview_of_page(QSize box)
{
    const hemo::CopybookInput input = full_page();
    return hemo::render_page_area([&input](QPainter &painter) { hemo::paint_copybook_vector_page(painter, input); },
                                  box, QRect(QPoint(), box), 1.0);
}

void preview_picture(benchmark::State &state)
{
    // Both argument pairs keep roughly the page's proportions: 964 / 682 ≈ 1.413 and 1387 / 981 ≈
    // 1.414, against 3508 / 2480 ≈ 1.415.
    const QSize box(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(preview_of_page(box));
}
BENCHMARK(preview_picture)->Args({964, 682})->Args({1387, 981})->Unit(benchmark::kMillisecond)
    ->Repetitions(15)->ReportAggregatesOnly(true);

void save_pages(const QString &folder)
{
    QDir().mkpath(folder);
    const QImage page = hemo::compose_copybook_page(full_page()).picture;
    page.save(folder + QStringLiteral("/copybook_page.png"));
    // This uses the same 964 x 682 box as the first preview_picture run, so the saved file shows
    // what that run paints.
    preview_of_page(QSize(964, 682)).save(folder + QStringLiteral("/copybook_preview.png"));
}

}  // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set only when the caller has not chosen one, which lets the
    // program run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication application(argc, argv);
    // Font substitutions are registered before any page is composed, including the pages
    // save_pages writes.
    hemo::register_font_substitutions();
    // The prefix "--save-pages=" is 13 characters, so argv[i] + 13 is the folder:
    // "--save-pages=out" saves into "out".
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--save-pages=", 13) == 0)
            save_pages(QString::fromLocal8Bit(argv[i] + 13));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // This runs after every benchmark, so ru_maxrss is the peak for the whole run, save_pages
    // included. On Linux it is in kilobytes, hence dividing by 1024 to get MB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (max resident set): %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
