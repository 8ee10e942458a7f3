#pragma once
// Lessons as a file in the word list's format: one word a line, six fields separated by "|".
// Read as the word list is read (GBK or UTF-8, CR LF or LF); written as UTF-8 with CR LF, whole:
// the new content goes to a temporary file that replaces the old one only once complete, so a
// crash or a second window never leaves half a file.

#include "lessons/lesson.h"

#include <QString>

#include <vector>

namespace hemo {

struct LessonFileRead {
    std::vector<Lesson> lessons;  // in the order of their first rows
    QString fault;                // the file and the line at fault; empty when read well
};

// A file's lessons: its rows grouped by edition, grade, semester and lesson name.
LessonFileRead read_lesson_file(const QString &path);

// The lessons as the file's text: every word a row numbered from 1 within its lesson.
QByteArray lesson_file_text(const std::vector<Lesson> &lessons);

// Writes the lessons whole; the reason when that failed, else an empty text.
QString write_lesson_file(const QString &path, const std::vector<Lesson> &lessons);

}  // namespace hemo
