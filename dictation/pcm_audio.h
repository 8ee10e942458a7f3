#pragma once
// Mono 16-bit PCM audio in memory, and its WAV form for the player and for files.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace hemo {

struct PcmAudio {
    int sample_rate = 0;
    std::vector<int16_t> samples;

    double seconds() const { return sample_rate > 0 ? double(samples.size()) / sample_rate : 0.0; }
};

void append_silence(PcmAudio &audio, int milliseconds);
// Appends `more`, which must have the same sample rate (or `audio` none yet).
void append_audio(PcmAudio &audio, const PcmAudio &more);

// A complete RIFF/WAVE file: PCM, mono, 16 bits.
QByteArray wav_bytes(const PcmAudio &audio);

// Writes the WAV file whole or not at all; on failure says why in `error`.
bool write_wav_file(const QString &path, const PcmAudio &audio, QString *error);

}  // namespace hemo
