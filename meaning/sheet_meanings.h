#pragma once
// Page 2 of several sheets from one lookup run over all their words: the run's deadline and the
// answers cut back into each sheet's meaning texts. hemo-sheets and the preview share it.

#include "meaning/meaning_lookups.h"
#include "meaning/meaning_source.h"

#include <string>
#include <vector>

namespace hemo {

// The options for one run of hemo-sheets over `word_count` words: the deadline is a sheet's, so
// it grows with the rounds of lookups made at once (one sheet's words after another). The
// preview waits `deadline_ms` for all its words together instead.
MeaningOptions options_for_word_count(const MeaningOptions &options, size_t word_count);

// Every sheet's words, in order, as one list.
std::vector<std::string> all_sheet_words(const std::vector<std::vector<std::string>> &sheets);

// The answers of all_sheet_words(sheets), in order, as each sheet's meaning texts.
std::vector<MeaningTexts> sheet_meaning_texts(const std::vector<MeaningAnswer> &answers,
                                              const std::vector<std::vector<std::string>> &sheets);

}  // namespace hemo
