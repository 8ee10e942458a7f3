/*
 * Binds one speaker to one pacer for a single dictation, with the speaker owned here and the pacer
 * borrowing it.
 */
#include "dictation/dictation_session.h"

#include "dictation/engine_speaker.h"

namespace hemo {

// The words are copied into the speaker, not moved, so int(words.size()) still counts them
// whatever order the arguments are evaluated in.
DictationSession::DictationSession(std::shared_ptr<const SpeechEngine> engine, std::vector<std::string> words,
                                   const DictationOptions &options, QObject *parent)
    : DictationSession(std::make_unique<EngineSpeaker>(std::move(engine), words, options.speed_choice),
                       int(words.size()), options, parent)
{
}

// pacer_ takes speaker_.get(), so it must stay declared after speaker_.
DictationSession::DictationSession(std::unique_ptr<Speaker> speaker, int word_count, const DictationOptions &options,
                                   QObject *parent)
    : QObject(parent), speaker_(std::move(speaker)), pacer_(speaker_.get(), word_count, options)
{
}

}  // namespace hemo
