#pragma once
// The bar above the word list that finds a lesson fast: choices for 年级, 学期 and 所属, filled
// from the rows loaded so far ("全部" first; 所属 offers the lessons of the chosen grade and
// semester), a search field for a word or a lesson, and "添加本课", which asks for the words of
// the rows shown.

#include <QSet>
#include <QString>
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
    // A combo box of distinct values after "全部". The values are also kept in a set: asking
    // the box would cost a pass over all its entries for every row loaded.
    struct Choices {
        QComboBox *box = nullptr;
        QSet<QString> values;

        void add(const QString &value);
        void reset();
        QString chosen() const;               // empty for "全部"
        void choose(const QString &value);    // "全部" when the value is not offered
    };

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
    Choices grade_;
    Choices semester_;
    Choices lesson_;
    QLineEdit *search_ = nullptr;
    QPushButton *add_button_ = nullptr;
};

}  // namespace hemo
