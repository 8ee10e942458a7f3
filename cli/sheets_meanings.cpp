#include "cli/sheets_meanings.h"

#include "meaning/lookup_summary.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hemo {

std::vector<MeaningTexts> look_up_sheet_meanings(const std::vector<std::vector<std::string>> &sheets,
                                                 const MeaningOptions &options, QTextStream &errors)
{
    // One run over every word, so the lookups of one sheet overlap with the next sheet's.
    std::vector<std::string> words;
    for (const auto &sheet : sheets)
        words.insert(words.end(), sheet.begin(), sheet.end());
    const auto progress = [&errors](int done, int total) {
        errors << QStringLiteral("查询字词意思 %1/%2\n").arg(done).arg(total) << Qt::flush;
    };
    // The deadline is a page's: each sheet's words are asked for at once, one sheet after another.
    MeaningOptions all_sheets = options;
    const size_t at_once = size_t(std::max(1, options.at_once));
    const auto rounds = std::int64_t(std::max<size_t>(1, (words.size() + at_once - 1) / at_once));
    all_sheets.deadline_ms = int(std::min<std::int64_t>(options.deadline_ms * rounds, std::numeric_limits<int>::max()));
    const std::vector<MeaningAnswer> answers = look_up_meanings(words, all_sheets, nullptr, progress);

    std::vector<MeaningTexts> texts;
    auto next = answers.begin();
    for (const auto &sheet : sheets) {
        texts.push_back(meaning_texts({next, next + std::ptrdiff_t(sheet.size())}));
        next += std::ptrdiff_t(sheet.size());
    }
    const QString summary = lookup_summary(answers);
    if (!summary.isEmpty())
        errors << summary << '\n' << Qt::flush;
    return texts;
}

}  // namespace hemo
