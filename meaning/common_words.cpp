#include "meaning/common_words.h"

#include <QByteArrayView>

#include <unordered_map>

namespace hemo::embedded {
extern const unsigned char common_words_bytes[];
extern const std::size_t common_words_size;
}  // namespace hemo::embedded

namespace hemo {
namespace {

using WordsTable = std::unordered_map<char32_t, QStringList>;

// One line: character TAB words separated by spaces.
void add_line(WordsTable &table, QStringView line)
{
    const qsizetype tab = line.indexOf(u'\t');
    if (tab <= 0)
        return;
    const char32_t character = line.left(tab).toUcs4().value(0);
    table.emplace(character, line.mid(tab + 1).toString().split(u' ', Qt::SkipEmptyParts));
}

WordsTable read_table()
{
    const auto *bytes = reinterpret_cast<const char *>(embedded::common_words_bytes);
    const QString text = QString::fromUtf8(QByteArrayView(bytes, qsizetype(embedded::common_words_size)));
    WordsTable table;
    table.reserve(6000);
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts))
        add_line(table, line);
    return table;
}

}  // namespace

QStringList common_words(char32_t character)
{
    static const WordsTable table = read_table();
    const auto found = table.find(character);
    return found == table.end() ? QStringList() : found->second;
}

}  // namespace hemo
