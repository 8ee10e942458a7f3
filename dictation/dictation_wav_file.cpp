/*
 * Streams the dictation into a WholeFile: the header goes first with its sizes open, then each
 * piece's samples. On success the header is rewritten with the data size where the file allows it,
 * and the commit replaces the target. A cancel or a voice error fails the file, so nothing is left
 * at the path.
 */
#include "dictation/dictation_wav_file.h"

#include "output/whole_file.h"

#include <optional>

namespace hemo {

WavFileResult write_dictation_wav(const QString &path, const std::vector<std::string> &words,
                                  const DictationOptions &options, const WavProgress &progress,
                                  const std::atomic<bool> *stop)
{
    const auto stopped = [stop] { return stop && stop->load(); };
    const int total = int(words.size());
    WholeFile file(path, QStringLiteral("听写失败"));
    if (!file.open_for_writing())
        return {0, file.failure()};
    bool header_written = false;
    quint64 data_bytes = 0;
    const DictationStream streamed = stream_dictation(words, options, [&](const PcmAudio &piece) {
        // The sample rate is the voice's own, known with its first reading.
        if (!header_written) {
            header_written = true;
            file.write(wav_stream_header(piece.sample_rate, std::nullopt));
        }
        const QByteArray bytes = wav_sample_bytes(piece);
        data_bytes += quint64(bytes.size());
        // Returning false ends stream_dictation at once, so a short write and a raised stop both
        // end the rendering.
        return file.write(bytes) == bytes.size() && !stopped();
    }, [&](int word) {
        if (progress)
            progress(word, total);
        return !stopped();
    });
    if (stopped()) {
        file.fail(wav_cancelled_message);
        return {0, wav_cancelled_message};
    }
    if (!streamed.error.isEmpty()) {
        file.fail(QStringLiteral("听写失败：%1").arg(streamed.error));
        return {0, file.failure()};
    }
    if (file.can_rewrite())
        file.rewrite_at(0, wav_stream_header(streamed.sample_rate, data_bytes));
    if (!file.commit())
        return {0, file.failure()};
    if (progress)
        progress(total, total);
    // The length comes from the samples handed on: 480000 samples at 24000 Hz give 20.0 seconds.
    // With no word read the rate is 0, and so is the length.
    return {streamed.sample_rate > 0 ? double(streamed.samples) / streamed.sample_rate : 0.0, {}};
}

}  // namespace hemo
