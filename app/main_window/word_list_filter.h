#pragma once
// Narrows the word list to one grade, semester and lesson, or to the rows whose word or lesson
// holds a search text. An empty choice lets every row through, so with nothing chosen the list
// shows all rows.

#include <QSortFilterProxyModel>
#include <QStringList>

namespace hemo {

class WordListFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // The word list's columns this filter reads.
    static constexpr int edition_column = 0;
    static constexpr int grade_column = 1;
    static constexpr int semester_column = 2;
    static constexpr int lesson_column = 3;
    static constexpr int word_column = 5;

    using QSortFilterProxyModel::QSortFilterProxyModel;

    // An empty text means any value.
    void set_grade(const QString &grade);
    void set_semester(const QString &semester);
    void set_lesson(const QString &lesson);
    // Matches a part of the word or of the lesson, ignoring letter case; spaces around it are dropped.
    void set_search(const QString &text);

    // Whether any choice narrows the list.
    bool is_narrowed() const;
    // The words of the rows that pass, in list order.
    QStringList words() const;
    // How many lessons (edition, grade, semester and lesson) the rows that pass come from.
    int lesson_count() const;
    // Whether source row `row` stands in the chosen grade and semester (the lesson and search aside).
    bool in_chosen_term(int source_row) const;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex &source_parent) const override;

private:
    QString cell(int source_row, int column) const;
    void change(QString &choice, const QString &value);

    QString grade_;
    QString semester_;
    QString lesson_;
    QString search_;
};

}  // namespace hemo
