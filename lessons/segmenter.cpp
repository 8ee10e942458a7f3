/*
 * Finds the likeliest cut of a run by dynamic programming from its end backwards: each position
 * keeps the best sum of log probabilities for the rest of the run and the length of the first word
 * that reaches it. The cut is then read forwards by following those lengths.
 */
#include "lessons/segmenter.h"

#include <algorithm>
#include <vector>

namespace hemo {

QStringList segment_run(QStringView run, const WordDictionary &dictionary)
{
    const qsizetype n = run.size();
    // best[i]: the best score of the text from i to the end, and the length of its first word.
    std::vector<double> best(size_t(n) + 1, 0.0);
    std::vector<qsizetype> first_word(size_t(n) + 1, 1);
    for (qsizetype i = n - 1; i >= 0; --i) {
        // Each position starts from the one-character fallback, so it always has a score. A
        // dictionary word replaces the fallback only when it scores strictly higher; log
        // probabilities add because the words' probabilities multiply.
        best[size_t(i)] = dictionary.unknown_log_probability() + best[size_t(i) + 1];
        first_word[size_t(i)] = 1;
        const qsizetype longest = std::min<qsizetype>(dictionary.longest_word(), n - i);
        for (qsizetype length = 1; length <= longest; ++length) {
            const std::optional<double> score = dictionary.log_probability(run.mid(i, length));
            if (score && *score + best[size_t(i + length)] > best[size_t(i)]) {
                best[size_t(i)] = *score + best[size_t(i + length)];
                first_word[size_t(i)] = length;
            }
        }
    }
    QStringList words;
    for (qsizetype i = 0; i < n; i += first_word[size_t(i)])
        words << run.mid(i, first_word[size_t(i)]).toString();
    return words;
}

}  // namespace hemo
