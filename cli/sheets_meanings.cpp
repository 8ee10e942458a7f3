#include "cli/sheets_meanings.h"

#include "meaning/lookup_summary.h"
#include "meaning/sheet_meanings.h"

namespace hemo {

std::vector<MeaningTexts> look_up_sheet_meanings(const std::vector<std::vector<std::string>> &sheets,
                                                 const MeaningOptions &options, QTextStream &errors)
{
    // One run over every word, so the lookups of one sheet overlap with the next sheet's.
    const std::vector<std::string> words = all_sheet_words(sheets);
    const auto progress = [&errors](int done, int total) {
        errors << QStringLiteral("查询字词意思 %1/%2\n").arg(done).arg(total) << Qt::flush;
    };
    const std::vector<MeaningAnswer> answers =
        look_up_meanings(words, options_for_word_count(options, words.size()), nullptr, progress);
    const QString summary = lookup_summary(answers);
    if (!summary.isEmpty())
        errors << summary << '\n' << Qt::flush;
    return sheet_meaning_texts(answers, sheets);
}

}  // namespace hemo
