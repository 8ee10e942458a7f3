/*
 * Turns each engine's outcome into either playable bytes or one Chinese error text, and picks the
 * engine. The service engine checks, in order, cancellation, whether any response arrived, a 2xx
 * status and an audio-like body. The local engine wraps eSpeak's samples in a complete WAV.
 */
#include "dictation/speech_engine.h"

#include "dictation/local_voice.h"
#include "support/text/codec.h"

#include <cctype>

namespace hemo {
namespace {

bool successful_status(const std::string &status_text)
{
    // Accepts a '2' followed by two digits, so "200 OK" and "204" pass, while "301 Moved" or a
    // text shorter than three characters fails.
    return status_text.size() >= 3 && status_text[0] == '2' && std::isdigit(uchar(status_text[1])) &&
           std::isdigit(uchar(status_text[2]));
}

}  // namespace

SpeechResult ServiceSpeechEngine::speak(const std::string &text, std::optional<int> speed_choice,
                                        const std::atomic<bool> *cancel) const
{
    // The toolbar's call: time value 0, so the service is asked for "tim=0".
    SpeechAnswer answer = speak_text(service_, text, speed_choice, 0, cancel);
    SpeechResult result;
    // Cancellation is tested first, so a stopped request reports stopping even when a body or a
    // failure came back.
    if (cancel && cancel->load())
        result.error = QStringLiteral("已停止");
    else if (!answer.answered)
        result.error = QStringLiteral("语音服务无法访问（%1）").arg(codec::gbk_to_qstring(answer.status_text));
    else if (!successful_status(answer.status_text))
        result.error = QStringLiteral("语音服务回答 %1").arg(codec::gbk_to_qstring(answer.status_text));
    else if (const QByteArray body = QByteArray::fromStdString(answer.body); !looks_like_audio(body))
        result.error = QStringLiteral("语音服务的回答不是音频");
    else
        result.audio = body;
    return result;
}

SpeechResult LocalSpeechEngine::speak(const std::string &text, std::optional<int> speed_choice,
                                      const std::atomic<bool> *cancel) const
{
    LocalSpeech speech = speak_locally(text, speed_choice, cancel);
    if (!speech.error.isEmpty())
        return {{}, speech.error};
    // Empty samples become an error rather than a WAV with a header and no data.
    if (speech.audio.samples.empty())
        return {{}, QStringLiteral("没有可读的文字")};
    return {wav_bytes(speech.audio), {}};
}

std::shared_ptr<const SpeechEngine> make_speech_engine(const SpeechService &service)
{
    // A configured service wins even when the local voice works. nullptr tells the caller that
    // neither engine can speak.
    if (!service.base_url.empty())
        return std::make_shared<ServiceSpeechEngine>(service);
    if (local_voice_available())
        return std::make_shared<LocalSpeechEngine>();
    return nullptr;
}

bool looks_like_audio(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return false;
    const auto byte = [&](int i) { return uchar(bytes[i]); };
    // The first 11 bits are set: 0xFF, then the top three bits of the next byte.
    const bool mpeg_frame = byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0;  // MP3 frames and AAC in ADTS
    return mpeg_frame || bytes.startsWith("ID3") || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE") ||
           bytes.startsWith("OggS") || bytes.startsWith("fLaC");
}

}  // namespace hemo
