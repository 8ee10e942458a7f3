/*
 * Fetches each word's audio through a SpeechJob and keeps it in audio_ by index, so further
 * readings play without a new request. The audio is played with the AudioPlayer. waiting_for_
 * marks the one word whose audio is awaited, and results for any other index are dropped. The
 * player's ends come out as spoken, with playback errors wrapped in a message.
 */
#include "dictation/engine_speaker.h"

namespace hemo {

EngineSpeaker::EngineSpeaker(std::shared_ptr<const SpeechEngine> engine, std::vector<std::string> words,
                             std::optional<int> speed_choice, QObject *parent)
    : Speaker(parent), engine_(std::move(engine)), words_(std::move(words)), speed_choice_(speed_choice)
{
    connect(&player_, &AudioPlayer::finished, this, [this](const QString &error) {
        // The missing output is a message of its own, said as it is.
        if (error.isEmpty() || error == no_audio_output_message)
            Q_EMIT spoken(error);
        else
            Q_EMIT spoken(QStringLiteral("无法播放（%1）").arg(error));
    });
}

void EngineSpeaker::speak(int index)
{
    paused_ = false;
    if (index < 0 || size_t(index) >= words_.size()) {
        Q_EMIT spoken(QStringLiteral("没有这个字词"));
        return;
    }
    if (audio_.count(index)) {
        play(index);
        return;
    }
    waiting_for_ = index;
    job_.start(engine_, words_[size_t(index)], speed_choice_, this,
               [this, index](SpeechResult result) { audio_arrived(index, std::move(result)); });
}

void EngineSpeaker::audio_arrived(int index, SpeechResult result)
{
    // A result for a word no longer awaited, after a stop or a later speak, is dropped without
    // being kept.
    if (index != waiting_for_)
        return;
    if (!result.error.isEmpty()) {
        waiting_for_ = -1;
        Q_EMIT spoken(result.error);
        return;
    }
    audio_[index] = std::move(result.audio);
    // Paused while the audio was being made: it plays on resume().
    if (!paused_)
        play(index);
}

void EngineSpeaker::play(int index)
{
    waiting_for_ = -1;
    player_.play(audio_[index]);
}

void EngineSpeaker::pause()
{
    paused_ = true;
    player_.pause();
}

void EngineSpeaker::resume()
{
    paused_ = false;
    // Audio that arrived during the pause is still marked as waiting and starts playing here;
    // otherwise the paused player carries on.
    if (waiting_for_ >= 0 && audio_.count(waiting_for_))
        play(waiting_for_);
    else
        player_.resume();
}

// Clearing waiting_for_ makes any late result be ignored, and the player stops without reporting,
// so no spoken signal follows a stop.
void EngineSpeaker::stop()
{
    paused_ = false;
    waiting_for_ = -1;
    job_.cancel();
    player_.stop();
}

}  // namespace hemo
