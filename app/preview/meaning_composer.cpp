#include "app/preview/meaning_composer.h"

#include "app/common/post_to_receiver.h"
#include "meaning/sheet_meanings.h"

namespace hemo {

MeaningComposer::~MeaningComposer()
{
    stop_.store(true);  // also the cancel flag of every request under way
    if (worker_.joinable())
        worker_.join();
}

void MeaningComposer::start(std::vector<std::string> words, MeaningOptions options, QObject *receiver,
                            Progress progress, Done done)
{
    run([words = std::move(words), options = std::move(options)](const std::atomic<bool> *stop,
                                                                 const LookupProgress &report) {
        return look_up_meanings(words, options_for_word_count(options, words.size()), stop, report);
    },
        receiver, std::move(progress), std::move(done));
}

void MeaningComposer::retry(std::vector<std::string> words, std::vector<MeaningAnswer> answers,
                            MeaningOptions options, QObject *receiver, Progress progress, Done done)
{
    run([words = std::move(words), answers = std::move(answers), options = std::move(options)](
            const std::atomic<bool> *stop, const LookupProgress &report) {
        return retry_failed_lookups(words, answers, options_for_word_count(options, words.size()), stop, report);
    },
        receiver, std::move(progress), std::move(done));
}

void MeaningComposer::run(Lookups lookups, QObject *receiver, Progress progress, Done done)
{
    if (running_)
        return;
    running_ = true;
    worker_ = std::thread([this, lookups = std::move(lookups), receiver = QPointer<QObject>(receiver),
                           progress = std::move(progress), done = std::move(done)]() mutable {
        const auto report = [&](int finished, int total) {
            post_to(receiver, [progress, finished, total] { progress(finished, total); });
        };
        std::vector<MeaningAnswer> answers = lookups(&stop_, report);
        if (stop_.load())
            return;
        // The receiver owns this composer, so while it exists the composer does too.
        post_to(receiver, [this, done = std::move(done), answers = std::move(answers)]() mutable {
            worker_.join();  // it has handed over its answers and is ending
            running_ = false;
            done(std::move(answers));
        });
    });
}

}  // namespace hemo
