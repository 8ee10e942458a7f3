/*
 * Turns the recognizer's symbols, each with ranked character choices, into text by picking, for
 * each run of Chinese characters, the split into words and the choice for each character that
 * score highest together. A symbol whose top choice is not a single Chinese character, or one
 * marked with a word break before it, ends the run and adds a line break. Within a run, choose_run
 * fills a table from the end backwards, with best_word scoring one to four symbols at a time. Each
 * character of the text gets one unsure flag, line breaks included, so text and unsure keep the
 * same length.
 */
#include "lessons/picture_text.h"

#include "lessons/word_finder.h"

#include <cmath>
#include <functional>

namespace hemo {
namespace {

// Choices below this probability are noise, not alternatives worth a dictionary look-up.
constexpr double least_choice_probability = 0.02;
// With at most 4 choices per symbol and 4 symbols per word, best_word tries at most 256
// combinations.
constexpr int most_choices = 4;
constexpr int longest_combined_word = 4;

bool is_chinese(const QString &text)
{
    return text.size() == 1 && is_chinese_character(text[0]);
}

std::vector<SymbolChoice> usable_choices(const ReadSymbol &symbol)
{
    std::vector<SymbolChoice> kept;
    if (symbol.choices.empty() || !is_chinese(symbol.choices.front().text))
        return kept;  // punctuation, a digit, a letter: a separator
    for (const SymbolChoice &choice : symbol.choices)
        if (is_chinese(choice.text) && (kept.empty() || choice.probability >= least_choice_probability) &&
            int(kept.size()) < most_choices)
            kept.push_back(choice);
    return kept;
}

struct Span {
    // Starts far below any real score, so the first combination scored replaces it.
    double score = -1e300;
    QString word;
    bool confirmed = false;  // a dictionary word of two characters or more
    std::vector<double> probabilities;
};

double log_of(double probability)
{
    // The floor keeps a zero probability at about -13.8 instead of minus infinity.
    return std::log(std::max(probability, 1e-6));
}

// The best reading of `length` symbols from `first` as one word: every combination of their
// choices, scored by the dictionary and the recognizer together.
Span best_word(const std::vector<std::vector<SymbolChoice>> &run, size_t first, size_t length,
               const WordDictionary &dictionary)
{
    Span best;
    QString word;
    std::vector<double> probabilities;
    // Depth-first over the choices: word and probabilities are extended before descending and
    // undone after, so at the end they hold exactly the current path.
    std::function<void(size_t, double)> visit = [&](size_t at, double recognizer) {
        if (at == first + length) {
            const std::optional<double> known = dictionary.log_probability(word);
            // A combination of two or more characters counts only if the dictionary knows it; a
            // single character is always scored, with the unknown-word score when needed.
            if (!known && length > 1)
                return;
            const double score = recognizer + known.value_or(dictionary.unknown_log_probability());
            if (score > best.score)
                best = {score, word, length > 1, probabilities};
            return;
        }
        for (const SymbolChoice &choice : run[at]) {
            word += choice.text;
            probabilities.push_back(choice.probability);
            visit(at + 1, recognizer + log_of(choice.probability));
            word.chop(choice.text.size());
            probabilities.pop_back();
        }
    };
    visit(first, 0);
    return best;
}

// The likeliest path through the run's words, and its characters' doubts, appended to `out`.
void choose_run(const std::vector<std::vector<SymbolChoice>> &run, const WordDictionary &dictionary, PictureText &out)
{
    const size_t n = run.size();
    std::vector<double> best(n + 1, 0.0);
    std::vector<Span> first_span(n + 1);
    // Runs i from n - 1 down to 0; best[n] stays 0 as the end of the run. For n = 3, i = 2 tries
    // length 1 only and i = 0 tries lengths 1 to 3.
    for (size_t i = n; i-- > 0;) {
        best[i] = -1e300;
        for (size_t length = 1; length <= std::min<size_t>(longest_combined_word, n - i); ++length) {
            Span span = best_word(run, i, length, dictionary);
            // An empty word means no combination of that length is known; the strict comparison
            // keeps the shorter span on a tie. Length 1 always gives a word, so every best[i] gets
            // a real score.
            if (span.word.isEmpty() || span.score + best[i + length] <= best[i])
                continue;
            best[i] = span.score + best[i + length];
            first_span[i] = std::move(span);
        }
    }
    // A word has one QChar per symbol, so its size is the number of symbols it covers.
    for (size_t i = 0; i < n; i += size_t(first_span[i].word.size())) {
        const Span &span = first_span[i];
        out.text += span.word;
        for (double probability : span.probabilities)
            out.unsure.append(!span.confirmed && probability < sure_probability);
    }
}

void append_break(PictureText &out)
{
    // No break at the start of the text or right after another break.
    if (!out.text.isEmpty() && !out.text.endsWith(u'\n')) {
        out.text += u'\n';
        out.unsure.append(false);
    }
}

}  // namespace

PictureText choose_picture_text(const std::vector<ReadSymbol> &symbols, const WordDictionary &dictionary)
{
    PictureText out;
    std::vector<std::vector<SymbolChoice>> run;
    const auto end_run = [&] {
        if (!run.empty())
            choose_run(run, dictionary, out);
        run.clear();
    };
    for (const ReadSymbol &symbol : symbols) {
        std::vector<SymbolChoice> choices = usable_choices(symbol);
        // The run ends before this symbol is added, so a symbol with a break before it starts the
        // next run.
        if (symbol.word_break_before || choices.empty()) {
            end_run();
            append_break(out);
        }
        if (!choices.empty())
            run.push_back(std::move(choices));
    }
    // The last run has no symbol after it to end it.
    end_run();
    return out;
}

}  // namespace hemo
