/*
 * Lays out the dictation as a flat list of readings and silences, and filters the word list down
 * to what is worth reading.
 */
#include "dictation/dictation_plan.h"

#include "support/text/gbk_text.h"

namespace hemo {

// With 2 words, repeat 2, gap 1000 and pause 5000, the plan is: word 0, 1000 ms, word 0, 5000 ms,
// word 1, 1000 ms, word 1.
std::vector<DictationStep> make_dictation_plan(int word_count, const DictationOptions &options)
{
    std::vector<DictationStep> plan;
    const auto silence = [&plan](int ms) {
        if (ms > 0)
            plan.push_back({-1, ms});
    };
    for (int word = 0; word < word_count; ++word) {
        if (word > 0)
            silence(options.pause_ms);
        for (int reading = 0; reading < options.repeat; ++reading) {
            if (reading > 0)
                silence(options.repeat_gap_ms);
            plan.push_back({word, 0});
        }
    }
    return plan;
}

std::vector<std::string> words_to_read(const std::vector<std::string> &words)
{
    std::vector<std::string> kept;
    for (const std::string &word : words)
        if (std::string trimmed = trim_text(word); !trimmed.empty())
            kept.push_back(std::move(trimmed));
    return kept;
}

}  // namespace hemo
