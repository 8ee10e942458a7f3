// The local voice: how long eSpeak NG takes to speak a word and a whole edit box into memory
// (what the toolbar waits for before the sound starts), and a 20-word dictation rendered to
// WAV as hemo-sheets --dictation-audio does. Prints its figures.

#include "dictation/dictation_audio.h"
#include "dictation/local_voice.h"
#include "support/text/codec.h"

#include <benchmark/benchmark.h>

namespace {

using namespace hemo;

void speak(benchmark::State &state, const char *utf8)
{
    const std::string text = codec::utf8_to_gbk(utf8);
    double seconds = 0;
    for (auto _ : state) {
        const LocalSpeech speech = speak_locally(text, 1);
        seconds = speech.audio.seconds();
        benchmark::DoNotOptimize(speech.audio.samples.data());
    }
    state.counters["audio_s"] = seconds;
}

void BM_SpeakWord(benchmark::State &state)
{
    speak(state, "春天");
}
BENCHMARK(BM_SpeakWord)->Unit(benchmark::kMillisecond);

void BM_SpeakTwentyWords(benchmark::State &state)
{
    speak(state, "春天,夏天,秋天,冬天,山水,日月,花草,树木,小鸟,白云,"
                 "蓝天,大海,高山,河流,太阳,月亮,星星,朋友,老师,同学");
}
BENCHMARK(BM_SpeakTwentyWords)->Unit(benchmark::kMillisecond);

void BM_RenderDictation(benchmark::State &state)
{
    std::vector<std::string> words;
    for (const char *w : {"春天", "夏天", "秋天", "冬天", "山水", "日月", "花草", "树木", "小鸟", "白云",
                          "蓝天", "大海", "高山", "河流", "太阳", "月亮", "星星", "朋友", "老师", "同学"})
        words.push_back(codec::utf8_to_gbk(w));
    double seconds = 0;
    for (auto _ : state) {
        const DictationAudio rendered = render_dictation(words, DictationOptions{});
        seconds = rendered.audio.seconds();
        benchmark::DoNotOptimize(wav_bytes(rendered.audio).size());
    }
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_RenderDictation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
