// Word-level pinyin: loading the built-in phrase table, and the pinyin lines of a full page.

#include "pinyin/phrases.h"
#include "pinyin/words.h"
#include "support/text/codec.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

namespace {

// Bytes in use on the heap: what a table built between two readings holds (glibc only, which
// is all a benchmark needs).
double heap_in_use()
{
    return double(mallinfo2().uordblks);
}

// Once per start of the program, on the worker that composes the first page.
void load_phrase_table(benchmark::State &state)
{
    double held = 0;
    for (auto _ : state) {
        const double before = heap_in_use();
        const hemo::PhraseTable table(hemo::built_in_phrase_table());
        held = heap_in_use() - before;
        benchmark::DoNotOptimize(table.size());
    }
    state.counters["heap_MB"] = held / 1e6;
    state.counters["words"] = double(hemo::PhraseTable(hemo::built_in_phrase_table()).size());
}
BENCHMARK(load_phrase_table)->Unit(benchmark::kMillisecond);

// A full copybook page: twenty words of one to four characters, as a lesson's list has them.
void page_of_word_pinyin(benchmark::State &state)
{
    const char *words[] = {"春天", "花朵", "小鸟", "飞翔", "长城", "银行", "快乐", "学习",
                           "我们", "祖国", "太阳", "一会儿", "星星", "森林", "河流", "一丝不苟",
                           "鸟语花香", "行", "不来", "朋友"};
    std::vector<std::string> page;
    for (const char *word : words)
        page.push_back(hemo::codec::utf8_to_gbk(word));
    benchmark::DoNotOptimize(hemo::pinyin_line_of_word(page.front()));  // the table loads once, before timing
    for (auto _ : state)
        for (const std::string &word : page)
            benchmark::DoNotOptimize(hemo::pinyin_line_of_word(word));
}
BENCHMARK(page_of_word_pinyin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
