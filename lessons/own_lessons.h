#pragma once
// The user's own lessons: one file in the user data folder ($XDG_DATA_HOME/hemo/我的字词.txt) in
// the word list's format, and the changes made to them as values: add, rename, remove, import.

#include "lessons/lesson_file.h"

#include <QString>

#include <vector>

namespace hemo {

QString own_lessons_path();

// The own lessons; none (and no fault) while the file does not exist or is empty.
LessonFileRead read_own_lessons(const QString &path = own_lessons_path());

// The lesson named `name` in `lessons`, or -1.
qsizetype lesson_index(const std::vector<Lesson> &lessons, const QString &name);

// `name`, or when `lessons` has it already "name (2)", "name (3)" …
QString unused_lesson_name(const std::vector<Lesson> &lessons, const QString &name);

// The names of `incoming` that `lessons` holds already.
QStringList duplicate_lesson_names(const std::vector<Lesson> &lessons, const std::vector<Lesson> &incoming);

enum class DuplicateLessons { replace, keep_both };

// `lessons` with `incoming` added: a lesson of the same name is replaced in its place, or kept
// beside the new one, which then takes an unused name.
std::vector<Lesson> with_lessons_added(std::vector<Lesson> lessons, const std::vector<Lesson> &incoming,
                                       DuplicateLessons duplicates);

}  // namespace hemo
