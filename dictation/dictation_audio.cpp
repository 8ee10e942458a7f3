#include "dictation/dictation_audio.h"

#include "dictation/local_voice.h"

#include <algorithm>

namespace hemo {
namespace {

// Silence is handed on in pieces of at most this long: a ten-minute pause is no bigger in memory.
constexpr int silence_piece_ms = 5000;

bool hand_on_silence(const PcmSink &sink, int sample_rate, int milliseconds, qint64 &samples)
{
    for (int left = milliseconds; left > 0; left -= silence_piece_ms) {
        PcmAudio piece{sample_rate, {}};
        append_silence(piece, std::min(left, silence_piece_ms));
        samples += qint64(piece.samples.size());
        if (!sink(piece))
            return false;
    }
    return true;
}

}  // namespace

DictationStream stream_dictation(const std::vector<std::string> &words, const DictationOptions &options,
                                 const PcmSink &sink, const WordStarting &word_starting)
{
    DictationStream result;
    // The plan reads each word several times in a row: only the word being read is kept.
    int kept_word = -1;
    PcmAudio kept;
    for (const DictationStep &step : make_dictation_plan(int(words.size()), options)) {
        if (step.word < 0) {
            // The plan starts with a word, so the voice's sample rate is known by now.
            if (!hand_on_silence(sink, result.sample_rate, step.silence_ms, result.samples))
                return result;
            continue;
        }
        if (step.word != kept_word) {
            if (word_starting && !word_starting(step.word))
                return result;
            LocalSpeech speech = speak_locally(words[size_t(step.word)], options.speed_choice);
            if (!speech.error.isEmpty()) {
                result.error = speech.error;
                return result;
            }
            kept = std::move(speech.audio);
            kept_word = step.word;
            result.sample_rate = kept.sample_rate;
        }
        result.samples += qint64(kept.samples.size());
        if (!sink(kept))
            return result;
    }
    return result;
}

DictationAudio render_dictation(const std::vector<std::string> &words, const DictationOptions &options)
{
    DictationAudio result;
    const DictationStream streamed = stream_dictation(words, options, [&result](const PcmAudio &piece) {
        append_audio(result.audio, piece);
        return true;
    });
    if (!streamed.error.isEmpty())
        return {{}, streamed.error};
    return result;
}

}  // namespace hemo
