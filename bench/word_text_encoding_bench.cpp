// Deciding the encoding of a 64 MB words file (the largest hemo-sheets reads) and converting it
// to GBK: UTF-8, GBK, and UTF-8 with one bad byte at the very end (both readings to the end,
// then refused). Prints the time per file and the rate.

#include "support/text/codec.h"
#include "wordlist/word_text_encoding.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t file_bytes = 64 * 1024 * 1024;

std::string utf8_file()
{
    const std::string line = "统编版|二年级|下册|课文1|1|祖先的摇篮,春天,秋天\n";
    std::string text;
    text.reserve(file_bytes + line.size());
    while (text.size() + line.size() <= file_bytes)
        text += line;
    return text;
}

void run(benchmark::State &state, const std::string &bytes)
{
    for (auto _ : state) {
        const hemo::WordTextReading reading = hemo::read_word_text(bytes);
        benchmark::DoNotOptimize(reading.gbk.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void Utf8File(benchmark::State &state)
{
    static const std::string bytes = utf8_file();
    run(state, bytes);
}

void GbkFile(benchmark::State &state)
{
    static const std::string bytes = hemo::codec::utf8_to_gbk(utf8_file());
    run(state, bytes);
}

void Utf8FileWithABadLastByte(benchmark::State &state)
{
    static const std::string bytes = utf8_file() + "\xA0";
    run(state, bytes);
}

}  // namespace

BENCHMARK(Utf8File)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GbkFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Utf8FileWithABadLastByte)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
