#pragma once
// The order of a word-by-word dictation: each word read `repeat` times with a short gap between
// the readings, and a longer pause between words for writing. The live dictation and the WAV
// file follow the same plan.

#include <optional>
#include <string>
#include <vector>

namespace hemo {

struct DictationOptions {
    int repeat = 2;                       // readings of each word
    int pause_ms = 5000;                  // silence after a word's last reading, before the next word
    int repeat_gap_ms = 1000;             // silence between two readings of the same word
    std::optional<int> speed_choice = 1;  // 1 to 5, as the speech service's speed table
};

struct DictationStep {
    int word = -1;       // index of the word to read; -1 for a silence
    int silence_ms = 0;  // length of the silence
};

// No silence after the last word; silences of 0 ms are left out.
std::vector<DictationStep> make_dictation_plan(int word_count, const DictationOptions &options);

// The words worth reading aloud (GBK): each trimmed of spaces, blank ones left out, so that a
// doubled comma does not make a silent turn.
std::vector<std::string> words_to_read(const std::vector<std::string> &words);

}  // namespace hemo
