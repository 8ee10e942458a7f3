/*
 * Builds a table from words to log probabilities out of tab-separated frequency lines and answers
 * lookups against it; the shipped table is built once from the data folder. A transparent hash
 * lets a QStringView be looked up by its UTF-16 units without building a std::u16string.
 */
#include "lessons/word_dictionary.h"

#include "config/folders.h"

#include <QFile>

#include <cmath>
#include <algorithm>
#include <vector>

namespace hemo {
namespace {

// Views the QString's UTF-16 units as char16_t without copying; the view is valid only while
// `text`'s storage lives.
std::u16string_view units(QStringView text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())};
}

}  // namespace

WordDictionary WordDictionary::from_text(QStringView text)
{
    WordDictionary dictionary;
    std::vector<std::pair<QStringView, double>> counted;
    double total = 0;
    for (QStringView line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        bool number = false;
        // A line needs at least one character before the tab and a positive number after it:
        // "蜻蜓\t20" counts, while "\t5", "蜻蜓" and "蜻蜓\t0" are skipped.
        const double frequency = tab > 0 ? line.mid(tab + 1).trimmed().toDouble(&number) : 0;
        if (!number || frequency <= 0)
            continue;
        counted.emplace_back(line.left(tab), frequency);
        total += frequency;
    }
    // A second pass is needed because each share depends on the final total: counts 30 and 10 make
    // a total of 40, giving ln(0.75) and ln(0.25). A word listed twice keeps the later value, but
    // both counts are in the total.
    for (const auto &[word, frequency] : counted) {
        dictionary.words_[std::u16string(units(word))] = std::log(frequency / total);
        dictionary.longest_ = std::max(dictionary.longest_, int(word.size()));
    }
    // As if seen once in a text twice the size of all counted: never better than a known word.
    dictionary.unknown_ = std::log(0.5 / std::max(total, 1.0));
    return dictionary;
}

WordDictionary WordDictionary::from_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return from_text(QString::fromUtf8(file.readAll()));
}

std::optional<double> WordDictionary::log_probability(QStringView word) const
{
    const auto found = words_.find(units(word));
    if (found == words_.end())
        return std::nullopt;
    return found->second;
}

const WordDictionary &shipped_word_dictionary()
{
    // A function-local static, so the C++ standard has it built once, even when several threads
    // ask first.
    static const WordDictionary dictionary =
        WordDictionary::from_file(data_folder() + QStringLiteral("/word_frequencies.txt"));
    return dictionary;
}

}  // namespace hemo
