#pragma once
// The dictation as a WAV file, streamed: the audio goes to the file as the voice makes it, so
// memory stays flat however long the dictation. A file past 4 GiB becomes RF64 (the 64-bit
// form of WAV); a device or pipe ("-" for standard output) gets the audio with its sizes open.

#include "dictation/dictation_audio.h"

#include <QString>

#include <string>
#include <vector>

namespace hemo {

struct WavFileResult {
    double seconds = 0;
    QString error;  // the whole message; empty on success
};

WavFileResult write_dictation_wav(const QString &path, const std::vector<std::string> &words,
                                  const DictationOptions &options);

}  // namespace hemo
