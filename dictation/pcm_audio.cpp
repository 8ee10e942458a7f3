#include "dictation/pcm_audio.h"

#include <QSaveFile>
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

}  // namespace

void append_silence(PcmAudio &audio, int milliseconds)
{
    if (milliseconds > 0)
        audio.samples.resize(audio.samples.size() + size_t(qint64(audio.sample_rate) * milliseconds / 1000), 0);
}

void append_audio(PcmAudio &audio, const PcmAudio &more)
{
    if (audio.sample_rate == 0)
        audio.sample_rate = more.sample_rate;
    audio.samples.insert(audio.samples.end(), more.samples.begin(), more.samples.end());
}

QByteArray wav_bytes(const PcmAudio &audio)
{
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

bool write_wav_file(const QString &path, const PcmAudio &audio, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = wav_bytes(audio);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

}  // namespace hemo
