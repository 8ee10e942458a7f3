#pragma once
// Every lesson there is, the shipped word list's and the user's own, and finding one by name:
// what the command line, the window and the local web server ask for.

#include "lessons/lesson.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace hemo {

struct CatalogLesson {
    Lesson lesson;
    bool own = false;
};

struct LessonCatalog {
    std::vector<CatalogLesson> lessons;  // the shipped ones first, in list order, then the own ones
    QString fault;                       // a file that could not be read; its lessons are missing
};

// The lessons of the shipped list at `shipped_path` and of the own lessons' file.
LessonCatalog all_lessons(const QString &shipped_path, const QString &own_path);

struct LessonMatch {
    std::optional<CatalogLesson> lesson;
    QStringList closest;  // when none matched or the name is ambiguous: the keys nearest to it
};

// The lesson whose key ("edition/grade/semester/name") or name is `name`; an own lesson goes
// before shipped ones of the same name. A name several shipped lessons share is ambiguous.
LessonMatch find_catalog_lesson(const std::vector<CatalogLesson> &lessons, const QString &name);

// The words of the lesson called `name`, or nothing.
std::optional<QStringList> lesson_words(const std::vector<CatalogLesson> &lessons, const QString &name);

}  // namespace hemo
