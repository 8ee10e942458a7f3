#include "dictation/local_voice.h"

#include "support/text/codec.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <mutex>

namespace hemo {
namespace {

// Debian's eSpeak NG 1.51 reads Chinese characters through their pinyin; with the plain "cmn"
// voice that pinyin is read by English rules ("chun1" as "chun one"). The "latin as pinyin"
// variant of the same Mandarin voice speaks it as Mandarin. The plain voice is the fallback.
constexpr const char *voice_names[] = {"cmn-latn-pinyin", "cmn"};

struct Engine {
    std::mutex mutex;  // held for every call into eSpeak
    int sample_rate = 0;
    bool voice_set = false;
};

struct Collector {
    std::vector<int16_t> *samples;
    const std::atomic<bool> *cancel;
};

int collect_samples(short *wave, int count, espeak_EVENT *events)
{
    auto *collector = static_cast<Collector *>(events->user_data);
    if (wave && count > 0)
        collector->samples->insert(collector->samples->end(), wave, wave + count);
    // A non-zero answer tells eSpeak to stop.
    return collector->cancel && collector->cancel->load() ? 1 : 0;
}

// Starts eSpeak once for the process; the caller holds the mutex.
void initialise(Engine &engine)
{
    // Without DONT_EXIT eSpeak ends the whole process when its data is missing.
    engine.sample_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (engine.sample_rate <= 0)
        return;
    espeak_SetSynthCallback(collect_samples);
    for (const char *name : voice_names) {
        if (espeak_SetVoiceByName(name) == EE_OK) {
            engine.voice_set = true;
            break;
        }
    }
}

Engine &engine()
{
    static Engine instance;
    static std::once_flag started;
    std::call_once(started, [] {
        const std::lock_guard lock(instance.mutex);
        initialise(instance);
    });
    return instance;
}

}  // namespace

bool local_voice_available()
{
    Engine &e = engine();
    const std::lock_guard lock(e.mutex);
    return e.sample_rate > 0 && e.voice_set;
}

int local_voice_rate(std::optional<int> speed_choice)
{
    static constexpr double factors[] = {0.5, 0.75, 1.0, 1.25, 1.5};
    if (!speed_choice || *speed_choice < 1 || *speed_choice > 5)
        return espeakRATE_NORMAL;
    const int rate = int(espeakRATE_NORMAL * factors[*speed_choice - 1]);
    return std::clamp(rate, espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

LocalSpeech speak_locally(std::string_view text, std::optional<int> speed_choice, const std::atomic<bool> *cancel)
{
    LocalSpeech speech;
    Engine &e = engine();
    const std::lock_guard lock(e.mutex);
    if (e.sample_rate <= 0 || !e.voice_set) {
        speech.error = QStringLiteral("本机语音不可用");
        return speech;
    }
    const std::string utf8 = codec::gbk_to_utf8(text);
    Collector collector{&speech.audio.samples, cancel};
    espeak_SetParameter(espeakRATE, local_voice_rate(speed_choice), 0);
    const espeak_ERROR result = espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, &collector);
    speech.audio.sample_rate = e.sample_rate;
    if (cancel && cancel->load())
        speech.error = QStringLiteral("已停止");
    else if (result != EE_OK)
        speech.error = QStringLiteral("本机语音合成出错");
    // Text with nothing to say (spaces, commas) comes back as pure silence: no audio at all.
    const bool audible = std::any_of(speech.audio.samples.begin(), speech.audio.samples.end(),
                                     [](int16_t s) { return s != 0; });
    if (!speech.error.isEmpty() || !audible)
        speech.audio.samples.clear();
    return speech;
}

}  // namespace hemo
