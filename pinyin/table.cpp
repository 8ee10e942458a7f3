#include "pinyin/table.h"

#include "support/text/gbk_text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hemo::embedded {
extern const unsigned char pinyin_table_bytes[];
extern const std::size_t pinyin_table_size;
extern const unsigned char pinyin_everyday_bytes[];
extern const std::size_t pinyin_everyday_size;
}  // namespace hemo::embedded

namespace hemo {
namespace {

// The text from byte index `from`, a character boundary, up to the next separator (or the end
// of the table). The search starts on the cut text: finding from a start position would walk
// the boundaries from the beginning of the table again.
std::string_view text_until(std::string_view table, size_t from, std::string_view separator)
{
    const std::string_view rest = table.substr(from);
    const int found = find_text(rest, separator);
    // An empty separator is found at once, which leaves nothing to take.
    return rest.substr(0, found < 0 ? rest.size() : size_t(found - 1));
}

// pinyin_of_char scans the whole table for every character; a page of twenty words would
// repeat that scan a hundred times. This index records, in one scan, what that search returns
// for every double-byte character: the text after its first occurrence at a character
// boundary, so the results are the same, including for tone letters found inside readings.
class ReadingIndex {
public:
    ReadingIndex(std::string_view table, std::string_view separator) : table_(table), spans_(0x8000)
    {
        std::vector<bool> seen(spans_.size());
        for (size_t i = 0; i < table.size(); i += gbk_char_length(table, i)) {
            if (gbk_char_length(table, i) != 2)
                continue;
            const size_t code = code_of(table.substr(i, 2));
            if (seen[code])
                continue;
            seen[code] = true;
            const std::string_view reading = text_until(table, i + 2, separator);
            if (!reading.empty())
                spans_[code] = uint32_t(reading.data() - table.data()) << 8 | uint32_t(reading.size());
        }
    }

    // Empty for a character the table does not hold.
    std::string_view reading_of(std::string_view character) const
    {
        const uint32_t span = spans_[code_of(character)];
        return table_.substr(span >> 8, span & 0xFF);
    }

private:
    static size_t code_of(std::string_view character)
    {
        return size_t(static_cast<unsigned char>(character[0]) - 0x80) << 8 | static_cast<unsigned char>(character[1]);
    }

    std::string_view table_;
    std::vector<uint32_t> spans_;  // per double-byte code: offset << 8 | length; 0 = none
};

const ReadingIndex &table_index()
{
    static const ReadingIndex index(pinyin_table(), ",");
    return index;
}

const ReadingIndex &everyday_index()
{
    static const ReadingIndex index(
        {reinterpret_cast<const char *>(embedded::pinyin_everyday_bytes), embedded::pinyin_everyday_size}, ",");
    return index;
}

}  // namespace

std::string_view pinyin_table()
{
    return {reinterpret_cast<const char *>(embedded::pinyin_table_bytes), embedded::pinyin_table_size};
}

std::string pinyin_of_char(std::string_view table, std::string_view character, std::string_view separator)
{
    const int found = find_text(table, character);
    if (found < 0)
        return {};
    return std::string(text_until(table, size_t(found - 1) + character.size(), separator));
}

std::string_view table_reading(std::string_view character)
{
    return character.size() == 2 ? table_index().reading_of(character) : std::string_view();
}

std::string_view everyday_reading(std::string_view character)
{
    if (character.size() != 2)
        return {};
    const std::string_view everyday = everyday_index().reading_of(character);
    return everyday.empty() ? table_index().reading_of(character) : everyday;
}

std::string pinyin_of_word(std::string_view word)
{
    std::string line;
    for (size_t i = 0; i < word.size();) {
        const size_t length = gbk_char_length(word, i);
        const std::string_view character = word.substr(i, length);
        // A lone lead byte at the end of a word is copied like any other byte: looking it up
        // would match the first half of some character in the table.
        const std::string_view reading = table_reading(character);
        if (reading.empty()) {
            line += character;
        } else {
            line += reading;
            line += ' ';
        }
        i += length;
    }
    return line;
}

}  // namespace hemo
