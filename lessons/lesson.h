#pragma once
// A lesson as the word list holds it: the six fields of its rows (edition, grade, semester,
// lesson name, serial numbers, words). Grades and semesters are written as the shipped list
// writes them ("四年级", "上册"), so the list's filters take own lessons and shipped ones alike.

#include <QString>
#include <QStringList>

#include <optional>

namespace hemo {

struct Lesson {
    QString edition = default_edition();
    QString grade;     // "一年级" … "六年级"
    QString semester;  // "上册" or "下册"
    QString name;
    QStringList words;  // in order; the serial numbers are their places from 1

    static QString default_edition() { return QStringLiteral("我的"); }
    // "edition/grade/semester/name", as `hemo-sheets --lessons` lists it.
    QString key() const;
};

// Own lessons hold up to this many words without asking.
constexpr qsizetype lesson_words_without_asking = 200;

// 1 … 6 as "一年级" … "六年级"; empty for other numbers.
QString grade_text(int grade);
// "上"/"上册" → "上册", "下"/"下册" → "下册"; nothing for anything else.
std::optional<QString> semester_text(const QString &semester);

// A lesson name cleaned for a file of "|"-separated lines: "/", "\", "|", line breaks and other
// control characters go, spaces around it too, and it is cut to 40 characters.
struct CleanedName {
    QString name;     // empty: refused
    QString message;  // why it was refused or what was changed; empty when taken as given
};
CleanedName clean_lesson_name(const QString &name);

// The words as they can be kept: without "|" and control characters, empty words dropped.
QStringList clean_lesson_words(const QStringList &words);

}  // namespace hemo
