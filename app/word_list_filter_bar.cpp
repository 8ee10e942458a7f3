/*
 * Keeps the grade, semester and lesson combo boxes and the search field in step with a
 * WordListFilter. The grade and semester choices are filled from the filter's source model: rows
 * are added as rowsInserted reports them, and the lists are rebuilt on modelReset. A grade or
 * semester change passes both values to the filter first and then refills the lessons, because
 * in_chosen_term() reads the filter's term. Signal blockers keep refills from firing the change
 * slots halfway through. The add button is enabled only while the filter narrows the list.
 */
#include "app/word_list_filter_bar.h"

#include "app/word_list_filter.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace hemo {
namespace {

// Entry 0 of every box, meaning no restriction.
const QString all_rows = QStringLiteral("全部");

// The chosen value; "全部" (the first entry) is no choice.
QString choice(const QComboBox *box)
{
    // Index 0 or -1 gives an empty string, which tells the filter not to restrict on that column.
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

void add_distinct(QComboBox *box, const QString &value)
{
    // Rows without a value are reached through "全部".
    if (!value.isEmpty() && box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        box->addItem(value);
}

// Back to "全部" alone.
void reset_choice(QComboBox *box)
{
    box->clear();
    box->addItem(all_rows);
}

// Chooses `kept` again when it is among the entries, else "全部".
void choose_again(QComboBox *box, const QString &kept)
{
    // An empty `kept` value, or one no longer listed, falls back to the first entry.
    const int index = kept.isEmpty() ? 0 : box->findText(kept, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

}  // namespace

WordListFilterBar::WordListFilterBar(WordListFilter *filter, QWidget *parent) : QWidget(parent), filter_(filter)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grade_ = make_choice(layout, QStringLiteral("组合框_年级"), QStringLiteral("年级"));
    semester_ = make_choice(layout, QStringLiteral("组合框_学期"), QStringLiteral("学期"));
    lesson_ = make_choice(layout, QStringLiteral("组合框_所属"), QStringLiteral("所属"));
    // Grade and semester go through term_changed, because they change the lessons offered; a
    // lesson choice only narrows the list.
    connect(grade_, &QComboBox::currentIndexChanged, this, &WordListFilterBar::term_changed);
    connect(semester_, &QComboBox::currentIndexChanged, this, &WordListFilterBar::term_changed);
    connect(lesson_, &QComboBox::currentIndexChanged, this, &WordListFilterBar::choices_changed);
    make_search_field(layout);
    make_add_button(layout);
    // The model is followed before the first fill, so rows that arrive later are picked up too.
    follow_model();
    refill_all();
}

QComboBox *WordListFilterBar::make_choice(QBoxLayout *layout, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, this);
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumContentsLength(4);
    box->addItem(all_rows);
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box);
    return box;
}

void WordListFilterBar::make_search_field(QBoxLayout *layout)
{
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("编辑框_搜索"));
    search_->setPlaceholderText(QStringLiteral("搜索字词或课文"));
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_, 1);
    connect(search_, &QLineEdit::textChanged, this, &WordListFilterBar::choices_changed);
}

void WordListFilterBar::make_add_button(QBoxLayout *layout)
{
    add_button_ = new QPushButton(QStringLiteral("添加本课"), this);
    add_button_->setObjectName(QStringLiteral("按钮_添加本课"));
    add_button_->setToolTip(QStringLiteral("把列表中显示的字词全部添加到下面的打印文本"));
    layout->addWidget(add_button_);
    connect(add_button_, &QPushButton::clicked, this, &WordListFilterBar::add_lesson_requested);
}

// The list fills in slices while it loads and may be loaded afresh.
void WordListFilterBar::follow_model()
{
    QAbstractItemModel *model = filter_->sourceModel();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { add_rows(first, last); });
    connect(model, &QAbstractItemModel::modelReset, this, &WordListFilterBar::refill_all);
}

void WordListFilterBar::add_rows(int first, int last)
{
    const QAbstractItemModel *model = filter_->sourceModel();
    // The blockers stop currentIndexChanged while entries are added. A lesson is added only for
    // rows inside the term the filter holds now.
    const QSignalBlocker quiet_grade(grade_), quiet_semester(semester_), quiet_lesson(lesson_);
    for (int row = first; row <= last; ++row) {
        add_distinct(grade_, model->index(row, WordListFilter::grade_column).data().toString());
        add_distinct(semester_, model->index(row, WordListFilter::semester_column).data().toString());
        if (filter_->in_chosen_term(row))
            add_distinct(lesson_, model->index(row, WordListFilter::lesson_column).data().toString());
    }
}

void WordListFilterBar::refill_all()
{
    // The grade and semester choices are saved before the boxes are cleared. The lesson choice is
    // not saved, so it returns to the first entry after a reset.
    const QString grade = choice(grade_), semester = choice(semester_);
    {
        const QSignalBlocker quiet_grade(grade_), quiet_semester(semester_), quiet_lesson(lesson_);
        reset_choice(grade_);
        reset_choice(semester_);
        reset_choice(lesson_);
        // For an empty model this becomes add_rows(0, -1), and the loop adds nothing.
        add_rows(0, filter_->sourceModel()->rowCount() - 1);
        choose_again(grade_, grade);
        choose_again(semester_, semester);
    }
    // This runs after the blockers end, so the filter and the lesson list are updated once for the
    // restored term.
    term_changed();
}

// The lessons offered are those of the chosen grade and semester.
void WordListFilterBar::refill_lessons()
{
    // The lesson is kept only if the new term still offers it; otherwise the first entry is
    // chosen.
    const QString lesson = choice(lesson_);
    const QSignalBlocker quiet(lesson_);
    reset_choice(lesson_);
    const QAbstractItemModel *model = filter_->sourceModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (filter_->in_chosen_term(row))
            add_distinct(lesson_, model->index(row, WordListFilter::lesson_column).data().toString());
    choose_again(lesson_, lesson);
}

void WordListFilterBar::term_changed()
{
    // The filter gets the term first, because refill_lessons() asks the filter which rows are in
    // the chosen term.
    filter_->set_grade(choice(grade_));
    filter_->set_semester(choice(semester_));
    refill_lessons();
    choices_changed();
}

void WordListFilterBar::choices_changed()
{
    filter_->set_lesson(choice(lesson_));
    filter_->set_search(search_->text());
    // The button adds the rows shown, so it is disabled while the filter shows everything.
    add_button_->setEnabled(filter_->is_narrowed());
}

}  // namespace hemo
