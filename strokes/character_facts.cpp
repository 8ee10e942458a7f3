/*
 * Answers a character's stroke count, radical and structure from a table built once from the
 * compiled-in bytes. facts_of parses the text that follows the character on each line.
 */
#include "strokes/character_facts.h"

#include "support/text/character_table.h"

#include <QList>

namespace hemo::embedded {
extern const unsigned char character_facts_bytes[];
extern const std::size_t character_facts_size;
}  // namespace hemo::embedded

namespace hemo {
namespace {

// After the character: strokes TAB radical TAB structure.
std::optional<CharacterFacts> facts_of(QStringView rest)
{
    const QList<QStringView> fields = rest.split(u'\t');
    // A line without exactly three tab-separated fields yields no facts.
    if (fields.size() != 3)
        return std::nullopt;
    return CharacterFacts{fields[0].toInt(), fields[1].toString(), fields[2].toString()};
}

}  // namespace

std::optional<CharacterFacts> character_facts(char32_t character)
{
    // A function-local static is initialised once, on the first call, and C++ makes concurrent
    // first calls wait for that.
    static const auto table = read_character_table<CharacterFacts>(
        embedded::character_facts_bytes, embedded::character_facts_size, facts_of);
    const auto found = table.find(character);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

}  // namespace hemo
