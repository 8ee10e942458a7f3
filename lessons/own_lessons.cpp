/*
 * Locates the own lessons' file and applies changes to the list as functions that take lessons and
 * return the result. Lessons are matched by name alone here, not by key: lesson_index finds the
 * first of that name, and the naming and adding helpers build on it.
 */
#include "lessons/own_lessons.h"

#include "config/folders.h"

#include <QFileInfo>

namespace hemo {

QString own_lessons_path()
{
    return user_data_folder() + QStringLiteral("/我的字词.txt");
}

LessonFileRead read_own_lessons(const QString &path)
{
    const QFileInfo file(path);
    // A missing or empty file is the normal state before any lesson is saved, so it gives no
    // lessons and no fault.
    if (!file.exists() || file.size() == 0)
        return {};
    return read_lesson_file(path);
}

qsizetype lesson_index(const std::vector<Lesson> &lessons, const QString &name)
{
    for (size_t i = 0; i < lessons.size(); ++i)
        if (lessons[i].name == name)
            return qsizetype(i);
    return -1;
}

QString unused_lesson_name(const std::vector<Lesson> &lessons, const QString &name)
{
    QString candidate = name;
    // The number goes after the original name each time: with "A" and "A (2)" taken, the result is
    // "A (3)".
    for (int n = 2; lesson_index(lessons, candidate) >= 0; ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return candidate;
}

QStringList duplicate_lesson_names(const std::vector<Lesson> &lessons, const std::vector<Lesson> &incoming)
{
    QStringList names;
    for (const Lesson &lesson : incoming)
        if (lesson_index(lessons, lesson.name) >= 0 && !names.contains(lesson.name))
            names << lesson.name;
    return names;
}

std::vector<Lesson> with_lessons_added(std::vector<Lesson> lessons, const std::vector<Lesson> &incoming,
                                       DuplicateLessons duplicates)
{
    for (Lesson lesson : incoming) {
        // The search runs over the list as it grows, so a second incoming lesson of a name finds
        // the first: with keep_both, two incoming "A" become "A" and "A (2)".
        const qsizetype same = lesson_index(lessons, lesson.name);
        if (same >= 0 && duplicates == DuplicateLessons::replace) {
            // The replaced lesson keeps its place in the list.
            lessons[size_t(same)] = std::move(lesson);
            continue;
        }
        lesson.name = unused_lesson_name(lessons, lesson.name);
        lessons.push_back(std::move(lesson));
    }
    return lessons;
}

}  // namespace hemo
