#pragma once
// The local Mandarin voice: eSpeak NG speaking into memory, so dictation works with no network.
//
// eSpeak's programming interface is process-wide and not thread-safe: one initialisation for the
// process, and one synthesis at a time, whichever thread asks.

#include "dictation/pcm_audio.h"

#include <QString>

#include <atomic>
#include <optional>
#include <string>

namespace hemo {

struct LocalSpeech {
    PcmAudio audio;
    QString error;  // why there is no audio; empty on success
};

// Whether eSpeak NG starts and has a Mandarin voice. Initialises eSpeak on the first call.
bool local_voice_available();

// eSpeak's rate in words per minute for a speed choice: the service's speed factors (0.5 to
// 1.5 for the choices 1 to 5) applied to eSpeak's normal rate; the normal rate otherwise.
int local_voice_rate(std::optional<int> speed_choice);

// Speaks `text` (GBK) at the speed choice's rate. Blocks while another synthesis runs. A raised
// `cancel` ends the synthesis early with an error. Text with nothing to say gives no samples.
// eSpeak varies its voice slightly, so the same text gives slightly different audio each time.
LocalSpeech speak_locally(std::string_view text, std::optional<int> speed_choice,
                          const std::atomic<bool> *cancel = nullptr);

}  // namespace hemo
