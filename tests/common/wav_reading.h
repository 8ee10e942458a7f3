#pragma once
// Reads the WAV files the program writes (PCM, mono, 16 bits), walking the chunks as a player
// does, so a header with a JUNK or ds64 chunk reads the same.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace hemo::test {

struct WavContent {
    QByteArray form;           // "RIFF" or "RF64"; empty when the bytes are no WAV
    quint32 riff_size = 0;     // as the header says
    quint32 data_size = 0;     // as the data chunk's header says
    qsizetype data_offset = 0;  // where the samples start
    int sample_rate = 0;
    std::vector<int16_t> samples;  // to the end of the bytes
    double seconds() const { return sample_rate ? double(samples.size()) / sample_rate : 0; }
};

WavContent parse_wav(const QByteArray &bytes);
WavContent read_wav_file(const QString &path);

}  // namespace hemo::test
