// The local Mandarin voice (eSpeak NG) into memory, the WAV form of its audio, and a whole
// word-by-word dictation rendered into one piece of audio.

#include "dictation/dictation_audio.h"
#include "dictation/local_voice.h"
#include "dictation/speech_engine.h"

#include "common/gbk.h"

#include <QtEndian>

#include <optional>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace hemo;
using test::gbk;

namespace {

// Root mean square of the samples, used to tell speech from silence; for example {3, -4} gives
// sqrt((9 + 16) / 2) ≈ 3.54. An empty clip gives 0 instead of dividing by zero.
double rms(const PcmAudio &audio)
{
    double sum = 0;
    for (const int16_t s : audio.samples)
        sum += double(s) * s;
    return audio.samples.empty() ? 0 : std::sqrt(sum / double(audio.samples.size()));
}

// Stretches of at least `seconds` in which no sample rises above a whisper.
int silent_stretches(const PcmAudio &audio, double seconds)
{
    // For example, 2.9 seconds at 22050 Hz needs 63945 samples. A count is added only when a run
    // reaches exactly that length, so one long silence counts once however long it lasts. Any
    // sample of magnitude 50 or more starts the run again.
    const size_t needed = size_t(seconds * audio.sample_rate);
    int count = 0;
    size_t run = 0;
    for (const int16_t s : audio.samples) {
        run = std::abs(s) < 50 ? run + 1 : 0;
        if (run == needed)
            ++count;
    }
    return count;
}

}  // namespace

TEST(LocalVoice, SpeaksAChineseWordAsShortAudibleAudio)
{
    // Every test here needs the local eSpeak NG voice to be installed.
    ASSERT_TRUE(local_voice_available());
    double slowest = 0, fastest = 0;
    // No speed given, speed 1 and speed 5, in that order.
    for (const std::optional<int> speed : {std::optional<int>{}, std::optional<int>{1}, std::optional<int>{5}}) {
        SCOPED_TRACE(speed.value_or(0));
        const LocalSpeech speech = speak_locally(gbk("春天"), speed);
        ASSERT_TRUE(speech.error.isEmpty()) << speech.error.toStdString();
        EXPECT_GT(speech.audio.sample_rate, 8000);
        EXPECT_GE(speech.audio.seconds(), 0.3);
        EXPECT_LE(speech.audio.seconds(), 3.0);
        EXPECT_GT(rms(speech.audio), 300.0);  // speech, not silence or a click
        (speed == 1 ? slowest : speed == 5 ? fastest : slowest) = speech.audio.seconds();
    }
    // Because of that order, slowest first takes the default speed's length and is then
    // overwritten by speed 1's, so speed 1 must last more than 1.5 times as long as speed 5.
    EXPECT_GT(slowest, fastest * 1.5);  // the speed choice reaches eSpeak's rate
    EXPECT_EQ(local_voice_rate(1), 87);
    EXPECT_EQ(local_voice_rate(3), 175);
    // A speed of 9 gives the same rate as a speed of 3.
    EXPECT_EQ(local_voice_rate(9), 175);
}

TEST(LocalVoice, SynthesesFromManyThreadsAreSerialisedAndAlike)
{
    // The reference is one synthesis made alone at speed 3; each threaded result is compared with
    // it.
    const PcmAudio alone = speak_locally(gbk("秋天"), 3).audio;
    ASSERT_FALSE(alone.samples.empty());
    std::vector<PcmAudio> results(4);
    {
        // Each thread writes only its own element. The jthreads join when this inner block ends,
        // so every result is complete before the checks below.
        std::vector<std::jthread> threads;
        for (PcmAudio &result : results)
            threads.emplace_back([&result] { result = speak_locally(gbk("秋天"), 3).audio; });
    }
    // eSpeak varies its voice a little; crossed calls would mix or lose whole utterances.
    for (const PcmAudio &result : results) {
        // Allows 5% in length and 20% in loudness.
        EXPECT_NEAR(result.seconds(), alone.seconds(), 0.05 * alone.seconds());
        EXPECT_NEAR(rms(result), rms(alone), 0.2 * rms(alone));
    }
}

TEST(LocalVoice, CancelledOrEmptyTextGivesNoAudio)
{
    // The cancel flag is set before the call, so the call returns no audio and the error 已停止.
    const std::atomic<bool> cancelled{true};
    const LocalSpeech stopped = speak_locally(gbk("春天来了，花开了"), 1, &cancelled);
    EXPECT_TRUE(stopped.audio.samples.empty());
    EXPECT_EQ(stopped.error, QStringLiteral("已停止"));

    const LocalSpeechEngine engine;
    // Empty text, a lone space and commas alone all give empty audio with an error, not silent
    // audio.
    for (const char *nothing : {"", " ", ",,"}) {
        const SpeechResult result = engine.speak(nothing, 1, nullptr);
        EXPECT_TRUE(result.audio.isEmpty());
        EXPECT_FALSE(result.error.isEmpty());
    }
    const SpeechResult spoken = engine.speak(gbk("春天"), 1, nullptr);
    EXPECT_TRUE(spoken.error.isEmpty());
    EXPECT_TRUE(looks_like_audio(spoken.audio));
}

