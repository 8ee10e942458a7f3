/*
 * Runs at most one WAV rendering at a time on its own thread and hands progress and the result
 * back through post_to. running_ is set here and cleared only by the queued call that delivers the
 * result, so start() refuses a second export until the first result has reached the receiver's
 * thread.
 */
#include "app/dictation/audio_export_job.h"

#include "app/common/post_to_receiver.h"

namespace hemo {

AudioExportJob::~AudioExportJob()
{
    // Raising stop_ before the join makes write_dictation_wav give up early, so destruction waits
    // only for the piece under way.
    stop_.store(true);
    if (worker_.joinable())
        worker_.join();
}

void AudioExportJob::start(std::vector<std::string> words, DictationOptions options, QString path, QObject *receiver,
                           Progress progress, Done done)
{
    if (running_)
        return;
    if (worker_.joinable())
        worker_.join();  // the last export, which has handed over its result
    running_ = true;
    stop_.store(false);
    worker_ = std::thread([this, words = std::move(words), options, path = std::move(path),
                           receiver = QPointer<QObject>(receiver), progress = std::move(progress),
                           done = std::move(done)]() mutable {
        // Captures receiver and progress by reference; both are members of the enclosing lambda
        // and live until the worker returns.
        const auto report = [&](int finished, int total) {
            post_to(receiver, [progress, finished, total] { progress(finished, total); });
        };
        WavFileResult result = write_dictation_wav(path, words, options, report, &stop_);
        // The receiver owns this job, so while it exists the job does too.
        post_to(receiver, [this, done = std::move(done), result = std::move(result)]() mutable {
            running_ = false;
            done(std::move(result));
        });
    });
}

}  // namespace hemo
