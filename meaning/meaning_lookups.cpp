#include "meaning/meaning_lookups.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace hemo {

std::vector<MeaningAnswer> look_up_concurrently(const std::vector<std::string> &words, const WordLookup &lookup,
                                                const std::atomic<bool> *stop, const LookupProgress &progress,
                                                int at_once)
{
    std::vector<MeaningAnswer> answers(words.size());
    std::atomic<size_t> next{0};
    std::mutex progress_mutex;
    int done = 0;
    const auto stopped = [stop] { return stop && stop->load(); };
    // Each thread takes the next word not yet taken; each answer goes to its word's own slot,
    // so the order of the answers is the order of the words.
    auto work = [&] {
        for (size_t i = next++; i < words.size() && !stopped(); i = next++) {
            answers[i] = lookup(words[i], stop);
            const std::lock_guard lock(progress_mutex);
            ++done;
            if (progress && !stopped())
                progress(done, int(words.size()));
        }
    };
    const size_t threads = std::min(words.size(), size_t(std::max(1, at_once)));
    {
        std::vector<std::jthread> workers;
        for (size_t k = 0; k < threads; ++k)
            workers.emplace_back(work);
    }  // every worker has ended here, before the answers are handed on
    return answers;
}

std::string meaning_entry(size_t row, const std::string &meaning)
{
    return "\xA1\xBE" + std::to_string(row) + "\xA1\xBF" + meaning;  // "【" row "】" in GBK
}

MeaningTexts meaning_texts(const std::vector<MeaningAnswer> &answers)
{
    MeaningTexts texts;
    for (size_t i = 0; i < answers.size(); ++i) {
        (i < meaning_words_per_side ? texts.meanings_left : texts.meanings_right) +=
            meaning_entry(i + 1, answers[i].text);
        texts.failed += answers[i].found ? 0 : 1;
    }
    return texts;
}

}  // namespace hemo
