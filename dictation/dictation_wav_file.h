#pragma once
// The dictation as a WAV file, streamed: the audio goes to the file as the voice makes it, so
// memory stays flat however long the dictation. A file past 4 GiB becomes RF64 (the 64-bit
// form of WAV); a device or pipe ("-" for standard output) gets the audio with its sizes open.
// hemo-sheets --dictation-audio and the 听写 tab's 保存为音频… write it the same way.

#include "dictation/dictation_audio.h"

#include <QString>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace hemo {

struct WavFileResult {
    double seconds = 0;
    QString error;  // the whole message; empty on success
};

// Told when `done` of `total` words have been rendered (before each word and at the end).
using WavProgress = std::function<void(int done, int total)>;

inline const QString wav_cancelled_message = QStringLiteral("已取消保存音频");

// Raising `stop` ends the rendering soon, without a file (the error says it was cancelled).
WavFileResult write_dictation_wav(const QString &path, const std::vector<std::string> &words,
                                  const DictationOptions &options, const WavProgress &progress = {},
                                  const std::atomic<bool> *stop = nullptr);

}  // namespace hemo
