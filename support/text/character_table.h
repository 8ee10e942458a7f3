#pragma once
// The tables compiled into the program whose lines start with one character and a tab
// ("火<TAB>…"): read once into a map from that character to what the rest of its line says.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace hemo {

// `parse` turns the rest of a line (after the tab) into a value, or nothing to skip the line.
template <typename Value, typename Parse>
std::unordered_map<char32_t, Value> read_character_table(const unsigned char *utf8, std::size_t size, Parse parse)
{
    const QString text =
        QString::fromUtf8(QByteArrayView(reinterpret_cast<const char *>(utf8), qsizetype(size)));
    std::unordered_map<char32_t, Value> table;
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0)
            continue;
        if (std::optional<Value> value = parse(line.mid(tab + 1)))
            table.emplace(line.left(tab).toUcs4().value(0), std::move(*value));
    }
    return table;
}

}  // namespace hemo