TEST(PcmAudio, WavBytesCarryTheFormatAndEverySample)
{
    // Five samples at 22050 Hz; 100 ms of silence adds 22050 × 0.1 = 2205 samples, 2210 in all.
    PcmAudio audio{22050, {0, 1, -1, 32767, -32768}};
    append_silence(audio, 100);
    ASSERT_EQ(audio.samples.size(), 5u + 2205u);
    const QByteArray wav = wav_bytes(audio);
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    // A 44-byte header, then 2 bytes per 16-bit sample: 44 + 4420 = 4464.
    ASSERT_EQ(wav.size(), 44 + 2 * 2210);
    EXPECT_EQ(wav.left(4), "RIFF");
    // The RIFF size counts everything after its own first 8 bytes.
    EXPECT_EQ(u32(4), quint32(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    const quint32 format[] = {u32(16), u16(20), u16(22), u32(24), u32(28), u16(32), u16(34)};
    // Standard PCM fmt fields: chunk size 16, format 1 (PCM), 1 channel, 22050 Hz, byte rate 22050
    // × 2 = 44100, block align 2, 16 bits per sample.
    const quint32 expected[] = {16, 1, 1, 22050, 44100, 2, 16};
    for (size_t i = 0; i < std::size(format); ++i)
        EXPECT_EQ(format[i], expected[i]) << i;
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(u32(40), 2u * 2210u);
    // Sample data starts at byte 44; samples 3 and 4 are the extreme values, which must come
    // through unchanged.
    EXPECT_EQ(qint16(u16(44 + 2 * 3)), 32767);
    EXPECT_EQ(qint16(u16(44 + 2 * 4)), -32768);
}

TEST(PcmAudio, StreamHeadersHoldTheSizeOrSayItIsOpenAndBecomeRf64Past4GiB)
{
    const auto u32 = [](const QByteArray &bytes, int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto u64 = [](const QByteArray &bytes, int at) { return qFromLittleEndian<quint64>(bytes.constData() + at); };
    struct Case {
        std::optional<quint64> data_bytes;
        const char *form, *second_chunk;
        quint32 riff_size, data_size;
    };
    // 5 << 30 bytes is 5 GiB, well past what a 32-bit size field holds.
    const quint64 five_gib = 5ull << 30;
    // The RIFF size is the data size + 72. At 0xFFFFFFFF − 72 bytes it just fits; one byte more
    // switches to RF64, with both 32-bit sizes set to 0xFFFFFFFF. An unknown size keeps RIFF with
    // both fields set to 0xFFFFFFFF.
    const Case cases[] = {
        {4420, "RIFF", "JUNK", 4420 + 72, 4420},
        {0xFFFFFFFFull - 72, "RIFF", "JUNK", 0xFFFFFFFF, 0xFFFFFFFFu - 72},  // the largest plain WAV
        {0xFFFFFFFFull - 71, "RF64", "ds64", 0xFFFFFFFF, 0xFFFFFFFF},
        {five_gib, "RF64", "ds64", 0xFFFFFFFF, 0xFFFFFFFF},
        {std::nullopt, "RIFF", "JUNK", 0xFFFFFFFF, 0xFFFFFFFF},  // written into a pipe
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data_bytes.value_or(0));
        const QByteArray header = wav_stream_header(22050, c.data_bytes);
        // Whatever the size, the header keeps one length, so data written after it starts at the
        // same offset.
        ASSERT_EQ(header.size(), wav_stream_header_size);
        EXPECT_EQ(header.left(4), c.form);
        EXPECT_EQ(u32(header, 4), c.riff_size);
        EXPECT_EQ(header.mid(8, 4), "WAVE");
        EXPECT_EQ(header.mid(12, 4), c.second_chunk);
        EXPECT_EQ(u32(header, 16), 28u);
        EXPECT_EQ(header.mid(48, 4), "fmt ");
        EXPECT_EQ(u32(header, 60), 22050u);
        EXPECT_EQ(header.mid(72, 4), "data");
        EXPECT_EQ(u32(header, 76), c.data_size);
        if (QByteArray(c.form) == "RF64") {
            // In RF64 the second chunk becomes ds64 and holds the real sizes as 64-bit numbers at
            // 20, 28 and 36.
            EXPECT_EQ(u64(header, 20), *c.data_bytes + 72);  // the 64-bit RIFF size
            EXPECT_EQ(u64(header, 28), *c.data_bytes);       // the 64-bit data size
            EXPECT_EQ(u64(header, 36), *c.data_bytes / 2);   // samples
        }
    }
}

TEST(DictationAudio, ReadingsAndPausesFollowThePlan)
{
    const std::vector<std::string> words = {gbk("春天"), gbk("夏天"), gbk("秋天")};
    // Three words, each read twice, with 3000 ms between words and 500 ms between the two readings
    // of a word.
    DictationOptions options;
    options.repeat = 2;
    options.pause_ms = 3000;
    options.repeat_gap_ms = 500;
    options.speed_choice = 3;
    const DictationAudio rendered = render_dictation(words, options);
    ASSERT_TRUE(rendered.error.isEmpty()) << rendered.error.toStdString();

    double readings = 0;
    for (const std::string &word : words)
        readings += 2 * speak_locally(word, 3).audio.seconds();
    // Three words give 2 pauses of 3.0 s and 3 repeat gaps of 0.5 s, one inside each word's pair
    // of readings; each word is read again on its own to get the reading time.
    EXPECT_NEAR(rendered.audio.seconds(), readings + 2 * 3.0 + 3 * 0.5, 0.15);  // eSpeak's own variation
    // Exactly the two pauses between the words are long silences.
    EXPECT_EQ(silent_stretches(rendered.audio, 2.9), 2);
    EXPECT_GT(rms(rendered.audio), 100.0);
}
