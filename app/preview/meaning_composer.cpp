/*
 * Runs meaning lookups on one worker thread and reports back on the application's thread. start
 * and retry each wrap their lookup call in a Lookups closure and hand it to run, the one path both
 * share. run starts the worker, which calls the closure with the stop flag and two reporters that
 * post progress and single answers to the receiver. When the lookups end it posts done, which
 * joins the worker and clears running_. When stop_ is set, no answers are posted.
 */
#include "app/preview/meaning_composer.h"

#include "app/common/post_to_receiver.h"

namespace hemo {

MeaningComposer::~MeaningComposer()
{
    stop_.store(true);  // also the cancel flag of every request under way
    if (worker_.joinable())
        worker_.join();
}

void MeaningComposer::start(std::vector<std::string> words, MeaningOptions options, QObject *receiver,
                            Callbacks callbacks)
{
    // The words and the options move into the closure, so the worker owns its own copy of them.
    run([words = std::move(words), options = std::move(options)](
            const std::atomic<bool> *stop, const LookupProgress &report, const AnswerReady &ready) {
        return look_up_meanings(words, options, stop, report, ready);
    },
        receiver, std::move(callbacks));
}

void MeaningComposer::retry(std::vector<std::string> words, std::vector<MeaningAnswer> answers,
                            MeaningOptions options, QObject *receiver, Callbacks callbacks)
{
    run([words = std::move(words), answers = std::move(answers), options = std::move(options)](
            const std::atomic<bool> *stop, const LookupProgress &report, const AnswerReady &ready) {
        return retry_failed_lookups(words, answers, options, stop, report, ready);
    },
        receiver, std::move(callbacks));
}

void MeaningComposer::run(Lookups lookups, QObject *receiver, Callbacks callbacks)
{
    // A second start or retry while one runs is ignored: none of its callbacks is ever called.
    if (running_)
        return;
    running_ = true;
    worker_ = std::thread([this, lookups = std::move(lookups), receiver = QPointer<QObject>(receiver),
                           callbacks = std::move(callbacks)]() mutable {
        const auto report = [&](int finished, int total) {
            // Each posted call carries its own copy of the callback and the numbers, since it runs
            // after this call has returned.
            post_to(receiver, [progress = callbacks.progress, finished, total] { progress(finished, total); });
        };
        const auto ready = [&](size_t index, const MeaningAnswer &answer) {
            // Ready is optional; without it no single answers are posted, only progress and the
            // final list.
            if (callbacks.ready)
                post_to(receiver, [ready = callbacks.ready, index, answer] { ready(index, answer); });
        };
        std::vector<MeaningAnswer> answers = lookups(&stop_, report, ready);
        // After a stop nothing is posted and running_ stays true; the destructor's join ends the
        // thread.
        if (stop_.load())
            return;
        // The receiver owns this composer, so while it exists the composer does too.
        post_to(receiver, [this, done = std::move(callbacks.done), answers = std::move(answers)]() mutable {
            // The join waits only for the worker to leave its closure, since posting this call was
            // its last step.
            worker_.join();  // it has handed over its answers and is ending
            running_ = false;
            done(std::move(answers));
        });
    });
}

}  // namespace hemo
