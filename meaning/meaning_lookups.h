#pragma once
// Looks up the words of a page side by side and collects page 2's two meaning texts in row
// order, whatever order the answers come in.

#include "meaning/meaning_request.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hemo {

// One word's lookup; `cancel` is raised when the result is no longer wanted.
using WordLookup = std::function<MeaningAnswer(std::string_view word, const std::atomic<bool> *cancel)>;
// Called after each finished lookup with how many of how many are done; calls never overlap.
using LookupProgress = std::function<void(int done, int total)>;
// Called with a word's index and its answer as soon as that is known, on whichever thread knows
// it; calls never overlap.
using AnswerReady = std::function<void(size_t index, const MeaningAnswer &answer)>;

// A whole page's words at once: with a slow service the page waits for one answer, not two.
inline constexpr int meaning_lookups_at_once = 20;
inline constexpr size_t meaning_words_per_side = 10;

// Runs `lookup` for every word, at most `at_once` at a time, and returns the answers in the
// words' order. Once `stop` is raised or `deadline` (when positive) has passed, no new lookup
// starts and those running are cancelled; the words without an answer then are not found, with
// the failure timed_out (the deadline) or cancelled (the stop) and no text. The call returns
// when every thread it started has ended. `ready` gets each answer that came in time.
std::vector<MeaningAnswer> look_up_concurrently(const std::vector<std::string> &words, const WordLookup &lookup,
                                                const std::atomic<bool> *stop = nullptr,
                                                const LookupProgress &progress = {},
                                                int at_once = meaning_lookups_at_once,
                                                std::chrono::milliseconds deadline = {},
                                                const AnswerReady &ready = {});

struct MeaningTexts {
    std::string meanings_left;   // GBK "【i】meaning" entries of rows 1 to 10
    std::string meanings_right;  // ... of rows 11 to 20
    int failed = 0;              // lookups the service did not answer
    int offline = 0;             // of them, the words with an offline entry
};

// The most characters of one entry page 2 lays out: a real entry is a few hundred, a whole half
// of the page holds some 7000 at its smallest size, and a huge text (a cache filled by an older
// program, a service gone wrong) must not stall the layout of every size it tries.
inline constexpr size_t meaning_entry_max_characters = 2000;

// "【i】meaning", the entry of row i (1-based); a meaning past meaning_entry_max_characters is
// cut there (between characters, never inside a "<...>" tag) and ends with "……".
std::string meaning_entry(size_t row, const std::string &meaning);

// The entries of the answers, rows 1 to 10 on the left, 11 and after on the right.
MeaningTexts meaning_texts(const std::vector<MeaningAnswer> &answers);

}  // namespace hemo
