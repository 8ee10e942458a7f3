#pragma once
// A word-by-word dictation rendered with the local voice into one piece of audio, readings and
// pauses included, for a WAV file a teacher can play in class.

#include "dictation/dictation_plan.h"
#include "dictation/pcm_audio.h"

#include <QString>

#include <string>
#include <vector>

namespace hemo {

struct DictationAudio {
    PcmAudio audio;
    QString error;  // why there is no audio; empty on success
};

// `words` are GBK texts.
DictationAudio render_dictation(const std::vector<std::string> &words, const DictationOptions &options);

}  // namespace hemo
