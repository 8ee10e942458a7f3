/*
 * Looks a character up in a table parsed once from the embedded bytes. Each entry's text after the
 * character is split on spaces into its words.
 */
#include "meaning/common_words.h"

#include "support/text/character_table.h"

namespace hemo::embedded {
extern const unsigned char common_words_bytes[];
extern const std::size_t common_words_size;
}  // namespace hemo::embedded

namespace hemo {

QStringList common_words(char32_t character)
{
    // After the character: its words separated by spaces.
    static const auto table = read_character_table<QStringList>(
        embedded::common_words_bytes, embedded::common_words_size,
        [](QStringView rest) { return std::optional(rest.toString().split(u' ', Qt::SkipEmptyParts)); });
    // A character missing from the table gives an empty list.
    const auto found = table.find(character);
    return found == table.end() ? QStringList() : found->second;
}

}  // namespace hemo
