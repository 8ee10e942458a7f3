#pragma once
// The bar above the word list that finds a lesson fast: choices for 年级, 学期 and 所属, filled
// from the rows loaded so far ("全部" first; 所属 offers the lessons of the chosen grade and
// semester), a search field for a word or a lesson, and "添加本课", which asks for the words of
// the rows shown.

#include <QWidget>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace hemo {

class WordListFilter;

class WordListFilterBar : public QWidget {
    Q_OBJECT
public:
    // `filter` sits between the word list and its view; its source model must be set.
    WordListFilterBar(WordListFilter *filter, QWidget *parent = nullptr);

signals:
    // "添加本课" was clicked.
    void add_lesson_requested();

private:
    QComboBox *make_choice(QBoxLayout *layout, const QString &name, const QString &caption);
    void make_search_field(QBoxLayout *layout);
    void make_add_button(QBoxLayout *layout);
    void follow_model();

    void add_rows(int first, int last);
    void refill_all();
    void refill_lessons();
    void term_changed();
    void choices_changed();

    WordListFilter *filter_;
    QComboBox *grade_ = nullptr;
    QComboBox *semester_ = nullptr;
    QComboBox *lesson_ = nullptr;
    QLineEdit *search_ = nullptr;
    QPushButton *add_button_ = nullptr;
};

}  // namespace hemo
