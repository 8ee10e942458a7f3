#pragma once
// One short sound file per word for the browser's dictation: the word read once, by the speech
// service when one is configured, else by the local voice. The browser plays it as often as the
// dictation's readings ask. Recent words are kept, so a second reading or a second child costs
// nothing.

#include "dictation/speech_engine.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace hemo {

struct WordSound {
    QByteArray audio;  // WAV from the local voice, MP3 from the service
    QByteArray mime_type;
    QString error;     // why there is no sound; empty on success
};

class WordAudio {
public:
    static constexpr size_t kept_words = 300;

    // `engine` may be null: no voice at hand.
    WordAudio(std::shared_ptr<const SpeechEngine> engine, std::optional<int> speed_choice);

    bool available() const { return engine_ != nullptr; }
    WordSound sound_of(const QString &word);

private:
    std::optional<WordSound> kept(const QString &word);
    void keep(const QString &word, const WordSound &sound);

    std::shared_ptr<const SpeechEngine> engine_;
    std::optional<int> speed_choice_;
    std::mutex mutex_;
    std::map<QString, WordSound> sounds_;
    std::deque<QString> order_;  // oldest first, for letting go of the oldest
};

}  // namespace hemo
