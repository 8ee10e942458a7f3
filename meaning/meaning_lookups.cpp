#include "meaning/meaning_lookups.h"

#include "support/text/gbk_text.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace hemo {

std::vector<MeaningAnswer> look_up_concurrently(const std::vector<std::string> &words, const WordLookup &lookup,
                                                const std::atomic<bool> *stop, const LookupProgress &progress,
                                                int at_once, std::chrono::milliseconds deadline,
                                                const AnswerReady &ready)
{
    std::vector<MeaningAnswer> answers(words.size());
    std::vector<bool> answered(words.size(), false);
    std::atomic<size_t> next{0};
    std::atomic<bool> abandon{false};  // the stop or the deadline: the cancel flag of every lookup
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
    const auto stopped = [stop] { return stop && stop->load(); };
    // Each thread takes the next word not yet taken; each answer goes to its word's own slot,
    // so the order of the answers is the order of the words.
    auto work = [&] {
        for (size_t i = next++; i < words.size() && !abandon.load(); i = next++) {
            MeaningAnswer answer = lookup(words[i], &abandon);
            const std::lock_guard lock(mutex);
            if (abandon.load())
                return;  // too late: the word counts as not answered in time
            answers[i] = std::move(answer);
            answered[i] = true;
            if (ready)
                ready(i, answers[i]);
            ++done;
            if (progress)
                progress(done, int(words.size()));
            finished.notify_all();
        }
    };
    const size_t threads = std::min(words.size(), size_t(std::max(1, at_once)));
    {
        std::vector<std::jthread> workers;
        for (size_t k = 0; k < threads; ++k)
            workers.emplace_back(work);
        const auto until = std::chrono::steady_clock::now() + deadline;
        std::unique_lock lock(mutex);
        // The stop flag is another thread's: it is looked at in short rounds.
        while (done < int(words.size()) && !stopped() &&
               (deadline.count() <= 0 || std::chrono::steady_clock::now() < until))
            finished.wait_for(lock, std::chrono::milliseconds(50));
        abandon.store(true);
    }  // every worker has ended here, before the answers are handed on
    const LookupFailure late = stopped() ? LookupFailure::cancelled : LookupFailure::timed_out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!answered[i])
            answers[i] = {{}, false, {late}};
    }
    return answers;
}

namespace {

// The byte length of the first `characters` GBK characters of `text`, moved back to before a
// tag left open there; the whole length when the text is no longer.
size_t bounded_length(const std::string &text, size_t characters)
{
    size_t end = 0;
    for (size_t n = 0; end < text.size() && n < characters; ++n)
        end += gbk_char_length(text, end);
    if (end >= text.size())
        return text.size();
    const size_t open = text.rfind('<', end);
    const size_t close = text.rfind('>', end);
    if (open != std::string::npos && (close == std::string::npos || close < open))
        end = open;
    return end;
}

}  // namespace

std::string meaning_entry(size_t row, const std::string &meaning)
{
    const std::string number = "\xA1\xBE" + std::to_string(row) + "\xA1\xBF";  // "【" row "】" in GBK
    const size_t length = bounded_length(meaning, meaning_entry_max_characters);
    if (length == meaning.size())
        return number + meaning;
    return number + meaning.substr(0, length) + "\xA1\xAD\xA1\xAD";  // "……"
}

MeaningTexts meaning_texts(const std::vector<MeaningAnswer> &answers)
{
    MeaningTexts texts;
    for (size_t i = 0; i < answers.size(); ++i) {
        (i < meaning_words_per_side ? texts.meanings_left : texts.meanings_right) +=
            meaning_entry(i + 1, answers[i].text);
        texts.failed += answers[i].found ? 0 : 1;
        texts.offline += answers[i].offline ? 1 : 0;
    }
    return texts;
}

}  // namespace hemo
