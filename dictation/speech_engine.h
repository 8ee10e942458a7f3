#pragma once
// Where spoken audio comes from: the configured speech service, else the local voice. Both give
// bytes the player takes as they are (MP3 from the service, WAV from the local voice).
// Engines hold no changing state, so worker threads may share one.

#include "dictation/speech_request.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace hemo {

struct SpeechResult {
    QByteArray audio;
    QString error;  // why there is no audio, for "听写失败：…"; empty on success
};

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Speaks `text` (GBK). Blocks; a raised `cancel` ends it early with an error.
    virtual SpeechResult speak(const std::string &text, std::optional<int> speed_choice,
                               const std::atomic<bool> *cancel) const = 0;
};

class ServiceSpeechEngine : public SpeechEngine {
public:
    explicit ServiceSpeechEngine(SpeechService service) : service_(std::move(service)) {}
    SpeechResult speak(const std::string &text, std::optional<int> speed_choice,
                       const std::atomic<bool> *cancel) const override;

private:
    SpeechService service_;
};

class LocalSpeechEngine : public SpeechEngine {
public:
    SpeechResult speak(const std::string &text, std::optional<int> speed_choice,
                       const std::atomic<bool> *cancel) const override;
};

// The service when a base URL is configured, else the local voice when it works, else nothing.
std::shared_ptr<const SpeechEngine> make_speech_engine(const SpeechService &service);

// Whether the bytes begin like audio the player can take: MP3 (ID3 tag or MPEG frame), WAV,
// Ogg, FLAC or AAC. An HTML error page, JSON or an empty body is not audio.
bool looks_like_audio(const QByteArray &bytes);

}  // namespace hemo
