#pragma once
// Runs one speech request at a time on a worker thread of its own and hands the audio to the
// application's thread by a queued call, dropped when the receiver has gone or the job was
// cancelled. Destroying the job cancels the worker and waits for it, so no thread outlives
// its owner; a cancelled request ends soon (eSpeak and the HTTP client both check the flag).

#include "dictation/speech_engine.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace hemo {

class SpeechJob {
public:
    SpeechJob() = default;
    SpeechJob(const SpeechJob &) = delete;
    SpeechJob &operator=(const SpeechJob &) = delete;
    ~SpeechJob();

    // Cancels a running request, then starts this one. `done` runs on the application's thread
    // unless `receiver`, which owns this job, is destroyed or the job is cancelled first.
    void start(std::shared_ptr<const SpeechEngine> engine, std::string text, std::optional<int> speed_choice,
               QObject *receiver, std::function<void(SpeechResult)> done);
    // The result of the running request, if any, is dropped.
    void cancel();
    bool running() const { return running_; }

private:
    void join();

    bool running_ = false;
    // One flag per request: a late worker never sees the flag of the request after it.
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::thread worker_;
};

}  // namespace hemo
