/*
 * Times each reading with a single-shot timer instead of audio. speak arms the timer for the
 * word's time, pause keeps the time left, and resume restarts the timer with that rest. The
 * timeout and stop both invalidate the clock, so a later resume does nothing.
 */
#include "dictation/parent_speaker.h"

#include <algorithm>

namespace hemo {

int parent_reading_ms(int characters)
{
    // A two-character word takes 1200 + 1000 = 2200 ms; zero or negative counts read as one
    // character, 1700 ms.
    return 1200 + 500 * std::max(1, characters);
}

ParentSpeaker::ParentSpeaker(std::vector<int> reading_ms, QObject *parent)
    : Speaker(parent), reading_ms_(std::move(reading_ms))
{
    reading_.setSingleShot(true);
    connect(&reading_, &QTimer::timeout, this, [this] {
        since_start_.invalidate();  // read: a resume has nothing to go on with
        Q_EMIT spoken(QString());
    });
}

void ParentSpeaker::speak(int index)
{
    const auto i = size_t(index);
    // An index past the given times falls back to the time of a one-character word.
    left_ms_ = i < reading_ms_.size() ? reading_ms_[i] : parent_reading_ms(1);
    since_start_.start();
    reading_.start(left_ms_);
}

void ParentSpeaker::pause()
{
    if (!reading_.isActive())
        return;
    left_ms_ = std::max(0, left_ms_ - int(since_start_.elapsed()));
    reading_.stop();
}

void ParentSpeaker::resume()
{
    if (reading_.isActive() || !since_start_.isValid())
        return;
    since_start_.start();
    reading_.start(left_ms_);
}

void ParentSpeaker::stop()
{
    reading_.stop();
    since_start_.invalidate();
}

}  // namespace hemo
