#pragma once
// One dictation as the windows run it: the words, the speaker and the pacer, living and going
// together. Destroying the session stops the sound and the worker.

#include "dictation/dictation_pacer.h"
#include "dictation/speech_engine.h"

#include <QObject>

#include <memory>

namespace hemo {

class DictationSession : public QObject {
    Q_OBJECT
public:
    // `words` are GBK texts; they are read in order by the engine's voice as `options` say.
    DictationSession(std::shared_ptr<const SpeechEngine> engine, std::vector<std::string> words,
                     const DictationOptions &options, QObject *parent = nullptr);
    // The same with another speaker (a parent reading) for `word_count` words.
    DictationSession(std::unique_ptr<Speaker> speaker, int word_count, const DictationOptions &options,
                     QObject *parent = nullptr);

    DictationPacer &pacer() { return pacer_; }

private:
    std::unique_ptr<Speaker> speaker_;
    DictationPacer pacer_;  // after the speaker, whose signals it follows
};

}  // namespace hemo
