#include "dictation/dictation_session.h"

namespace hemo {

DictationSession::DictationSession(std::shared_ptr<const SpeechEngine> engine, std::vector<std::string> words,
                                   const DictationOptions &options, QObject *parent)
    : QObject(parent),
      speaker_(std::move(engine), words, options.speed_choice),
      pacer_(&speaker_, int(words.size()), options)
{
}

}  // namespace hemo
