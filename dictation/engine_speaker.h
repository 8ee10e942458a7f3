#pragma once
// The real speaker: asks the speech engine for a word's audio on a worker thread, keeps it for
// the word's further readings, and plays it from memory.

#include "dictation/audio_player.h"
#include "dictation/speaker.h"
#include "dictation/speech_engine.h"
#include "dictation/speech_job.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hemo {

class EngineSpeaker : public Speaker {
    Q_OBJECT
public:
    // `words` are GBK texts.
    EngineSpeaker(std::shared_ptr<const SpeechEngine> engine, std::vector<std::string> words,
                  std::optional<int> speed_choice, QObject *parent = nullptr);

    void speak(int index) override;
    void pause() override;
    void resume() override;
    void stop() override;

    // Whether a request runs on the worker or audio plays.
    bool busy() const { return job_.running() || player_.active(); }

private:
    void audio_arrived(int index, SpeechResult result);
    void play(int index);

    std::shared_ptr<const SpeechEngine> engine_;
    std::vector<std::string> words_;
    std::optional<int> speed_choice_;
    std::map<int, QByteArray> audio_;
    AudioPlayer player_;
    SpeechJob job_;  // after the player: destroyed first, so its worker ends before anything else goes
    int waiting_for_ = -1;  // word whose audio is on its way
    bool paused_ = false;
};

}  // namespace hemo
