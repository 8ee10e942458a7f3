#pragma once
// Mono 16-bit PCM audio in memory, and its WAV form for the player and for files.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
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

// The header of a WAV file written as a stream (PCM, mono, 16 bits), with room for a 64-bit
// size: a "JUNK" chunk that a file past 4 GiB turns into the "ds64" chunk of an RF64 file.
// `data_bytes` unknown (nothing can be written back into a pipe) gives the sizes as
// 0xFFFFFFFF, which players read as "to the end". Always wav_stream_header_size bytes.
inline constexpr int wav_stream_header_size = 80;
QByteArray wav_stream_header(int sample_rate, std::optional<quint64> data_bytes);

// The samples as the data chunk holds them (16-bit little-endian).
QByteArray wav_sample_bytes(const PcmAudio &audio);

}  // namespace hemo
