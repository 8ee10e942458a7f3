/*
 * Builds WAV bytes by hand from little-endian field writers. wav_bytes makes a whole file with a
 * 44-byte header. wav_stream_header and wav_sample_bytes split the header from the data, so a
 * stream can write the header first and the samples as they come. append_silence and append_audio
 * grow one PcmAudio in place; it takes its sample rate from the first audio appended.
 */
#include "dictation/pcm_audio.h"

#include <QtEndian>

namespace hemo {
namespace {

void put_u32(QByteArray &bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

void put_u16(QByteArray &bytes, quint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

void put_u64(QByteArray &bytes, quint64 value)
{
    char le[8];
    qToLittleEndian(value, le);
    bytes.append(le, 8);
}

}  // namespace

void append_silence(PcmAudio &audio, int milliseconds)
{
    // The product is taken in 64 bits before dividing: at 16000 Hz, 250 ms adds 4000 zero samples.
    // With no sample rate yet, nothing is added.
    if (milliseconds > 0)
        audio.samples.resize(audio.samples.size() + size_t(qint64(audio.sample_rate) * milliseconds / 1000), 0);
}

void append_audio(PcmAudio &audio, const PcmAudio &more)
{
    // A target with no rate takes the rate of the first piece; a later rate is not checked or
    // converted.
    if (audio.sample_rate == 0)
        audio.sample_rate = more.sample_rate;
    audio.samples.insert(audio.samples.end(), more.samples.begin(), more.samples.end());
}

QByteArray wav_bytes(const PcmAudio &audio)
{
    // Two bytes per sample: for 1000 samples the data chunk is 2000 bytes, the RIFF size 2036 and
    // the whole file 2044 bytes.
    const quint32 data_size = quint32(audio.samples.size() * 2);
    QByteArray bytes;
    bytes.reserve(44 + qsizetype(data_size));
    bytes.append("RIFF");
    put_u32(bytes, 36 + data_size);
    bytes.append("WAVEfmt ");
    put_u32(bytes, 16);  // size of the format chunk
    put_u16(bytes, 1);   // PCM
    put_u16(bytes, 1);   // mono
    put_u32(bytes, quint32(audio.sample_rate));
    put_u32(bytes, quint32(audio.sample_rate) * 2);  // bytes per second
    put_u16(bytes, 2);                               // bytes per frame
    put_u16(bytes, 16);                              // bits per sample
    bytes.append("data");
    put_u32(bytes, data_size);
    for (const int16_t sample : audio.samples)
        put_u16(bytes, quint16(sample));
    return bytes;
}

QByteArray wav_stream_header(int sample_rate, std::optional<quint64> data_bytes)
{
    // The 80 bytes are: RIFF id and size 8, WAVE 4, the JUNK or ds64 chunk 36 with its head, the
    // fmt chunk 24 and the data head 8. The RIFF size counts all but the first 8, so 72 plus the
    // data.
    constexpr quint64 riff_overhead = wav_stream_header_size - 8;  // what the RIFF size counts besides the data
    constexpr quint64 unknown = 0xFFFFFFFF;
    // RF64 is used only when a known total would not fit the 32-bit RIFF size; an unknown size
    // stays RIFF.
    const bool rf64 = data_bytes && *data_bytes + riff_overhead > unknown;
    // A known small size goes as it is. An unknown size, or an RF64 file, writes the all-ones
    // value into both 32-bit fields, and for RF64 the ds64 chunk holds the real sizes.
    const auto size32 = [&](quint64 size) { return quint32(data_bytes && !rf64 ? size : unknown); };
    QByteArray bytes;
    bytes.append(rf64 ? "RF64" : "RIFF");
    put_u32(bytes, size32(data_bytes.value_or(0) + riff_overhead));
    bytes.append("WAVE");
    bytes.append(rf64 ? "ds64" : "JUNK");
    put_u32(bytes, 28);
    if (rf64) {
        put_u64(bytes, *data_bytes + riff_overhead);  // the RIFF size
        put_u64(bytes, *data_bytes);                  // the data size
        put_u64(bytes, *data_bytes / 2);              // samples (mono, 16 bits)
        put_u32(bytes, 0);                            // no further sizes
    } else {
        // The zeros keep this chunk as long as ds64, so the header length is the same in every
        // case.
        bytes.append(28, '\0');
    }
    bytes.append("fmt ");
    put_u32(bytes, 16);
    put_u16(bytes, 1);  // PCM
    put_u16(bytes, 1);  // mono
    put_u32(bytes, quint32(sample_rate));
    put_u32(bytes, quint32(sample_rate) * 2);
    put_u16(bytes, 2);
    put_u16(bytes, 16);
    bytes.append("data");
    put_u32(bytes, size32(data_bytes.value_or(0)));
    return bytes;
}

QByteArray wav_sample_bytes(const PcmAudio &audio)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(audio.samples.size() * 2));
    for (const int16_t sample : audio.samples)
        put_u16(bytes, quint16(sample));
    return bytes;
}

}  // namespace hemo
