/*
 * Lists the lessons that all_lessons gathers from the data folder's 字词表.txt and the own lessons,
 * titling each as edition, then grade and semester run together, then name.
 */
#include "server/lesson_listing.h"

#include "lessons/lesson_catalog.h"
#include "lessons/own_lessons.h"

#include <QDir>

namespace hemo {

std::vector<ServerLesson> available_lessons(const QString &data_folder)
{
    const LessonCatalog catalog =
        all_lessons(QDir(data_folder).filePath(QStringLiteral("字词表.txt")), own_lessons_path());
    std::vector<ServerLesson> lessons;
    for (const CatalogLesson &each : catalog.lessons) {
        const Lesson &lesson = each.lesson;
        lessons.push_back({QStringLiteral("%1 %2%3 %4").arg(lesson.edition, lesson.grade, lesson.semester, lesson.name),
                           lesson.words});
    }
    return lessons;
}

}  // namespace hemo
