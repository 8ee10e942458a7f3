#include "strokes/character_facts.h"

#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <unordered_map>

namespace hemo::embedded {
extern const unsigned char character_facts_bytes[];
extern const std::size_t character_facts_size;
}  // namespace hemo::embedded

namespace hemo {
namespace {

using FactsTable = std::unordered_map<char32_t, CharacterFacts>;

// One line: character TAB strokes TAB radical TAB structure.
void add_line(FactsTable &table, QStringView line)
{
    const QList<QStringView> fields = line.split(u'\t');
    if (fields.size() != 4 || fields[0].isEmpty())
        return;
    const char32_t character = fields[0].toUcs4().value(0);
    table.emplace(character, CharacterFacts{fields[1].toInt(), fields[2].toString(), fields[3].toString()});
}

FactsTable read_table()
{
    const auto *bytes = reinterpret_cast<const char *>(embedded::character_facts_bytes);
    const QString text = QString::fromUtf8(QByteArrayView(bytes, qsizetype(embedded::character_facts_size)));
    FactsTable table;
    table.reserve(21000);
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts))
        add_line(table, line);
    return table;
}

}  // namespace

std::optional<CharacterFacts> character_facts(char32_t character)
{
    static const FactsTable table = read_table();
    const auto found = table.find(character);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

}  // namespace hemo
