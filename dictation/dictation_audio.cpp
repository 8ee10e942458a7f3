#include "dictation/dictation_audio.h"

#include "dictation/local_voice.h"

#include <map>

namespace hemo {

DictationAudio render_dictation(const std::vector<std::string> &words, const DictationOptions &options)
{
    DictationAudio result;
    std::map<int, PcmAudio> spoken;  // each word is synthesized once, however often it is read
    for (const DictationStep &step : make_dictation_plan(int(words.size()), options)) {
        if (step.word < 0) {
            append_silence(result.audio, step.silence_ms);
            continue;
        }
        auto found = spoken.find(step.word);
        if (found == spoken.end()) {
            LocalSpeech speech = speak_locally(words[size_t(step.word)], options.speed_choice);
            if (!speech.error.isEmpty())
                return {{}, speech.error};
            found = spoken.emplace(step.word, std::move(speech.audio)).first;
        }
        append_audio(result.audio, found->second);
    }
    return result;
}

}  // namespace hemo
