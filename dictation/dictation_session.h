#pragma once
// One dictation as the windows run it: the words, the engine's speaker and the pacer, living
// and going together. Destroying the session stops the sound and the worker.

#include "dictation/dictation_pacer.h"
#include "dictation/engine_speaker.h"

#include <QObject>

namespace hemo {

class DictationSession : public QObject {
    Q_OBJECT
public:
    // `words` are GBK texts; they are read in order as `options` say.
    DictationSession(std::shared_ptr<const SpeechEngine> engine, std::vector<std::string> words,
                     const DictationOptions &options, QObject *parent = nullptr);

    DictationPacer &pacer() { return pacer_; }

private:
    EngineSpeaker speaker_;
    DictationPacer pacer_;  // after the speaker, whose signals it follows
};

}  // namespace hemo
