// Figures of page 2, the meaning page:
// - parsing one 1 MB one-line dictionary page;
// - composing page 2 (rich-text layout and painting) from twenty entries;
// - 20 words looked up against a loopback service answering each after 200 ms, side by side;
// - the same 20 words all in the meaning cache;
// - the preview: page 1 and page 2 shown, against the slow service, from the cache, against a
//   service taking 5 s an answer (past nothing: the deadline is 8 s) and with the service down;
// - the offline entry: loading its tables on first use, then one entry of a two-character word.

#include "app/preview/preview_window.h"
#include "common/fake_dictionary.h"
#include "common/wait_until.h"
#include "copybook/print_request.h"
#include "meaning/common_words.h"
#include "meaning/meaning_lookups.h"
#include "meaning/meaning_page.h"
#include "meaning/meaning_parser.h"
#include "meaning/meaning_source.h"
#include "meaning/offline_entry.h"
#include "output/page_painting.h"
#include "support/text/codec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace std::chrono_literals;

// The offline entry's tables (组词, character facts, pinyin) are read on first use: that first
// call alone (the 组词 table by itself first), then an entry with every table loaded.
void common_words_first_use(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::common_words(U'春'));
}
BENCHMARK(common_words_first_use)->Unit(benchmark::kMillisecond)->Iterations(1);

void offline_entry_first_use(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::offline_meaning(hemo::codec::utf8_to_gbk("绿色")));
}
BENCHMARK(offline_entry_first_use)->Unit(benchmark::kMillisecond)->Iterations(1);

void offline_entry(benchmark::State &state)
{
    const std::string word = hemo::codec::utf8_to_gbk("春天");
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::offline_meaning(word));
}
BENCHMARK(offline_entry)->Unit(benchmark::kMicrosecond);

std::string one_line_page()
{
    std::string page = "<html><body>";
    while (page.size() < 1'000'000)
        page += "<a href=\"/zici/s?wd=x&cf=antonym&ptype=term\">\xE5\x8F\x8D</a>";  // 反
    page += "<a href=\"/zici/s?wd=s&cf=synonym&ptype=term\">\xE7\x94\xB2</a>";    // 甲
    return page;
}

void parse_one_line_page(benchmark::State &state)
{
    const std::string page = one_line_page();
    const std::string word = hemo::codec::utf8_to_gbk("词");
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::parse_meaning_page(word, page));
}
BENCHMARK(parse_one_line_page)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

std::vector<std::string> twenty_words()
{
    const char *words[] = {"春天", "花朵", "小鸟", "飞翔", "长城", "银行", "快乐", "学习", "我们", "祖国",
                           "太阳", "月亮", "星星", "森林", "河流", "大海", "鸟语", "山水", "朋友", "老师"};
    std::vector<std::string> result;
    for (const char *word : words)
        result.push_back(hemo::codec::utf8_to_gbk(word));
    return result;
}

void compose_page_two(benchmark::State &state)
{
    std::vector<hemo::MeaningAnswer> answers;
    for (const std::string &word : twenty_words())
        answers.push_back({hemo::parse_meaning_page(word, hemo::test::meaning_fixture("data_two_readings.html")), true, {}});
    const hemo::MeaningTexts texts = hemo::meaning_texts(answers);
    for (auto _ : state)
        benchmark::DoNotOptimize(hemo::compose_meaning_page(texts.meanings_left, texts.meanings_right));
}
BENCHMARK(compose_page_two)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Page 2 painted as the preview paints it after a zoom step: the whole page at the opening
// size (964 x 682), and one 512 px tile at about four times that.
void paint_page_two_in_preview(benchmark::State &state)
{
    std::vector<hemo::MeaningAnswer> answers;
    for (const std::string &word : twenty_words())
        answers.push_back({hemo::parse_meaning_page(word, hemo::test::meaning_fixture("data_two_readings.html")), true, {}});
    const hemo::MeaningTexts texts = hemo::meaning_texts(answers);
    const bool tile = state.range(0) == 1;
    const double scale = (tile ? 4.3 : 1.0) * 964 / hemo::page_width;
    QImage picture(tile ? QSize(512, 512) : QSize(964, 682), QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.scale(scale, scale);
        hemo::paint_meaning_page(painter, texts.meanings_left, texts.meanings_right);
    }
}
BENCHMARK(paint_page_two_in_preview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The service as a benchmark meets it: 0 answering each word after 200 ms, 1 the same with
// every word in the cache, 2 answering after 5 s, 3 down (nothing listens at its address).
enum class Service { slow = 0, cached = 1, very_slow = 2, down = 3 };

// A dictionary and lookup options over it with a cache of their own: holding every word when
// cached, switched off otherwise.
struct SlowDictionary {
    hemo::test::FakeDictionary dictionary;
    QTemporaryDir folder;
    hemo::MeaningOptions options;

    explicit SlowDictionary(Service service)
    {
        dictionary.delay_all(service == Service::very_slow ? 5000ms : 200ms);
        options.service.base_url = dictionary.base_url();
        options.cache_path = folder.filePath(QStringLiteral("meanings.sqlite"));
        if (service == Service::cached)
            hemo::look_up_meanings(twenty_words(), options);  // fills the cache
        else
            options.cache_days = 0;
        if (service == Service::down)
            options.service.base_url = "http://127.0.0.1:9";  // the discard port: nothing listens there
    }
};

// Lookups and page 2, as the preview does them after page 1: range 0 against the slow service,
// range 1 from a cache that holds every word.
void page_two_ready(benchmark::State &state)
{
    SlowDictionary slow(Service(state.range(0)));
    const hemo::MeaningOptions &options = slow.options;
    for (auto _ : state) {
        const hemo::MeaningTexts texts = hemo::meaning_texts(hemo::look_up_meanings(twenty_words(), options));
        benchmark::DoNotOptimize(hemo::compose_meaning_page(texts.meanings_left, texts.meanings_right));
    }
}
BENCHMARK(page_two_ready)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The preview as the user sees it: milliseconds from opening to page 1 and to page 2 shown,
// for each Service (range 0 to 3). Figures in the counters; the iteration time is the time to page 2.
void preview_pages_shown(benchmark::State &state)
{
    SlowDictionary slow(Service(state.range(0)));
    hemo::PreviewSession session;
    session.meanings = &slow.options;
    hemo::PrintRequest request;
    request.print_words = twenty_words();
    request.export_name = "bench";
    request.options.tracing = request.options.show_pinyin = request.lookup_meanings = true;
    double page1_total = 0, page2_total = 0, after_total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 page1 = -1, page2 = -1;
        hemo::PreviewWindow window(request, nullptr, &session);
        QObject::connect(&window, &hemo::PreviewWindow::page1_shown, [&] { page1 = clock.elapsed(); });
        QObject::connect(&window, &hemo::PreviewWindow::page2_shown, [&] { page2 = clock.elapsed(); });
        hemo::test::wait_until([&] { return page1 >= 0 && page2 >= 0; });
        state.SetIterationTime(double(page2) / 1000);
        page1_total += double(page1);
        page2_total += double(page2);
        after_total += double(std::max<qint64>(0, page2 - page1));
    }
    const double n = double(state.iterations());
    state.counters["page1_ms"] = page1_total / n;
    state.counters["page2_ms"] = page2_total / n;
    state.counters["page2_after_page1_ms"] = after_total / n;
}
BENCHMARK(preview_pages_shown)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();



}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
