/*
 * Checks for a RIFF or RF64 WAVE header, then walks the chunks from byte 12 by their stated sizes,
 * taking the sample rate from fmt, until it reaches the data chunk.
 */
#include "common/wav_reading.h"

#include <QFile>
#include <QtEndian>

namespace hemo::test {

WavContent parse_wav(const QByteArray &bytes)
{
    WavContent wav;
    if (bytes.size() < 12 || (!bytes.startsWith("RIFF") && !bytes.startsWith("RF64")) ||
        bytes.mid(8, 4) != "WAVE")
        return wav;
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32(at + 4);
        if (id == "fmt " && at + 16 <= bytes.size())
            wav.sample_rate = int(u32(at + 12));
        if (id == "data") {
            wav.form = bytes.left(4);
            wav.riff_size = u32(4);
            wav.data_size = size;
            wav.data_offset = at + 8;
            // Samples are read to the end of the bytes, not to the data chunk's stated size, so
            // what the file really holds is returned.
            for (qsizetype s = wav.data_offset; s + 1 < bytes.size(); s += 2)
                wav.samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + s));
            return wav;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 12 moves the walk to 12 + 8 + 5 +
        // 1 = 26.
        at += 8 + qsizetype(size) + (size & 1);
    }
    // Bytes without a data chunk give a default result, whose empty form marks them as no WAV.
    return {};
}

WavContent read_wav_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? parse_wav(file.readAll()) : WavContent{};
}

}  // namespace hemo::test
