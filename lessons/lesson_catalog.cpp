/*
 * Merges the shipped and own lesson files into one catalog and finds a lesson by its full key or
 * its bare name. The search takes an exact key first, then the first own lesson of that name, then
 * a shipped lesson that alone has the name. Several shipped lessons of one name come back as
 * ambiguous keys, and no match at all gives the keys nearest by edit distance. lesson_words is
 * that search reduced to the words.
 */
#include "lessons/lesson_catalog.h"

#include "lessons/lesson_file.h"
#include "lessons/own_lessons.h"

#include <algorithm>

namespace hemo {
namespace {

constexpr qsizetype closest_shown = 5;

// Edits (insert, delete, replace a character) that turn a into b.
qsizetype edit_distance(QStringView a, QStringView b)
{
    // Levenshtein distance kept in one row: row[j] is the distance from the first i characters of
    // a to the first j of b, and diagonal holds the previous row's row[j-1] before it is
    // overwritten. For example, "abc" to "abd" gives 1.
    std::vector<qsizetype> row(size_t(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

qsizetype distance_to(const Lesson &lesson, const QString &name)
{
    // The smaller of the distances to the bare name and to the full key, so a typed name and a
    // typed key both rank near their lesson.
    return std::min(edit_distance(lesson.name, name), edit_distance(lesson.key(), name));
}

QStringList closest_keys(const std::vector<CatalogLesson> &lessons, const QString &name)
{
    std::vector<std::pair<qsizetype, QString>> ranked;
    for (const CatalogLesson &entry : lessons)
        ranked.emplace_back(distance_to(entry.lesson, name), entry.lesson.key());
    // Stable, so lessons at the same distance keep catalog order, shipped before own.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList keys;
    for (const auto &[distance, key] : ranked)
        if (keys.size() < closest_shown && !keys.contains(key))
            keys << key;
    return keys;
}

}  // namespace

LessonCatalog all_lessons(const QString &shipped_path, const QString &own_path)
{
    LessonCatalog catalog;
    LessonFileRead shipped = read_lesson_file(shipped_path);
    LessonFileRead own = read_own_lessons(own_path);
    for (Lesson &lesson : shipped.lessons)
        catalog.lessons.push_back({std::move(lesson), false});
    for (Lesson &lesson : own.lessons)
        catalog.lessons.push_back({std::move(lesson), true});
    // Only one fault is reported, the shipped file's first; lessons of the file that was read are
    // kept either way.
    catalog.fault = !shipped.fault.isEmpty() ? shipped.fault : own.fault;
    return catalog;
}

LessonMatch find_catalog_lesson(const std::vector<CatalogLesson> &lessons, const QString &name)
{
    const QString wanted = name.trimmed();
    std::vector<const CatalogLesson *> own, shipped;
    for (const CatalogLesson &entry : lessons) {
        // An exact key returns at once, before any own lesson of that name is considered.
        if (entry.lesson.key() == wanted)
            return {entry, {}};
        if (entry.lesson.name == wanted)
            (entry.own ? own : shipped).push_back(&entry);
    }
    if (!own.empty())
        return {*own.front(), {}};
    if (shipped.size() == 1)
        return {*shipped.front(), {}};
    QStringList ambiguous;
    for (const CatalogLesson *entry : shipped)
        ambiguous << entry->lesson.key();
    // An empty ambiguous list means no lesson had the name at all, so the nearest keys are offered
    // instead.
    return {std::nullopt, ambiguous.isEmpty() ? closest_keys(lessons, wanted) : ambiguous};
}

std::optional<QStringList> lesson_words(const std::vector<CatalogLesson> &lessons, const QString &name)
{
    const LessonMatch match = find_catalog_lesson(lessons, name);
    if (!match.lesson)
        return std::nullopt;
    return match.lesson->lesson.words;
}

}  // namespace hemo
