/*
 * Parses "word|pinyin" lines of GBK text into a map from word to single-spaced pinyin. The pinyin
 * may hold only ASCII letters, digits 1 to 5, apostrophes, spaces and the GBK pinyin letters.
 * Blank lines and lines starting with # are passed over, malformed ones go to the callback with
 * their number, and a later line for a word replaces an earlier one.
 */
#include "pinyin/phrases.h"

#include "support/text/gbk_text.h"

#include <algorithm>

namespace hemo {
namespace {

// The GBK pinyin letters ā á ǎ à ... ǖ ǘ ǚ ǜ ü ê are A8 A1 to A8 BA; ɑ and ɡ (A8 BB, A8 C0)
// stand in for a and g in some typed pinyin.
bool is_gbk_pinyin_letter(unsigned char lead, unsigned char trail)
{
    return lead == 0xA8 && ((trail >= 0xA1 && trail <= 0xBA) || trail == 0xBB || trail == 0xC0);
}

bool is_pinyin_byte(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '1' && byte <= '5') ||
           byte == '\'' || byte == ' ';
}

// Syllables separated by single spaces.
std::string single_spaced(std::string_view pinyin)
{
    // Example: "  ni   hao " gives "ni hao": leading spaces are dropped, runs collapse to one and
    // a trailing one is removed.
    std::string joined;
    joined.reserve(pinyin.size());
    for (char byte : pinyin) {
        if (byte != ' ')
            joined += byte;
        else if (!joined.empty() && joined.back() != ' ')
            joined += ' ';
    }
    if (joined.ends_with(' '))
        joined.pop_back();
    return joined;
}

bool is_skipped(std::string_view line)
{
    // The # test is on the untrimmed line, so a comment counts only when # is its first byte.
    return trim_text(line).empty() || line.starts_with('#');
}

}  // namespace

bool is_pinyin_text(std::string_view pinyin)
{
    for (size_t i = 0; i < pinyin.size(); i += gbk_char_length(pinyin, i)) {
        const bool ok = gbk_char_length(pinyin, i) == 2
                            ? is_gbk_pinyin_letter(static_cast<unsigned char>(pinyin[i]),
                                                   static_cast<unsigned char>(pinyin[i + 1]))
                            : is_pinyin_byte(pinyin[i]);
        if (!ok)
            return false;
    }
    return true;
}

PhraseTable::PhraseTable(std::string_view gbk_text, const MalformedLine &malformed)
{
    readings_.reserve(size_t(std::count(gbk_text.begin(), gbk_text.end(), '\n')) + 1);
    int number = 0;
    for (size_t start = 0; start < gbk_text.size();) {
        // A last line without a newline ends at the text's end, and start then moves past the
        // text, ending the loop.
        const size_t end = std::min(gbk_text.find('\n', start), gbk_text.size());
        std::string_view line = gbk_text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (is_skipped(line))
            continue;
        const int bar = find_text(line, "|");
        // A bar value of zero or less gives an empty word, so the line is reported as malformed.
        const std::string word = bar > 0 ? trim_text(line.substr(0, size_t(bar - 1))) : std::string();
        const std::string pinyin = bar > 0 ? single_spaced(trim_text(line.substr(size_t(bar)))) : std::string();
        if (word.empty() || pinyin.empty() || !is_pinyin_text(pinyin)) {
            if (malformed)
                malformed(number, line);
            continue;
        }
        // longest_word_ is in bytes; reading_of answers a longer word at once without looking it
        // up.
        longest_word_ = std::max(longest_word_, word.size());
        readings_[word] = pinyin;
    }
}

std::string_view PhraseTable::reading_of(std::string_view word) const
{
    if (word.size() > longest_word_)
        return {};
    const auto found = readings_.find(word);
    return found == readings_.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace hemo
