#include "pinyin/table.h"
#include "support/text/codec.h"
#include "support/text/gbk_text.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A full copybook page: twenty words of one to four characters, as a lesson's list has them.
std::vector<std::string> page_words()
{
    const char *words[] = {"春天", "花朵", "小鸟", "飞翔", "长城", "银行", "快乐", "学习",
                           "我们", "祖国", "太阳", "月亮", "星星", "森林", "河流", "一丝不苟",
                           "鸟语花香", "山", "水", "朋友"};
    std::vector<std::string> page;
    for (const char *word : words)
        page.push_back(hemo::codec::utf8_to_gbk(word));
    return page;
}

// What the copybook page spends on pinyin: one pinyin_of_word per word.
void page_of_pinyin_lines(benchmark::State &state)
{
    const std::vector<std::string> page = page_words();
    benchmark::DoNotOptimize(hemo::pinyin_of_word(page.front()));  // the index is built once, before timing
    for (auto _ : state)
        for (const std::string &word : page)
            benchmark::DoNotOptimize(hemo::pinyin_of_word(word));
}
BENCHMARK(page_of_pinyin_lines)->Unit(benchmark::kMicrosecond);

// The same page looked up by scanning the table for every character, for comparison.
void page_by_table_search(benchmark::State &state)
{
    const std::vector<std::string> page = page_words();
    for (auto _ : state)
        for (const std::string &word : page)
            for (size_t i = 0; i < word.size(); i += hemo::gbk_char_length(word, i))
                benchmark::DoNotOptimize(
                    hemo::pinyin_of_char(hemo::pinyin_table(), word.substr(i, hemo::gbk_char_length(word, i)), ","));
}
BENCHMARK(page_by_table_search)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
