#include "dictation/local_voice.h"

#include "support/text/codec.h"

#include <QLibrary>

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <type_traits>

namespace hemo {
namespace {

// Debian's eSpeak NG 1.51 reads Chinese characters through their pinyin; with the plain "cmn"
// voice that pinyin is read by English rules ("chun1" as "chun one"). The "latin as pinyin"
// variant of the same Mandarin voice speaks it as Mandarin. The plain voice is the fallback.
constexpr const char *voice_names[] = {"cmn-latn-pinyin", "cmn"};

// eSpeak NG's calls, from its library loaded on first use: linked in, it and the sound
// libraries it brings would be loaded and bound at the start of every run of either program,
// most of which never speak.
struct Espeak {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) set_synth_callback = nullptr;
    decltype(&espeak_SetVoiceByName) set_voice_by_name = nullptr;
    decltype(&espeak_SetParameter) set_parameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
};

// Nothing when the library or one of its calls is missing: then there is no local voice.
std::optional<Espeak> load_espeak(QLibrary &library)
{
    library.setFileNameAndVersion(QStringLiteral("espeak-ng"), 1);
    if (!library.load())
        return std::nullopt;
    Espeak calls;
    const auto resolve = [&library](auto &call, const char *name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
        return call != nullptr;
    };
    if (!resolve(calls.initialize, "espeak_Initialize") || !resolve(calls.set_synth_callback, "espeak_SetSynthCallback") ||
        !resolve(calls.set_voice_by_name, "espeak_SetVoiceByName") ||
        !resolve(calls.set_parameter, "espeak_SetParameter") || !resolve(calls.synth, "espeak_Synth"))
        return std::nullopt;
    return calls;
}

struct Engine {
    std::mutex mutex;  // held for every call into eSpeak
    QLibrary library;  // loaded for good: eSpeak keeps its state in it
    Espeak espeak;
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
    const std::optional<Espeak> loaded = load_espeak(engine.library);
    if (!loaded)
        return;
    engine.espeak = *loaded;
    // Without DONT_EXIT eSpeak ends the whole process when its data is missing.
    engine.sample_rate =
        engine.espeak.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (engine.sample_rate <= 0)
        return;
    engine.espeak.set_synth_callback(collect_samples);
    for (const char *name : voice_names) {
        if (engine.espeak.set_voice_by_name(name) == EE_OK) {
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
    e.espeak.set_parameter(espeakRATE, local_voice_rate(speed_choice), 0);
    const espeak_ERROR result = e.espeak.synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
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
