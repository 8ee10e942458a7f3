/*
 * Keeps four choices and tests each source row against them in filterAcceptsRow. Every setter goes
 * through change, which reruns the row filter only when the value really differs. words and
 * lesson_count then read the rows that pass.
 */
#include "app/main_window/word_list_filter.h"

#include <QSet>

namespace hemo {

void WordListFilter::set_grade(const QString &grade)
{
    change(grade_, grade);
}

void WordListFilter::set_semester(const QString &semester)
{
    change(semester_, semester);
}

void WordListFilter::set_lesson(const QString &lesson)
{
    change(lesson_, lesson);
}

void WordListFilter::set_search(const QString &text)
{
    // Trimming makes a text of only spaces the same as no search.
    change(search_, text.trimmed());
}

void WordListFilter::change(QString &choice, const QString &value)
{
    if (choice == value)
        return;
    choice = value;
    invalidateRowsFilter();
}

bool WordListFilter::is_narrowed() const
{
    // The search is stored trimmed, so spaces alone do not count as narrowing.
    return !grade_.isEmpty() || !semester_.isEmpty() || !lesson_.isEmpty() || !search_.isEmpty();
}

QStringList WordListFilter::words() const
{
    QStringList words;
    for (int row = 0; row < rowCount(); ++row)
        words << index(row, word_column).data().toString();
    return words;
}

int WordListFilter::lesson_count() const
{
    // Distinct by all four values: lessons of one name in two grades count as two.
    QSet<QStringList> lessons;
    for (int row = 0; row < rowCount(); ++row) {
        QStringList lesson;
        for (const int column : {edition_column, grade_column, semester_column, lesson_column})
            lesson << index(row, column).data().toString();
        lessons.insert(lesson);
    }
    return int(lessons.size());
}

QString WordListFilter::cell(int source_row, int column) const
{
    return sourceModel()->index(source_row, column).data().toString();
}

bool WordListFilter::in_chosen_term(int source_row) const
{
    return (grade_.isEmpty() || cell(source_row, grade_column) == grade_) &&
           (semester_.isEmpty() || cell(source_row, semester_column) == semester_);
}

bool WordListFilter::filterAcceptsRow(int source_row, const QModelIndex &) const
{
    if (!in_chosen_term(source_row))
        return false;
    const QString lesson = cell(source_row, lesson_column);
    // The lesson choice needs an exact match, while the search below matches a part.
    if (!lesson_.isEmpty() && lesson != lesson_)
        return false;
    return search_.isEmpty() || lesson.contains(search_, Qt::CaseInsensitive) ||
           cell(source_row, word_column).contains(search_, Qt::CaseInsensitive);
}

}  // namespace hemo
