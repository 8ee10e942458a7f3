#pragma once
// Looks up the meanings of every sheet's page 2 on a worker thread of its own, while page 1 is
// shown, and hands progress and the answers to the window's thread by queued calls that are
// dropped if the receiver has gone. Destroying the composer cancels every lookup still running
// and waits for its threads, so none outlives its window.

#include "meaning/meaning_lookups.h"
#include "meaning/meaning_source.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace hemo {

class MeaningComposer {
public:
    MeaningComposer() = default;
    MeaningComposer(const MeaningComposer &) = delete;
    MeaningComposer &operator=(const MeaningComposer &) = delete;
    ~MeaningComposer();

    using Progress = std::function<void(int done, int total)>;
    // One word's answer as it stands now: its offline entry or cached text at once, then the
    // dictionary's answer when it comes.
    using Ready = std::function<void(size_t index, MeaningAnswer answer)>;
    // One answer per word, in the words' order.
    using Done = std::function<void(std::vector<MeaningAnswer> answers)>;

    struct Callbacks {
        Progress progress;
        Ready ready;
        Done done;
    };

    // Starts when nothing runs. The callbacks run on the application's thread, unless
    // `receiver`, which owns this composer, is destroyed first. `options.deadline_ms` is the
    // wait for all the words together, however many sheets they fill.
    void start(std::vector<std::string> words, MeaningOptions options, QObject *receiver, Callbacks callbacks);
    // The same for the words of `answers` whose lookup failed in a way asking again may mend;
    // `done` gets every word's answer.
    void retry(std::vector<std::string> words, std::vector<MeaningAnswer> answers, MeaningOptions options,
               QObject *receiver, Callbacks callbacks);
    bool running() const { return running_; }

private:
    using Lookups = std::function<std::vector<MeaningAnswer>(const std::atomic<bool> *stop, const LookupProgress &,
                                                             const AnswerReady &)>;
    void run(Lookups lookups, QObject *receiver, Callbacks callbacks);

    bool running_ = false;
    std::atomic<bool> stop_ = false;
    std::thread worker_;
};

}  // namespace hemo
