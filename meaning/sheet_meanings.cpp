/*
 * Lets one lookup run serve several sheets: their words are joined into one list, the deadline is
 * scaled by the rounds that list needs, and the answers are cut back into each sheet's share by
 * sheet sizes.
 */
#include "meaning/sheet_meanings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hemo {

MeaningOptions options_for_word_count(const MeaningOptions &options, size_t word_count)
{
    MeaningOptions all_sheets = options;
    const size_t at_once = size_t(std::max(1, options.at_once));
    // The number of rounds is rounded up and is at least 1, and an at_once below 1 counts as 1.
    // Example: 25 words at 10 at once makes 3 rounds, turning 8000 ms into 24000.
    const auto rounds = std::int64_t(std::max<size_t>(1, (word_count + at_once - 1) / at_once));
    all_sheets.deadline_ms =
        int(std::min<std::int64_t>(options.deadline_ms * rounds, std::numeric_limits<int>::max()));
    return all_sheets;
}

std::vector<std::string> all_sheet_words(const std::vector<std::vector<std::string>> &sheets)
{
    std::vector<std::string> words;
    for (const auto &sheet : sheets)
        words.insert(words.end(), sheet.begin(), sheet.end());
    return words;
}

std::vector<MeaningTexts> sheet_meaning_texts(const std::vector<MeaningAnswer> &answers,
                                              const std::vector<std::vector<std::string>> &sheets)
{
    std::vector<MeaningTexts> texts;
    auto next = answers.begin();
    for (const auto &sheet : sheets) {
        // Clipped to the answers left, so a short answer list gives later sheets shorter or empty
        // slices instead of reading past its end.
        const auto count = std::min<std::ptrdiff_t>(std::ptrdiff_t(sheet.size()), answers.end() - next);
        texts.push_back(meaning_texts({next, next + count}));
        next += count;
    }
    return texts;
}

}  // namespace hemo
