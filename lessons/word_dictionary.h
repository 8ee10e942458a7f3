#pragma once
// The words the word finder segments text with and the picture reader weighs its guesses with:
// data/word_frequencies.txt (made by tools/make_word_frequencies.py from jieba's dictionary, the
// one that ranks 组词), each word with the log of its share of all counted words.

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hemo {

class WordDictionary {
public:
    // "word<TAB>frequency" lines, UTF-8; lines of another shape are skipped.
    static WordDictionary from_text(QStringView text);
    // The file's words; an empty dictionary when it cannot be read.
    static WordDictionary from_file(const QString &path);

    // ln(frequency / total) of a known word.
    std::optional<double> log_probability(QStringView word) const;
    // What a character the dictionary does not know scores: below every known word.
    double unknown_log_probability() const { return unknown_; }
    bool contains(QStringView word) const { return log_probability(word).has_value(); }
    // The most characters (UTF-16 units) a known word has.
    int longest_word() const { return longest_; }
    size_t size() const { return words_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
    };
    std::unordered_map<std::u16string, double, Hash, std::equal_to<>> words_;
    double unknown_ = 0;
    int longest_ = 1;
};

// The dictionary shipped in the data folder, read on first use; any thread may ask.
const WordDictionary &shipped_word_dictionary();

}  // namespace hemo
