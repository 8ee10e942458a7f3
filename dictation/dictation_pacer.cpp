/*
 * Walks the plan one step at a time: a reading asks the speaker to speak and waits for its spoken
 * signal, a silence runs the single-shot timer, and either one calls step_done to move next_ on.
 * Pause freezes whichever is under way, and a step that ends while paused is held until resume.
 * finish clears every flag and emits finished, so start can run the plan again.
 */
#include "dictation/dictation_pacer.h"

#include <algorithm>

namespace hemo {

DictationPacer::DictationPacer(Speaker *speaker, int word_count, const DictationOptions &options, QObject *parent)
    : QObject(parent), speaker_(speaker), word_count_(word_count), plan_(make_dictation_plan(word_count, options))
{
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, [this] { step_done({}); });
    // Spoken reports during a silence or after finish are ignored, so a late report from a stopped
    // speaker cannot advance the plan.
    connect(speaker, &Speaker::spoken, this, [this](const QString &error) {
        if (running_ && !in_silence_)
            step_done(error);
    });
}

void DictationPacer::start()
{
    if (running_)
        return;
    running_ = true;
    paused_ = false;
    held_ = false;
    next_ = 0;
    announced_word_ = -1;
    run_step();
}

void DictationPacer::pause()
{
    if (!running_ || paused_)
        return;
    paused_ = true;
    if (in_silence_) {
        // remainingTime gives -1 for an inactive timer; the clamp to 0 makes resume restart the
        // silence at once.
        silence_left_ms_ = std::max(0, silence_.remainingTime());
        silence_.stop();
    } else if (speaker_) {
        speaker_->pause();
    }
}

void DictationPacer::resume()
{
    if (!running_ || !paused_)
        return;
    paused_ = false;
    if (held_) {
        held_ = false;
        run_step();
    } else if (in_silence_) {
        silence_.start(silence_left_ms_);
    } else if (speaker_) {
        speaker_->resume();
    }
}

void DictationPacer::stop()
{
    if (!running_)
        return;
    if (speaker_)
        speaker_->stop();
    finish({});
}

void DictationPacer::run_step()
{
    if (next_ >= plan_.size()) {
        finish({});
        return;
    }
    const DictationStep &step = plan_[next_];
    in_silence_ = step.word < 0;
    if (in_silence_) {
        silence_.start(step.silence_ms);
        return;
    }
    // Only a word's first reading announces it: with two words read twice each, word_started fires
    // as (1, 2) and then (2, 2).
    if (step.word != announced_word_) {
        announced_word_ = step.word;
        Q_EMIT word_started(step.word + 1, word_count_);
    }
    if (speaker_)
        speaker_->speak(step.word);
    else
        finish(QStringLiteral("无法朗读"));
}

void DictationPacer::step_done(const QString &error)
{
    if (!error.isEmpty()) {
        finish(error);
        return;
    }
    ++next_;
    in_silence_ = false;
    // The speaker finished just as the pause came: the next step waits for resume().
    if (paused_) {
        held_ = true;
        return;
    }
    run_step();
}

void DictationPacer::finish(const QString &error)
{
    silence_.stop();
    running_ = false;
    paused_ = false;
    held_ = false;
    in_silence_ = false;
    Q_EMIT finished(error);
}

}  // namespace hemo
