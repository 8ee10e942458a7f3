/*
 * Fills three Choices combo boxes from the source model's rows and pushes their values, with the
 * search text, into the WordListFilter. Grade and semester changes go through term_changed, which
 * also rebuilds the lesson list for the new term; lesson and search changes go only through
 * choices_changed. While the boxes are filled their signals are blocked, so filling never reaches
 * the filter half done; the filter is updated once afterwards.
 */
#include "app/main_window/word_list_filter_bar.h"

#include "app/main_window/word_list_filter.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace hemo {
namespace {

const QString all_rows = QStringLiteral("全部");

}  // namespace

void WordListFilterBar::Choices::add(const QString &value)
{
    // Rows without a value are reached through "全部".
    if (value.isEmpty() || values.contains(value))
        return;
    values.insert(value);
    box->addItem(value);
}

void WordListFilterBar::Choices::reset()
{
    values.clear();
    box->clear();
    box->addItem(all_rows);
}

QString WordListFilterBar::Choices::chosen() const
{
    // Index 0 holds 全部, as reset puts it there before any value is added.
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

void WordListFilterBar::Choices::choose(const QString &value)
{
    // A value not in the set, or one findText misses (-1), lands on index 0, 全部.
    const int index = values.contains(value) ? box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive) : 0;
    box->setCurrentIndex(std::max(index, 0));
}

WordListFilterBar::WordListFilterBar(WordListFilter *filter, QWidget *parent) : QWidget(parent), filter_(filter)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grade_.box = make_choice(layout, QStringLiteral("组合框_年级"), QStringLiteral("年级"));
    semester_.box = make_choice(layout, QStringLiteral("组合框_学期"), QStringLiteral("学期"));
    lesson_.box = make_choice(layout, QStringLiteral("组合框_所属"), QStringLiteral("所属"));
    connect(grade_.box, &QComboBox::currentIndexChanged, this, &WordListFilterBar::term_changed);
    connect(semester_.box, &QComboBox::currentIndexChanged, this, &WordListFilterBar::term_changed);
    connect(lesson_.box, &QComboBox::currentIndexChanged, this, &WordListFilterBar::choices_changed);
    make_search_field(layout);
    make_add_button(layout);
    follow_model();
    // Fills from the rows already loaded and ends with term_changed, which sets the filter from
    // the boxes.
    refill_all();
}

QComboBox *WordListFilterBar::make_choice(QBoxLayout *layout, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, this);
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    // A width of its own: fitting the box to its entries would measure them all on every row loaded.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Sized for four characters whatever the entries.
    box->setMinimumContentsLength(4);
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
    // Blocked so that filling the boxes sends no index change to term_changed or choices_changed.
    const QSignalBlocker quiet_grade(grade_.box), quiet_semester(semester_.box), quiet_lesson(lesson_.box);
    for (int row = first; row <= last; ++row) {
        grade_.add(model->index(row, WordListFilter::grade_column).data().toString());
        semester_.add(model->index(row, WordListFilter::semester_column).data().toString());
        // Only lessons of the term the filter holds now are offered; in_chosen_term reads source
        // rows, matching the row here.
        if (filter_->in_chosen_term(row))
            lesson_.add(model->index(row, WordListFilter::lesson_column).data().toString());
    }
}

void WordListFilterBar::refill_all()
{
    // Taken before the reset, to be chosen again if the new rows still hold them.
    const QString grade = grade_.chosen(), semester = semester_.chosen();
    {
        const QSignalBlocker quiet_grade(grade_.box), quiet_semester(semester_.box), quiet_lesson(lesson_.box);
        grade_.reset();
        semester_.reset();
        lesson_.reset();
        // With no rows, last is -1 and nothing is added.
        add_rows(0, filter_->sourceModel()->rowCount() - 1);
        grade_.choose(grade);
        semester_.choose(semester);
    }
    // Runs after the blockers are gone; lesson_ was reset above, so refill_lessons finds 全部 chosen
    // and the lesson starts at 全部.
    term_changed();
}

// The lessons offered are those of the chosen grade and semester; the lesson chosen stays when
// the new term has one of that name.
void WordListFilterBar::refill_lessons()
{
    const QString lesson = lesson_.chosen();
    // Blocking stops reset and choose from calling choices_changed early; term_changed calls it
    // once after.
    const QSignalBlocker quiet(lesson_.box);
    lesson_.reset();
    const QAbstractItemModel *model = filter_->sourceModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (filter_->in_chosen_term(row))
            lesson_.add(model->index(row, WordListFilter::lesson_column).data().toString());
    lesson_.choose(lesson);
}

void WordListFilterBar::term_changed()
{
    filter_->set_grade(grade_.chosen());
    filter_->set_semester(semester_.chosen());
    // The filter's new term must be set first, as refill_lessons asks in_chosen_term of it.
    refill_lessons();
    choices_changed();
}

void WordListFilterBar::choices_changed()
{
    filter_->set_lesson(lesson_.chosen());
    filter_->set_search(search_->text());
    // Off with nothing chosen, so 添加本课 cannot take the whole list.
    add_button_->setEnabled(filter_->is_narrowed());
}

}  // namespace hemo
