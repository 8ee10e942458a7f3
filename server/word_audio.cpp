/*
 * Gives each word a playable sound and keeps the recent ones. sound_of answers from the keep when
 * it can; otherwise it has the engine speak the word's GBK text. kept and keep each take the lock
 * on their own, so speaking runs unlocked and two threads may speak the same word at once.
 */
#include "server/word_audio.h"

#include "support/text/codec.h"

namespace hemo {

WordAudio::WordAudio(std::shared_ptr<const SpeechEngine> engine, std::optional<int> speed_choice)
    : engine_(std::move(engine)), speed_choice_(speed_choice)
{
}

std::optional<WordSound> WordAudio::kept(const QString &word)
{
    const std::lock_guard lock(mutex_);
    const auto found = sounds_.find(word);
    if (found == sounds_.end())
        return std::nullopt;
    return found->second;
}

void WordAudio::keep(const QString &word, const WordSound &sound)
{
    const std::lock_guard lock(mutex_);
    // If two threads speak the same word, the second finds it already kept and returns, so order_
    // holds each word only once.
    if (!sounds_.emplace(word, sound).second)
        return;
    order_.push_back(word);
    // Eviction follows insertion order: the 301st word pushes out the first one kept, however
    // often that one is asked for.
    if (order_.size() > kept_words) {
        sounds_.erase(order_.front());
        order_.pop_front();
    }
}

WordSound WordAudio::sound_of(const QString &word)
{
    if (!engine_)
        return {{}, {}, QStringLiteral("这台电脑上没有可用的朗读声音")};
    if (std::optional<WordSound> sound = kept(word))
        return *sound;
    const SpeechResult spoken = engine_->speak(codec::qstring_to_gbk(word), speed_choice_, nullptr);
    if (!spoken.error.isEmpty())
        return {{}, {}, QStringLiteral("朗读失败：%1").arg(spoken.error)};
    const bool wav = spoken.audio.startsWith("RIFF");
    WordSound sound{spoken.audio, wav ? QByteArrayLiteral("audio/wav") : QByteArrayLiteral("audio/mpeg"), {}};
    keep(word, sound);
    return sound;
}

}  // namespace hemo
