#pragma once
// A word-by-word dictation rendered with the local voice into one piece of audio, readings and
// pauses included, for a WAV file a teacher can play in class.

#include "dictation/dictation_plan.h"
#include "dictation/pcm_audio.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace hemo {

struct DictationAudio {
    PcmAudio audio;
    QString error;  // why there is no audio; empty on success
};

// Takes the dictation's audio piece by piece, in order (every piece has the voice's sample
// rate); returns false to stop the rendering (a failed write).
using PcmSink = std::function<bool(const PcmAudio &piece)>;

struct DictationStream {
    int sample_rate = 0;
    qint64 samples = 0;  // handed to the sink
    QString error;       // why the voice failed; empty on success or when the sink stopped it
};

// Told before word `word` (from 0) is first read; returns false to stop the rendering.
using WordStarting = std::function<bool(int word)>;

// Hands the audio to `sink` as it is made, holding at most one word's reading and a few
// seconds of silence, so memory stays flat however long the dictation. `words` are GBK texts.
DictationStream stream_dictation(const std::vector<std::string> &words, const DictationOptions &options,
                                 const PcmSink &sink, const WordStarting &word_starting = {});

// The whole dictation in memory, for short ones.
DictationAudio render_dictation(const std::vector<std::string> &words, const DictationOptions &options);

}  // namespace hemo
